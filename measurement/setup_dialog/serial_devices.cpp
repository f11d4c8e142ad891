#include "measurement/setup_dialog/serial_devices.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

namespace vesk {
namespace {

QString TrueName(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

// A stable name says which adapter it is; the node it points to now says
// which system port that is today.
SerialDevice LinkEntry(const QFileInfo& link, const QList<SerialDevice>& ports)
{
    const QString target = TrueName(link.absoluteFilePath());
    QString description = QStringLiteral("link to ") + target;
    for (const SerialDevice& port : ports) {
        if (TrueName(port.path) == target && !port.description.isEmpty())
            description += QStringLiteral(", ") + port.description;
    }
    return {link.absoluteFilePath(), description};
}

} // namespace

QString DescribePort(const QSerialPortInfo& port)
{
    QStringList parts;
    for (const QString& part : {port.manufacturer(), port.description()}) {
        if (!part.isEmpty() && !parts.contains(part))
            parts << part;
    }
    if (!port.serialNumber().isEmpty())
        parts << QStringLiteral("serial ") + port.serialNumber();
    return parts.join(QStringLiteral(", "));
}

QList<SerialDevice> ListSerialDevices(const QString& byIdDir)
{
    QList<SerialDevice> devices;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        devices.append({port.systemLocation(), DescribePort(port)});
    const QList<SerialDevice> ports = devices;
    // Device nodes are "system" files to QDir, and so are broken links: a
    // link whose adapter is gone is left out, as it is not present.
    const QFileInfoList links = QDir(byIdDir).entryInfoList(QDir::System | QDir::Files, QDir::Name);
    for (const QFileInfo& link : links) {
        if (link.exists())
            devices.append(LinkEntry(link, ports));
    }
    return devices;
}

QString DescribeDevice(const QList<SerialDevice>& devices, const QString& path)
{
    if (!QFileInfo::exists(path))
        return QStringLiteral("not present");
    for (const SerialDevice& device : devices) {
        if (device.path == path || TrueName(device.path) == TrueName(path))
            return device.description.isEmpty() ? QStringLiteral("present") : device.description;
    }
    return QStringLiteral("present");
}

} // namespace vesk
