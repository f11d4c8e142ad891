/*
 * Words how far a run has come and how it ended, from the run's state and account alone.
 * RunTrouble is the shared core: it collects each kind of loss as one part, and both the end
 * notice and the terminal's summary append its text when it is not empty. The counts come from the
 * account and are not recomputed here, so the texts agree as long as they are given the same
 * account.
 */
#include "measurement/words/run_progress.h"

#include "common/number_format.h"
#include "common/printable_name.h"
#include "measurement/words/run_notices.h"
#include "measurement/record/run_record.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vesk {

RunProgress ProgressOf(const RunState& state, const RunAccount& account)
{
    // A run of 1000 s at tick 0 has 1000 left, shown as 0:16:40. Should the count pass the end,
    // the negative rest is shown as zero. For a run without an end the difference has no meaning
    // and is not used.
    const int left = state.measurementTime - state.tickCount; // ticks, 1 s each
    return {Counted(account.samplesTaken, "sample", "samples"), PrintableName(account.lines.path),
            state.measurementTime == kUntilStopped ? "until stopped" : FormatHms(left > 0 ? left : 0) + " left"};
}

namespace {

std::string WallClock(const QDateTime& at)
{
    return WithOffset(at, false).toStdString();
}

} // namespace

// The end is known once the run is over: a new Start clears it.
std::string RunTimes(const RunAccount& account)
{
    // The start time is the sign that a run exists, so it is tested before the end time is looked
    // at.
    if (!account.started.isValid())
        return {};
    std::string text = "Started " + WallClock(account.started);
    if (account.ended.isValid())
        text += ", ended " + WallClock(account.ended);
    return text;
}

std::string RunEndNotice(const RunAccount& account, RunEnd end)
{
    if (end == RunEnd::None)
        return {};
    const std::string trouble = RunTrouble(account);
    // None has returned above, so whatever is not TimeUp is worded as stopped.
    return std::string(end == RunEnd::TimeUp ? "Run finished: " : "Run stopped: ") +
           Counted(account.lines.written, "line", "lines") + " in " + PrintableName(account.lines.path) +
           (trouble.empty() ? "" : "; " + trouble);
}

std::string RunTrouble(const RunAccount& account)
{
    // Parts are added in a fixed order and joined at the end, so a new kind of trouble needs one
    // more push_back and no care for separators.
    std::vector<std::string> parts;
    if (account.samplesWithoutReply > 0)
        parts.push_back(Counted(account.samplesWithoutReply, "sample", "samples") +
                        " failed: no usable reply from the instrument");
    if (account.HasEndedOutage()) {
        // Whole seconds; an outage shorter than one still happened.
        const auto seconds = std::max<long long>(1, std::llround(account.SecondsDisconnected()));
        // For example, 57.4 s is told as 57, and 0.3 s rounds to 0 but is raised to 1.
        parts.push_back("disconnected for " + std::to_string(seconds) + " s");
    }
    if (account.samplesSkipped > 0)
        parts.push_back(Counted(account.samplesSkipped, "sample", "samples") +
                        " skipped while waiting for the instrument");
    if (!account.interruptions.empty()) {
        double seconds = 0.0;
        // The gaps are summed before rounding, so their errors do not add up: three gaps of 0.6 s
        // make 1.8 and are told as 2 s, not 3.
        for (const Interruption& gap : account.interruptions)
            seconds += gap.to - gap.from;
        parts.push_back("interrupted " + Counted(account.interruptions.size(), "time", "times") + " for " +
                        std::to_string(std::max<long long>(1, std::llround(seconds))) + " s without Vesk");
    }
    const LogLines& lines = account.lines;
    // The reason and the place of saved lines are each optional; the count of unwritten lines is
    // what makes this a part at all.
    if (lines.Unwritten() > 0) {
        std::string part = Counted(lines.Unwritten(), "line", "lines") + " could not be written";
        if (!lines.reason.empty())
            part += ": " + lines.reason;
        if (lines.saved > 0)
            part += ", " + std::to_string(lines.saved) + " saved to " + PrintableName(lines.savedTo);
        parts.push_back(part);
    }
    if (const std::string record = RecordNotice(account); !record.empty())
        parts.push_back(record);
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : "; ") + part;
    return text;
}

std::string RunSummary(const RunAccount& account)
{
    const LogLines& lines = account.lines;
    // The failed count here is samplesFailed, while RunTrouble words samplesWithoutReply. They are
    // separate fields, so the two numbers in one summary need not be equal.
    std::string summary = std::to_string(lines.written) + " samples written, " +
                          std::to_string(account.samplesFailed) + " failed, " + std::to_string(lines.Unwritten()) +
                          " not written, log " + PrintableName(lines.path);
    if (const std::string trouble = RunTrouble(account); !trouble.empty())
        summary += "; " + trouble;
    if (lines.Unwritten() > 0)
        summary += " (every sample's line is on standard output above)";
    return summary;
}

} // namespace vesk
