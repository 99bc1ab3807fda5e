#pragma once

#include "platform/notify/notification_sink.h"

#include <QSystemTrayIcon>

// Notifications as tray balloons (Windows' own notifications). The icon stays in the
// tray while the program runs, so a balloon has somewhere to come from.
class TrayNotifier final : public NotificationSink
{
public:
    TrayNotifier();
    void show(const QString &title, const QString &body) override;

private:
    QSystemTrayIcon m_icon;
};
