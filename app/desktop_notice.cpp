#include "app/desktop_notice.h"

#include "common/app_identity.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace vesk {

void ShowDesktopNotice(const QString& text)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                       QStringLiteral("/org/freedesktop/Notifications"),
                                       QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // app name, replaces id, icon, summary, body, actions, hints, timeout (-1: the server's)
    call << QString::fromLatin1(kAppName) << 0u << QStringLiteral("vesk") << QString::fromLatin1(kAppName) << text
         << QStringList() << QVariantMap() << -1;
    // Sent, not awaited: the answer (or the error where no service runs) is
    // not read, so a slow bus never holds the window.
    (void)bus.send(call);
}

} // namespace vesk
