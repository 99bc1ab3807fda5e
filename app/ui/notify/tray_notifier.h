#pragma once

#include "platform/notify/notification_sink.h"

class StatusTray;

// Notifications as tray balloons (Windows' own notifications), from the program's one
// tray icon. Once a balloon has come from it the icon stays in the tray while the
// program runs, so the balloon has somewhere to come from.
class TrayNotifier final : public NotificationSink
{
public:
    explicit TrayNotifier(StatusTray *tray);
    void show(const QString &title, const QString &body) override;

private:
    StatusTray *m_tray;
};
