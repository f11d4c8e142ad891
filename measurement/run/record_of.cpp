/*
 * Joins the timing held in the run state with the voltage and channel held on the run itself.
 */
#include "measurement/run/record_of.h"

namespace vesk {

RunRecord RecordOf(const MeasurementRun& run)
{
    const RunState& state = run.State();
    return {{state.sampleInterval, state.measurementTime, run.m_dOutputVoltage, run.m_nChannel}, run.Account()};
}

} // namespace vesk
