/*
 * Holds the process-wide run state and sample history, each built on first use.
 */
#include "measurement/run_state.h"

namespace vesk {

RunState& TheRunState()
{
    static RunState state;
    return state;
}

SampleHistory& TheSampleHistory()
{
    static SampleHistory history;
    return history;
}

} // namespace vesk
