#pragma once
// One simulated instrument on a pseudo-terminal, bound to COM1, with the real
// serial device, clock and link in front of it.
#include "tests/support/fakes.h"
#include "measurement/line/qt_serial_device.h"
#include "tools/sim_instrument.h"
#include "tests/support/temp_dir.h"

namespace vesk::test {

// Real time passed since a process clock reading [ms].
inline std::int64_t MsSince(std::int64_t start) { return ProcessClockMs() - start; }

class SimLineTest : public TempDirTest, protected LineWithRun<SteadyClock, QtSerialDevice> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.Start()) << "no pseudo-terminal";
        ports.BindDevice(1, sim.DevicePath());
    }
    // Waits until the instrument has received everything sent so far.
    std::string Received(const std::string& expected)
    {
        (void)sim.WaitForTranscript(expected.size(), 5000);
        return sim.Transcript();
    }

    sim::SimInstrument sim;
};

} // namespace vesk::test
