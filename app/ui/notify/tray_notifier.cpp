/*
 * Shows the message as a balloon, pinning the icon first; on a desktop without a tray it is
 * dropped.
 */
#include "ui/notify/tray_notifier.h"

#include "ui/tray/status_tray.h"

#include <QSystemTrayIcon>

TrayNotifier::TrayNotifier(StatusTray *tray)
    : m_tray(tray)
{
}

void TrayNotifier::show(const QString &title, const QString &body)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_tray->pin();
    m_tray->icon()->showMessage(title, body, QSystemTrayIcon::Information);
}
