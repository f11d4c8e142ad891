/*
 * Tests a run's account for faults in order of rank; the first that applies decides the status.
 */
#include "app/headless/run_end_status.h"

namespace vesk {

ExitStatus RunEndStatus(const RunAccount& account)
{
    if (account.lines.Unwritten() > 0)
        return ExitStatus::LinesNotWritten;
    // Five failed samples and none taken give NoSample, not Degraded.
    if (account.samplesTaken == 0)
        return ExitStatus::NoSample;
    if (account.samplesFailed > 0 || account.samplesSkipped > 0 || !account.outages.empty() ||
        !account.interruptions.empty())
        return ExitStatus::Degraded;
    return ExitStatus::Whole;
}

std::string EndStatusWords(ExitStatus status)
{
    // Empty words add nothing to the summary.
    return status == ExitStatus::Degraded ? "data is missing" : std::string();
}

} // namespace vesk
