#pragma once
#include "measurement/line/port_names.h"

#include <array>
#include <string>

class QSettings;

namespace vesk {

// One COM port as the Setup dialog offers it.
struct PortChoice {
    std::string device; // the device the port stands for now
    bool bound = false; // bound to it rather than the system's default
    bool fixed = false; // bound on the command line: kept until the program ends
};
using PortChoices = std::array<PortChoice, PortMap::kPortCount>; // COM1..COM4

// The ports of one program start: bindings remembered from earlier starts,
// then the command line's, which hold until the program ends. A binding
// made in the Setup dialog takes effect at once and is remembered.
class PortBindings {
public:
    // live: the map the link opens ports by. settings: where dialog
    // bindings are remembered, and read from now; none keeps them for this
    // start only.
    PortBindings(PortMap& live, QSettings* settings);

    // The command line's bindings, and the simulated instrument's.
    void BindUntilExit(const PortMap& commandLine);
    void BindUntilExit(int portNumber, const std::string& device);
    // A binding chosen in the Setup dialog; ignored for a port fixed above
    // and for an empty device.
    void Bind(int portNumber, const std::string& device);

    PortChoices Choices() const;
    // The ports of a map that nothing here may change.
    static PortChoices FixedChoices(const PortMap& ports);

private:
    PortMap& m_live;
    QSettings* m_settings;
    std::array<bool, PortMap::kPortCount> m_fixed{};
};

} // namespace vesk
