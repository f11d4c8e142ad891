#pragma once
#include <QString>

#include <string>

namespace vesk {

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
// Asked of QSerialPortInfo and the stable names in byIdDir, by the device's
// true name. Read once at Start: it lists every port of the system.
DeviceFacts FactsOfDevice(const std::string& device, const QString& byIdDir = QStringLiteral("/dev/serial/by-id"));

} // namespace vesk
