#include "ui/widgets/announce.h"

#include "ui/widgets/announce_platform.h"

#include <QAccessible>
#include <QWidget>

namespace {
std::function<void(QWidget *)> &alertObserver()
{
    static std::function<void(QWidget *)> observer;
    return observer;
}
} // namespace

void raiseAlert(QWidget *source)
{
    QAccessibleEvent event(source, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
    announceOnPlatform(source, alertText(source));
    if (alertObserver())
        alertObserver()(source);
}

QString alertText(QWidget *source)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(source);
    if (!iface)
        return {};
    QString text = iface->text(QAccessible::Name);
    const QString description = iface->text(QAccessible::Description);
    if (!description.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral(". ")) + description;
    return text;
}

void observeAlerts(std::function<void(QWidget *source)> observer)
{
    alertObserver() = std::move(observer);
}
