/*
 * Turns the gap between two moments into a translated caption, trying the smallest unit first.
 */
#include "ui/dashboard/ago.h"
#include <QCoreApplication>

QString ago(const QDateTime &moment, const QDateTime &now)
{
    // Milliseconds, so that 59.9 s still counts as 59 whole seconds.
    const qint64 seconds = moment.msecsTo(now) / 1000;
    if (seconds < 60)
        return QCoreApplication::translate("Dashboard", "just now");
    const qint64 minutes = seconds / 60;
    // Hours are the largest unit: 119 minutes give 1 h, two days 48 h.
    if (minutes > 59)
        return QCoreApplication::translate("Dashboard", "%1 h ago").arg(minutes / 60);
    return QCoreApplication::translate("Dashboard", "%1 min ago").arg(minutes);
}
