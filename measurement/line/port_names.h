#pragma once
#include <map>
#include <string>

namespace vesk {

// Maps the dialog's port names COM1..COM4 to system devices. On Windows they
// are the system's own; elsewhere COMn is /dev/ttyS<n-1> unless bound on the
// command line with COMn=DEVICE.
class PortMap {
public:
    static constexpr int kPortCount = 4;

    // Parses one "COMn=DEVICE" binding; on a bad one fills *error and changes nothing.
    bool Bind(const std::string& binding, std::string* error);
    void BindDevice(int portNumber, std::string device);
    std::string DeviceFor(int portNumber) const;
    // Bound to a device rather than standing for the system's default.
    bool IsBound(int portNumber) const { return m_bound.count(portNumber) != 0; }
    static std::string PortName(int portNumber);
    // n of "COMn"; 0 for any other name.
    static int PortNumber(const std::string& portName);
    // "COM3 (/dev/ttyS2)": the port as the user chose it and the device it stands for.
    std::string Describe(int portNumber) const;
    static std::string Describe(const std::string& portName, const std::string& device);

private:
    std::map<int, std::string> m_bound;
};

} // namespace vesk
