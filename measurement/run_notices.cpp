#include "run_notices.h"

#include "measurement_run.h"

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

} // namespace

std::string OpenFailureNotice(const std::string& port, const OpenResult& result)
{
    return "Can't open serial port " + port + ": " + OpenFailureReason(result);
}

std::string RunNotice(const MeasurementRun& run)
{
    const RunState& state = run.State();
    if (!state.running)
        return run.StartProblem();
    if (state.disconnected)
        return "Instrument disconnected from " + PortOf(run) + "; trying again at every sample";
    if (state.lastSampleFailed)
        return "No usable reply from the instrument on " + PortOf(run);
    return {};
}

std::string WaitingNotice(const MeasurementRun& run)
{
    return "Waiting for the instrument on " + PortOf(run) + ": up to 20 s per sample";
}

} // namespace vesk
