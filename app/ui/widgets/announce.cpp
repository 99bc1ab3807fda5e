#include "ui/widgets/announce.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QTimer>
#include <QWidget>

namespace {

// Long enough for a screen reader to have asked for the name of what it was told about.
constexpr int spokenLineLifetimeMs = 10000;
const char *const spokenLineMark = "pelinorSpokenLine";

std::function<void(QWidget *, const QString &)> &alertObserver()
{
    static std::function<void(QWidget *, const QString &)> observer;
    return observer;
}

// Present in the window and in its accessibility tree, invisible to the eye.
class SpokenLine final : public QWidget
{
public:
    SpokenLine(QWidget *window, const QString &text)
        : QWidget(window)
    {
        setProperty(spokenLineMark, true);
        setObjectName(QStringLiteral("spokenLine"));
        setAccessibleName(text);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(0, 0, 1, 1);
    }

protected:
    void paintEvent(QPaintEvent *) override {}
};

class SpokenLineAccessible final : public QAccessibleWidget
{
public:
    explicit SpokenLineAccessible(QWidget *line)
        : QAccessibleWidget(line, QAccessible::Notification)
    {
    }
};

QAccessibleInterface *spokenLineFactory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget && widget->property(spokenLineMark).toBool())
        return new SpokenLineAccessible(widget);
    return nullptr;
}

void installFactoryOnce()
{
    static const bool installed = [] {
        QAccessible::installFactory(spokenLineFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

QString alertText(QWidget *source)
{
    QAccessibleInterface *iface = source ? QAccessible::queryAccessibleInterface(source) : nullptr;
    if (!iface)
        return {};
    QString text = iface->text(QAccessible::Name);
    const QString description = iface->text(QAccessible::Description);
    if (!description.isEmpty())
        text += (text.isEmpty() || text.endsWith(QLatin1Char('.')) ? QStringLiteral(" ") : QStringLiteral(". "))
                + description;
    return text.trimmed();
}

} // namespace

void announce(QWidget *source, const QString &text)
{
    if (!source)
        return;
    QAccessibleEvent event(source, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
    if (alertObserver())
        alertObserver()(source, text);
    QWidget *window = source->window();
    if (text.isEmpty() || !window || !window->isVisible())
        return;
    installFactoryOnce();
    // A new object each time: a screen reader asks for the name after the event, and by
    // then a reused one could already carry the next announcement.
    auto *line = new SpokenLine(window, text);
    line->show();
    QTimer::singleShot(spokenLineLifetimeMs, line, &QObject::deleteLater);
}

void raiseAlert(QWidget *source)
{
    announce(source, alertText(source));
}

void observeAlerts(std::function<void(QWidget *source, const QString &text)> observer)
{
    alertObserver() = std::move(observer);
}
