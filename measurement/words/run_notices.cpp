/*
 * Turns a run's state, its account or a failed Start into text for the user, with no state kept
 * between calls. A failed Start goes through StartFailureNotice, which the message box reuses as
 * its details. For a live run, RunNotice gathers what the instrument, the log lines, the run
 * record and the log's lock have to report, and a source with nothing to say returns an empty
 * string that leaves no trace in the joined line.
 */
#include "measurement/words/run_notices.h"

#include "common/number_format.h"
#include "common/printable_name.h"
#include "measurement/line/instrument_link.h"
#include "measurement/log/output_file.h"
#include "measurement/record/run_record.h"

namespace vesk {
namespace {

std::string OpenFailureReason(const OpenResult& result)
{
    // The known outcomes get advice in plain words; the rest fall through to the system's own
    // text, so a new outcome without a case here is still told by systemText.
    switch (result.outcome) {
    case OpenOutcome::NotFound:
        return "no such device";
    case OpenOutcome::NoPermission:
        return "no permission (join the dialout group: sudo adduser $USER dialout, then log in again)";
    case OpenOutcome::Busy:
        return "another program is using it";
    case OpenOutcome::Opened:
    case OpenOutcome::Other:
        break;
    }
    return result.systemText;
}

std::string Joined(const std::string& first, const std::string& second)
{
    // With one side empty the plain sum is the other side, so no stray "; " appears: "" and "b"
    // give "b", while "a" and "b" give "a; b".
    if (first.empty() || second.empty())
        return first + second;
    return first + "; " + second;
}

// The longest a silent instrument holds a sample, in whole seconds.
constexpr int kSilentSampleSeconds = InstrumentLink::kReadLimitMs / 1000;

} // namespace

MessageText StartFailureMessage(const StartFailure& failure)
{
    std::string text = "Can't open serial port";
    // The port wording is the starting value and stands unless the kind is File or Continue. The
    // short File text prints the name as given; the full path comes with the details.
    if (failure.kind == StartFailure::Kind::File)
        text = "Can't create file : " + PrintableName(failure.target);
    else if (failure.kind == StartFailure::Kind::Continue)
        text = "Can't continue the run in " + PrintableName(FullPath(failure.target));
    std::string details = StartFailureNotice(failure);
    return {text, details == text ? std::string() : details};
}

std::string StartFailureNotice(const StartFailure& failure)
{
    if (failure.kind == StartFailure::Kind::Port)
        return "Can't open serial port " + PrintableName(failure.target) + ": " + OpenFailureReason(failure.open);
    if (failure.kind == StartFailure::Kind::Continue)
        return "Can't continue the run in " + PrintableName(FullPath(failure.target)) + ": " + failure.reason;
    // Port and Continue have returned above, so this is a file failure. An empty name is told in
    // words before FullPath is asked for a path.
    if (failure.target.empty())
        return "Can't create file : (no output file name given)";
    return "Can't create file : " + PrintableName(FullPath(failure.target)) + ": " + failure.reason;
}

std::string RunNotice(const RunState& state, const RunAccount& account,
                      const std::optional<StartFailure>& failedStart)
{
    if (!state.running) // how a run ended is told by RunEndNotice
        return failedStart ? StartFailureNotice(*failedStart) : std::string();
    std::string line;
    // A disconnected instrument takes precedence over a failed sample, so one cause is named and
    // not both.
    if (state.disconnected)
        line = "Instrument disconnected from " + account.port.Described() + "; trying again at every sample";
    else if (state.lastSampleFailed)
        line = "No usable reply from the instrument on " + account.port.Described();
    // The order is fixed: instrument, log lines, record, lock. With a healthy instrument, dropped
    // lines and an unwritten record, the result is those two parts with a single "; " between
    // them.
    return Joined(Joined(Joined(line, HeldLinesNotice(account.lines)), RecordNotice(account)),
                  account.lines.lockNotice);
}

std::string WaitingNotice(const RunPort& port)
{
    // The seconds come from an integer division of the read limit in milliseconds, so a fraction
    // is cut off: 2500 ms would be told as 2 s.
    return "Waiting for the instrument on " + port.Described() + ": up to " + std::to_string(kSilentSampleSeconds) +
           " s per sample";
}

std::string HeldLinesNotice(const LogLines& lines)
{
    // The reason is told while lines are held; once none are, the drop count stands alone, because
    // those lines stay missing from the file.
    if (lines.held > 0) {
        std::string text =
            Counted(lines.held, "log line", "log lines") + " held for " + PrintableName(lines.path) + ": " + lines.reason;
        if (lines.dropped > 0)
            text += ", " + std::to_string(lines.dropped) + " dropped";
        return text;
    }
    if (lines.dropped > 0)
        return Counted(lines.dropped, "log line", "log lines") + " dropped from " + PrintableName(lines.path);
    return {};
}

std::string StartNotice(const RunState& state, const RunAccount& account)
{
    const std::string started = WithOffset(account.started, false).toStdString();
    // kUntilStopped is a marker and not a duration, so it must be tested before the number is
    // printed as seconds.
    const std::string until = state.measurementTime == kUntilStopped
                                  ? " until stopped"
                                  : " for " + std::to_string(state.measurementTime) + " s";
    return "started " + started + " on " + account.port.Described() + ", every " +
           std::to_string(state.sampleInterval) + " s" + until + ", log " + PrintableName(account.lines.path);
}

std::string RecordNotice(const RunAccount& account)
{
    if (account.recordTrouble.empty())
        return {};
    return "Run record " + PrintableName(account.recordPath) + " not written: " + account.recordTrouble;
}

} // namespace vesk
