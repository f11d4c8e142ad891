/*
 * Builds the device entries a COM port can be bound to, and describes a single path against such a
 * list. Ports come first, then the stable names, each of which borrows the description of the port
 * it resolves to. DescribeDevice relies on canonical names, so a link and the node behind it count
 * as one device.
 */
#include "measurement/setup_dialog/serial_devices.h"

#include "measurement/line/device_path.h"

#include <QFileInfo>
#include <QStringList>

namespace vesk {
namespace {

std::string TrueNameOf(const QString& path)
{
    return CanonicalDevicePath(path.toStdString());
}

// A stable name says which adapter it is; the node it points to now says
// which system port that is today.
SerialDevice LinkEntry(const StableName& link, const QList<ListedPort>& ports)
{
    QString description = QStringLiteral("link to ") + QString::fromStdString(link.trueName);
    // A link whose target is not among the listed ports keeps just its "link to" text.
    for (const ListedPort& port : ports) {
        const QString known = DescribePort(port.facts);
        if (port.trueName == link.trueName && !known.isEmpty())
            description += QStringLiteral(", ") + known;
    }
    return {link.path, description};
}

} // namespace

QString DescribePort(const DeviceFacts& facts)
{
    QStringList parts;
    // A product text equal to the maker's is dropped: maker "FTDI", product "FTDI" and serial
    // number "A5" give "FTDI, serial A5".
    for (const QString& part : {facts.manufacturer, facts.product}) {
        if (!part.isEmpty() && !parts.contains(part))
            parts << part;
    }
    if (!facts.serialNumber.isEmpty())
        parts << QStringLiteral("serial ") + facts.serialNumber;
    return parts.join(QStringLiteral(", "));
}

QList<SerialDevice> SerialDevicesOf(const SerialPorts& listed)
{
    QList<SerialDevice> devices;
    for (const ListedPort& port : listed.ports)
        devices.append({port.path, DescribePort(port.facts)});
    for (const StableName& link : listed.stableNames)
        devices.append(LinkEntry(link, listed.ports));
    return devices;
}

QList<SerialDevice> ListSerialDevices(const QString& byIdDir)
{
    return SerialDevicesOf(ListSerialPorts(byIdDir));
}

QString DescribeDevice(const QList<SerialDevice>& devices, const QString& path)
{
    // Checked before the list, which may still hold an adapter unplugged since it was made.
    if (!QFileInfo::exists(path))
        return QStringLiteral("not present");
    const std::string trueName = TrueNameOf(path);
    for (const SerialDevice& device : devices) {
        // The first match wins. In a list from SerialDevicesOf the ports precede the links, so a
        // link's path gets its port's description rather than "link to ...".
        if (device.path == path || TrueNameOf(device.path) == trueName)
            return device.description.isEmpty() ? QStringLiteral("present") : device.description;
    }
    return QStringLiteral("present");
}

} // namespace vesk
