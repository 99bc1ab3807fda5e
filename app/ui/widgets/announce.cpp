/*
 * Sends accessibility alerts through Qt and passes each source on to one observer, kept in a
 * function-local static that both public functions share.
 */
#include "ui/widgets/announce.h"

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
    // Calling an empty std::function would throw, hence the test.
    if (alertObserver())
        alertObserver()(source);
}

void observeAlerts(std::function<void(QWidget *source)> observer)
{
    alertObserver() = std::move(observer);
}
