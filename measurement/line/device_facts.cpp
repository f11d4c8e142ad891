#include "measurement/line/device_facts.h"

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

} // namespace

DeviceFacts FactsOfDevice(const std::string& device, const QString& byIdDir)
{
    DeviceFacts facts;
    const std::string target = CanonicalDevicePath(device);
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
        if (CanonicalDevicePath(port.systemLocation().toStdString()) != target)
            continue;
        if (port.hasVendorIdentifier())
            facts.vendorId = Hex4(port.vendorIdentifier());
        if (port.hasProductIdentifier())
            facts.productId = Hex4(port.productIdentifier());
        facts.manufacturer = port.manufacturer();
        facts.product = port.description();
        facts.serialNumber = port.serialNumber();
    }
    for (const QFileInfo& link : QDir(byIdDir).entryInfoList(QDir::System | QDir::Files, QDir::Name)) {
        if (link.exists() && CanonicalDevicePath(link.absoluteFilePath().toStdString()) == target)
            facts.byId = link.absoluteFilePath();
    }
    return facts;
}

} // namespace vesk
