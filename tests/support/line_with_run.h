#pragma once
// A run's state and history of its own, with a line to the instrument that
// writes into them: what every test of the run or the window stands on.
#include "measurement/line/instrument_line.h"
#include "measurement/run/sample_history.h"

#include <memory>

namespace vesk::test {

// A base ahead of the line, so the run exists before the link holds it.
struct OwnRun {
    RunState run;
    std::unique_ptr<SampleHistory> history = std::make_unique<SampleHistory>();
};

template <class Clock, class Device>
struct LineWithRun : OwnRun, InstrumentLine<Clock, Device> {
    LineWithRun() : InstrumentLine<Clock, Device>(run) {}
};

} // namespace vesk::test
