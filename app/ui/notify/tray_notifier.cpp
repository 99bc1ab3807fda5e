/*
 * Shows notifications through one tray icon, made visible at the first message; where no tray is
 * available, the message is dropped.
 */
#include "ui/notify/tray_notifier.h"

#include <QIcon>

TrayNotifier::TrayNotifier()
    : m_icon(QIcon(QStringLiteral(":/assets/logo.png")))
{
    m_icon.setToolTip(QStringLiteral("Pelinor"));
}

void TrayNotifier::show(const QString &title, const QString &body)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    if (!m_icon.isVisible())
        m_icon.show();
    m_icon.showMessage(title, body, QSystemTrayIcon::Information);
}
