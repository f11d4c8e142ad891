/*
 * Translates between port numbers, COM names and device paths. Only explicit bindings are stored
 * in m_bound; DeviceFor falls back to a computed system default for the rest. Bind checks the text
 * first and then stores through BindDevice, which does no checks itself.
 */
#include "measurement/line/port_names.h"

namespace vesk {

std::string PortMap::PortName(int portNumber)
{
    return "COM" + std::to_string(portNumber);
}

int PortMap::PortNumber(const std::string& portName)
{
    // Whole names are compared, case included, so "com1" and "COM01" both give 0.
    for (int n = 1; n <= kPortCount; ++n) {
        if (portName == PortName(n))
            return n;
    }
    return 0;
}

std::string PortMap::Describe(int portNumber) const
{
    return Describe(PortName(portNumber), DeviceFor(portNumber));
}

std::string PortMap::Describe(const std::string& portName, const std::string& device)
{
    return portName + " (" + device + ")";
}

bool PortMap::Bind(const std::string& binding, std::string* error)
{
    // Splits at the first '=', so a device path may itself contain one.
    const auto eq = binding.find('=');
    if (eq == std::string::npos) {
        *error = "bad port binding '" + binding + "': expected COMn=DEVICE";
        return false;
    }
    const std::string name = binding.substr(0, eq);
    const std::string device = binding.substr(eq + 1);
    for (int n = 1; n <= kPortCount; ++n) {
        if (name == PortName(n)) {
            if (device.empty()) {
                *error = "bad port binding '" + binding + "': no device after '='";
                return false;
            }
            BindDevice(n, device);
            return true;
        }
    }
    *error = "unknown port name '" + name + "': use COM1 to COM4";
    return false;
}

void PortMap::BindDevice(int portNumber, std::string device)
{
    // A second binding for the same port replaces the first.
    m_bound[portNumber] = std::move(device);
}

std::string PortMap::DeviceFor(int portNumber) const
{
    // find rather than operator[], which would insert an empty entry and make IsBound true.
    if (const auto it = m_bound.find(portNumber); it != m_bound.end())
        return it->second;
#ifdef _WIN32
    return PortName(portNumber);
#else
    return "/dev/ttyS" + std::to_string(portNumber - 1);
#endif
}

} // namespace vesk
