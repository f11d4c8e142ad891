#pragma once
#include "measurement/line/port_names.h"

#include <string>

class QSettings;

namespace vesk {

// Port bindings chosen in the Setup dialog outlive the program: each is kept
// as "ports/COMn" in the user's settings. Apply them before the command
// line's --port bindings, so that those win for the program's lifetime.
void LoadRememberedPorts(QSettings& settings, PortMap& ports);

// Keeps one binding for later program starts; an empty device forgets it,
// so that the port stands for the system's default again.
void RememberPort(QSettings& settings, int portNumber, const std::string& device);

} // namespace vesk
