/*
 * Turns the result of opening a port and the state of a run into the words the user reads.
 * RunNotice picks at most one line about the run itself and joins to it what the log has to
 * report. Either part may be empty, and with both empty there is no notice.
 */
#include "measurement/run_notices.h"

#include "common/number_format.h"
#include "measurement/measurement_run.h"

namespace vesk {
namespace {

std::string OpenFailureReason(const OpenResult& result)
{
    // Outcomes without words of their own fall back to the system's text.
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

// While a run goes on, held lines may still reach the file; once it has
// ended, they never will.
std::string LogNotice(const MeasurementRun& run)
{
    const DataLog& log = run.Log();
    if (run.State().running || log.HeldCount() == 0)
        return HeldLinesNotice(log);
    // The held count only decides that there is something to tell; the number shown is that of the
    // unwritten lines.
    std::string text =
        Counted(log.UnwrittenCount(), "log line", "log lines") + " could not be written to " + log.HeldPath();
    return log.HeldReason().empty() ? text : text + ": " + log.HeldReason();
}

std::string Joined(const std::string& first, const std::string& second)
{
    // With one part empty the sum is just the other, so no stray separator appears.
    if (first.empty() || second.empty())
        return first + second;
    return first + "; " + second;
}

} // namespace

std::string OpenFailureNotice(const std::string& port, const OpenResult& result)
{
    return "Can't open serial port " + port + ": " + OpenFailureReason(result);
}

std::string RunNotice(const MeasurementRun& run)
{
    const RunState& state = run.State();
    std::string line;
    // The first match wins: a start problem shows only while no run goes on, and a lost connection
    // hides the failed sample that may come with it.
    if (!state.running)
        line = run.StartProblem();
    else if (state.disconnected)
        line = "Instrument disconnected from " + PortOf(run) + "; trying again at every sample";
    else if (state.lastSampleFailed)
        line = "No usable reply from the instrument on " + PortOf(run);
    return Joined(line, LogNotice(run));
}

std::string WaitingNotice(const MeasurementRun& run)
{
    return "Waiting for the instrument on " + PortOf(run) + ": up to 20 s per sample";
}

} // namespace vesk
