#pragma once
// Everything that stands between a run and the instrument: what COM1..COM4
// stand for, a clock, the serial device and the link that speaks through
// them, built in the order they depend on one another.
#include "measurement/line/instrument_link.h"
#include "measurement/line/port_names.h"

#include <type_traits>

namespace vesk {

template <class Device, class Clock>
Device MakeDevice(Clock& clock)
{
    // A device that simulates time needs the clock; a real one does not.
    if constexpr (std::is_constructible_v<Device, Clock&>)
        return Device(clock);
    else
        return Device();
}

template <class Clock, class Device>
struct InstrumentLine {
    explicit InstrumentLine(RunState& run) : link(run, device, clock, ports) {}
    InstrumentLine(const InstrumentLine&) = delete;
    InstrumentLine& operator=(const InstrumentLine&) = delete;

    PortMap ports;
    Clock clock;
    Device device = MakeDevice<Device>(clock);
    InstrumentLink link;
};

} // namespace vesk
