/*
 * Gives the end reasons and sample failures of a run their names, and works out from the list of
 * outages since when the line is down and how long it was down. The outage methods keep no totals
 * of their own: they go through the list at each call, so they follow whatever the run has added
 * to it.
 */
#include "measurement/record/run_account.h"

#include "measurement/line/port_names.h"

#include <algorithm>

namespace vesk {

const char* EndReasonName(RunEndReason reason)
{
    switch (reason) {
    case RunEndReason::Running: return "running";
    case RunEndReason::TimeUp: return "time-up";
    case RunEndReason::Stopped: return "stopped";
    case RunEndReason::WindowClosed: return "window-closed";
    case RunEndReason::Signal: return "signal";
    }
    return "running";
}

std::optional<RunEndReason> EndReasonNamed(const std::string& name)
{
    // Comparing with EndReasonName keeps the spelling in one place, but a new reason must join
    // this list too, or a record that names it cannot be read back.
    for (RunEndReason reason : {RunEndReason::Running, RunEndReason::TimeUp, RunEndReason::Stopped,
                                RunEndReason::WindowClosed, RunEndReason::Signal}) {
        if (name == EndReasonName(reason))
            return reason;
    }
    return std::nullopt;
}

const char* SampleFailureName(SampleFailure failure)
{
    switch (failure) {
    case SampleFailure::None: return "none";
    case SampleFailure::NoReply: return "no-reply";
    case SampleFailure::CutOff: return "cut-off";
    case SampleFailure::LineDown: return "disconnected";
    }
    return "none";
}

std::string RunPort::Described() const
{
    return PortMap::Describe(name, device);
}

std::optional<double> RunAccount::DownSince() const
{
    if (outages.empty() || outages.back().to)
        return std::nullopt;
    return outages.back().from;
}

double RunAccount::SecondsDisconnected() const
{
    double seconds = 0.0;
    // An outage without an end adds nothing yet: one from 10 to 15 s and one open since 40 s give
    // 5.
    for (const Outage& outage : outages) {
        if (outage.to)
            seconds += *outage.to - outage.from;
    }
    return seconds;
}

bool RunAccount::HasEndedOutage() const
{
    return std::any_of(outages.begin(), outages.end(), [](const Outage& outage) { return outage.to.has_value(); });
}

} // namespace vesk
