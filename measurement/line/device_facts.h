#pragma once
#include <QString>

#include <functional>
#include <string>

namespace vesk {

struct SerialPorts;

// What the system knows of a serial device; empty where it knows nothing
// (a pseudo-terminal, a built-in port without USB).
struct DeviceFacts {
    QString byId;          // /dev/serial/by-id/... that leads to it
    QString vendorId;      // USB, 4 hex digits
    QString productId;     // USB, 4 hex digits
    QString manufacturer;
    QString product;
    QString serialNumber;
};

// The facts of a device, found by its true name among the listed ports and
// stable names (the last stable name in name order when several lead to it).
DeviceFacts FactsOfDevice(const SerialPorts& listed, const std::string& device);
// The same, from a fresh listing of the system's serial ports.
DeviceFacts FactsOfDevice(const std::string& device);

// Where a run asks for the facts of the device it opened, once at Start.
using DeviceFactsSource = std::function<DeviceFacts(const std::string& device)>;

} // namespace vesk
