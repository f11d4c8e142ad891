/*
 * The constructor binds the ports but launches no child; StartSimulator does that later and can
 * fail.
 */
#include "app/cli/front_end_line.h"

#include "common/app_identity.h"

namespace vesk {

// Members initialise in declaration order, so m_settings and m_line must stay declared before
// m_bindings, whose initialiser uses both.
FrontEndLine::FrontEndLine(const CommandLine& commandLine, RunState& run, std::unique_ptr<QSettings> settings)
    : m_simulate(commandLine.simulate),
      m_simulator(SimulatorProcess::DefaultProgram(), commandLine.simulatorArguments),
      m_settings(settings ? std::move(settings)
                          : std::make_unique<QSettings>(QLatin1String(kAppName), QLatin1String(kAppName))),
      m_line(run),
      m_bindings(m_line.ports, m_settings.get())
{
    m_bindings.BindUntilExit(commandLine.ports);
}

bool FrontEndLine::StartSimulator(QString* error)
{
    return !m_simulate || StartOnSimulatedPort(m_simulator, m_bindings, error);
}

} // namespace vesk
