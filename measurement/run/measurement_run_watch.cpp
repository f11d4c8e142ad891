#include "measurement/run/measurement_run.h"

namespace vesk {

// After the sample is taken and logged: limits never change either. A good
// sample is watched at its logged time, a failed one when it failed.
void MeasurementRun::WatchSample()
{
    const bool good = !m_account.failing;
    const double t = good ? m_run.elapsedTime : RunSeconds();
    if (m_watch.Sample(good ? std::optional<double>(m_run.reading[0]) : std::nullopt, t))
        WriteRecord();
}

} // namespace vesk
