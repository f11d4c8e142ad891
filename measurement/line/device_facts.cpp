/*
 * Looks a device up in a port listing by its canonical path, so that a symbolic link finds the
 * same entry as the node it leads to.
 */
#include "measurement/line/device_facts.h"

#include "measurement/line/device_path.h"
#include "measurement/line/serial_ports.h"

namespace vesk {

DeviceFacts FactsOfDevice(const SerialPorts& listed, const std::string& device)
{
    DeviceFacts facts;
    const std::string target = CanonicalDevicePath(device);
    for (const ListedPort& port : listed.ports) {
        if (port.trueName == target)
            facts = port.facts;
    }
    // Must follow the port loop, where a match replaces facts as a whole and would wipe byId.
    for (const StableName& name : listed.stableNames) {
        if (name.trueName == target)
            facts.byId = name.path;
    }
    return facts;
}

DeviceFacts FactsOfDevice(const std::string& device)
{
    return FactsOfDevice(ListSerialPorts(), device);
}

} // namespace vesk
