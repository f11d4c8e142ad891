#pragma once
#include "measurement/line/serial_ports.h"

#include <QList>
#include <QString>

namespace vesk {

// A serial device that a COM port can be bound to.
struct SerialDevice {
    QString path;        // what the port is bound to, e.g. /dev/ttyUSB0
    QString description; // maker, product and serial number where known
};

// The serial devices present: the system's ports, then the stable names in
// byIdDir of those that exist.
QList<SerialDevice> ListSerialDevices(const QString& byIdDir = QString::fromLatin1(kSerialByIdDir));
// The same, from a listing already made.
QList<SerialDevice> SerialDevicesOf(const SerialPorts& listed);

// "FTDI, FT232R USB UART, serial A50285BI": what the system knows of a port.
QString DescribePort(const DeviceFacts& facts);

// What the list knows of the device at path, followed to its true name;
// "not present" when nothing exists there (a pseudo-terminal, which the
// system does not list, is present).
QString DescribeDevice(const QList<SerialDevice>& devices, const QString& path);

} // namespace vesk
