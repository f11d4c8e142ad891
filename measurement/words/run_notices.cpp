#include "measurement/words/run_notices.h"

#include "common/number_format.h"
#include "measurement/run/measurement_run.h"
#include "measurement/log/output_file.h"

namespace vesk {
namespace {

std::string OpenFailureReason(const OpenResult& result)
{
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

std::string PortOf(const MeasurementRun& run)
{
    return run.Link().Ports().Describe(run.State().portNumber);
}

std::string Joined(const std::string& first, const std::string& second)
{
    if (first.empty() || second.empty())
        return first + second;
    return first + "; " + second;
}

// The longest a silent instrument holds a sample, in whole seconds.
constexpr int kSilentSampleSeconds = InstrumentLink::kReadLimitMs / 1000;

} // namespace

MessageText StartFailureMessage(const StartFailure& failure)
{
    const std::string text = failure.kind == StartFailure::Kind::File ? "Can't create file : " + failure.target
                                                                       : "Can't open serial port";
    std::string details = StartFailureNotice(failure);
    return {text, details == text ? std::string() : details};
}

std::string StartFailureNotice(const StartFailure& failure)
{
    if (failure.kind == StartFailure::Kind::Port)
        return "Can't open serial port " + failure.target + ": " + OpenFailureReason(failure.open);
    if (failure.target.empty())
        return "Can't create file : (no output file name given)";
    return "Can't create file : " + FullPath(failure.target) + ": " + failure.reason;
}

std::string RunNotice(const MeasurementRun& run)
{
    const RunState& state = run.State();
    if (!state.running) // how a run ended is told by RunEndNotice
        return run.FailedStart() ? StartFailureNotice(*run.FailedStart()) : std::string();
    std::string line;
    if (state.disconnected)
        line = "Instrument disconnected from " + PortOf(run) + "; trying again at every sample";
    else if (state.lastSampleFailed)
        line = "No usable reply from the instrument on " + PortOf(run);
    return Joined(Joined(line, HeldLinesNotice(run.Log())), RecordNotice(run));
}

std::string WaitingNotice(const MeasurementRun& run)
{
    return "Waiting for the instrument on " + PortOf(run) + ": up to " + std::to_string(kSilentSampleSeconds) +
           " s per sample";
}

std::string HeldLinesNotice(const DataLog& log)
{
    if (log.HeldCount() > 0) {
        std::string text = Counted(log.HeldCount(), "log line", "log lines") + " held for " + log.Path() + ": " +
                           log.HeldReason();
        if (log.DroppedCount() > 0)
            text += ", " + std::to_string(log.DroppedCount()) + " dropped";
        return text;
    }
    if (log.DroppedCount() > 0)
        return Counted(log.DroppedCount(), "log line", "log lines") + " dropped from " + log.Path();
    return {};
}

std::string StartNotice(const MeasurementRun& run)
{
    const QDateTime& at = run.StartedAt();
    const std::string started = WithOffset(at, false).toStdString();
    return "started " + started + " on " + PortOf(run) + ", every " + std::to_string(run.State().sampleInterval) +
           " s for " + std::to_string(run.State().measurementTime) + " s, log " + FullPath(run.m_strOutputFile);
}

std::string RecordNotice(const MeasurementRun& run)
{
    if (run.RecordTrouble().empty())
        return {};
    return "Run record " + FullPath(run.RecordPath()) + " not written: " + run.RecordTrouble();
}

} // namespace vesk
