#pragma once
#include "measurement/run_state.h"

namespace vesk {

// Puts the latest sample (elapsedTime, reading) into the 100-entry window,
// dropping the oldest once it is full.
void AppendSample(RunState& run, SampleHistory& history);

} // namespace vesk
