#include "platform/notify/freedesktop_notifier.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QVariantMap>

FreedesktopNotifier::FreedesktopNotifier(QDBusConnection bus)
    : m_bus(std::move(bus))
{
}

void FreedesktopNotifier::show(const QString &title, const QString &body)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // The body is shown as markup by many servers: the texts are the program's own, but
    // a router or server name inside them must not be read as markup.
    const QString plain = body.toHtmlEscaped();
    call.setArguments({QStringLiteral("Pelinor"), uint(0), QString(), title, plain, QStringList(), QVariantMap(),
                       int(-1)});
    // No reply is awaited: the window never waits for the notification service.
    m_bus.asyncCall(call, 5000);
}
