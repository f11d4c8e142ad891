#pragma once
// The serial devices of the system, listed once for whoever asks: the
// Setup dialog's device list and what the run record says of a device.
#include "measurement/line/device_facts.h"

#include <QList>
#include <QString>

#include <string>

namespace vesk {

// Where Linux keeps a stable name for each USB serial adapter, made from its
// maker, product and serial number: it survives re-plugging in another order.
inline constexpr char kSerialByIdDir[] = "/dev/serial/by-id";

// A port as the system lists it.
struct ListedPort {
    QString path;          // the system's node, e.g. /dev/ttyUSB0
    std::string trueName;  // CanonicalDevicePath of path
    DeviceFacts facts;     // byId left empty: the stable names are listed apart
};

// A stable name of a device that is present.
struct StableName {
    QString path;          // e.g. /dev/serial/by-id/usb-FTDI_..._A50285BI-if00-port0
    std::string trueName;  // the node it leads to now
};

struct SerialPorts {
    QList<ListedPort> ports;
    QList<StableName> stableNames; // in name order
};

// QSerialPortInfo's ports, then the stable names in byIdDir whose device is
// present. It asks the system of every port: done when needed, not per sample.
SerialPorts ListSerialPorts(const QString& byIdDir = QString::fromLatin1(kSerialByIdDir));

} // namespace vesk
