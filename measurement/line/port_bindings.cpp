/*
 * Layers bindings onto one shared PortMap. The constructor loads remembered ones, command-line
 * ones then overwrite them and set a flag in m_fixed, and Bind refuses ports whose flag is set.
 * The map changes in place, so its next lookup gives the new device.
 */
#include "measurement/line/port_bindings.h"

#include "measurement/line/remembered_ports.h"

namespace vesk {

PortBindings::PortBindings(PortMap& live, QSettings* settings) : m_live(live), m_settings(settings)
{
    if (m_settings)
        LoadRememberedPorts(*m_settings, m_live);
}

void PortBindings::BindUntilExit(const PortMap& commandLine)
{
    for (int n = 1; n <= PortMap::kPortCount; ++n) {
        // Copying an unbound port would pin the system default over a remembered device.
        if (commandLine.IsBound(n))
            BindUntilExit(n, commandLine.DeviceFor(n));
    }
}

void PortBindings::BindUntilExit(int portNumber, const std::string& device)
{
    m_live.BindDevice(portNumber, device);
    m_fixed[portNumber - 1] = true;
}

void PortBindings::Bind(int portNumber, const std::string& device)
{
    // portNumber must be 1 to kPortCount, as COM1 uses slot 0.
    if (m_fixed[portNumber - 1] || device.empty())
        return;
    m_live.BindDevice(portNumber, device);
    if (m_settings)
        RememberPort(*m_settings, portNumber, device);
}

PortChoices PortBindings::Choices() const
{
    // FixedChoices marks every port fixed, so the loop below puts the real flags back.
    PortChoices choices = FixedChoices(m_live);
    for (int i = 0; i < PortMap::kPortCount; ++i)
        choices[i].fixed = m_fixed[i];
    return choices;
}

PortChoices PortBindings::FixedChoices(const PortMap& ports)
{
    PortChoices choices;
    for (int n = 1; n <= PortMap::kPortCount; ++n)
        choices[n - 1] = PortChoice{ports.DeviceFor(n), ports.IsBound(n), true};
    return choices;
}

} // namespace vesk
