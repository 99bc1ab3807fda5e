/*
 * Sends one piece of text along three routes in turn: a Qt alert event, the platform's channel,
 * then the observer if one is set. The other functions build that text or replace the observer.
 */
#include "ui/widgets/announce.h"

#include "ui/widgets/announce_platform.h"

#include <QAccessible>
#include <QWidget>

namespace {
std::function<void(QWidget *, const QString &)> &alertObserver()
{
    static std::function<void(QWidget *, const QString &)> observer;
    return observer;
}
} // namespace

void announce(QWidget *source, const QString &text)
{
    if (!source)
        return;
    QAccessibleEvent event(source, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
    announceOnPlatform(source, text);
    if (alertObserver())
        alertObserver()(source, text);
}

void raiseAlert(QWidget *source)
{
    announce(source, alertText(source));
}

QString alertText(QWidget *source)
{
    QAccessibleInterface *iface = source ? QAccessible::queryAccessibleInterface(source) : nullptr;
    if (!iface)
        return {};
    // Name "Offline" with description "No reply" gives "Offline. No reply"; without a name the
    // description stands alone, with no leading separator.
    QString text = iface->text(QAccessible::Name);
    const QString description = iface->text(QAccessible::Description);
    if (!description.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral(". ")) + description;
    return text;
}

void observeAlerts(std::function<void(QWidget *source, const QString &text)> observer)
{
    alertObserver() = std::move(observer);
}
