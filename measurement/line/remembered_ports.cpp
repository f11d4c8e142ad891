#include "measurement/line/remembered_ports.h"

#include <QSettings>

namespace vesk {
namespace {

QString KeyOf(int portNumber)
{
    return QStringLiteral("ports/") + QString::fromStdString(PortMap::PortName(portNumber));
}

} // namespace

void LoadRememberedPorts(QSettings& settings, PortMap& ports)
{
    for (int n = 1; n <= PortMap::kPortCount; ++n) {
        const QString device = settings.value(KeyOf(n)).toString();
        if (!device.isEmpty())
            ports.BindDevice(n, device.toStdString());
    }
}

void RememberPort(QSettings& settings, int portNumber, const std::string& device)
{
    if (device.empty())
        settings.remove(KeyOf(portNumber));
    else
        settings.setValue(KeyOf(portNumber), QString::fromStdString(device));
    // Written now rather than at exit, so a crash or a second program start
    // sees it. A settings file that cannot be written costs only the
    // remembering: the binding holds until the program ends.
    settings.sync();
}

} // namespace vesk
