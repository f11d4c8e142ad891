#pragma once
#include "app/cli/command_line.h"
#include "app/cli/simulator_process.h"
#include "measurement/line/instrument_line.h"
#include "measurement/line/port_bindings.h"
#include "measurement/line/qt_serial_device.h"

#include <QSettings>
#include <memory>

namespace vesk {

// The line to the instrument as one start of the program has it, built
// alike for the window and the run without one: the ports bound in the
// Setup dialog at earlier starts, then the command line's --port bindings,
// which win until the program ends, then the simulated instrument on COM1
// when asked for.
class FrontEndLine {
public:
    // settings: where the Setup dialog's bindings are remembered; by default
    // the user's own (~/.config/Vesk/Vesk.conf on Linux).
    FrontEndLine(const CommandLine& commandLine, RunState& run, std::unique_ptr<QSettings> settings = nullptr);
    FrontEndLine(const FrontEndLine&) = delete;
    FrontEndLine& operator=(const FrontEndLine&) = delete;

    // Starts the simulated instrument when the command line asks for it;
    // false, with *error filled, when it does not start.
    bool StartSimulator(QString* error);

    InstrumentLine<SteadyClock, QtSerialDevice>& Line() { return m_line; }
    PortBindings& Bindings() { return m_bindings; }
    QSettings* Settings() { return m_settings.get(); }

private:
    bool m_simulate;
    // First, so that the child ends only after the port to it is closed.
    SimulatorProcess m_simulator;
    std::unique_ptr<QSettings> m_settings;
    InstrumentLine<SteadyClock, QtSerialDevice> m_line;
    PortBindings m_bindings;
};

} // namespace vesk
