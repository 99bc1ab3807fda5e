#pragma once

#include "platform/notify/notification_sink.h"

#include <QDBusConnection>

// Desktop notifications through org.freedesktop.Notifications on the session bus. The
// call is sent without waiting for its answer; a missing notification service costs
// nothing but the notification.
class FreedesktopNotifier final : public NotificationSink
{
public:
    explicit FreedesktopNotifier(QDBusConnection bus);
    void show(const QString &title, const QString &body) override;

private:
    QDBusConnection m_bus;
};
