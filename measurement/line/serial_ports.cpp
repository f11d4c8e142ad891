#include "measurement/line/serial_ports.h"

#include "measurement/line/device_path.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

namespace vesk {
namespace {

QString Hex4(quint16 id)
{
    return QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0'));
}

DeviceFacts FactsOfPort(const QSerialPortInfo& port)
{
    DeviceFacts facts;
    if (port.hasVendorIdentifier())
        facts.vendorId = Hex4(port.vendorIdentifier());
    if (port.hasProductIdentifier())
        facts.productId = Hex4(port.productIdentifier());
    facts.manufacturer = port.manufacturer();
    facts.product = port.description();
    facts.serialNumber = port.serialNumber();
    return facts;
}

} // namespace

SerialPorts ListSerialPorts(const QString& byIdDir)
{
    SerialPorts listed;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
        const QString path = port.systemLocation();
        listed.ports.append({path, CanonicalDevicePath(path.toStdString()), FactsOfPort(port)});
    }
    // Device nodes are "system" files to QDir, and so are broken links: a
    // link whose adapter is gone is left out, as it is not present.
    for (const QFileInfo& link : QDir(byIdDir).entryInfoList(QDir::System | QDir::Files, QDir::Name)) {
        if (link.exists())
            listed.stableNames.append({link.absoluteFilePath(), CanonicalDevicePath(link.absoluteFilePath().toStdString())});
    }
    return listed;
}

} // namespace vesk
