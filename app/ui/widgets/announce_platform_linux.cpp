#include "ui/widgets/announce_platform.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QTimer>
#include <QWidget>

// Qt's AT-SPI bridge drops accessible alert events. A screen reader speaks an object with
// the notification role as it becomes showing, so each announcement is one: shown in the
// window, invisible to the eye, named by its text.

namespace {

// Long enough for a screen reader to have asked for the name of what it was told about.
constexpr int spokenLineLifetimeMs = 10000;
const char *const spokenLineMark = "pelinorSpokenLine";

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

} // namespace

void announceOnPlatform(QWidget *source, const QString &text)
{
    QWidget *window = source ? source->window() : nullptr;
    if (text.isEmpty() || !window || !window->isVisible())
        return;
    installFactoryOnce();
    // A new object each time: a screen reader asks for the name after the event, and by
    // then a reused one could already carry the next announcement.
    auto *line = new SpokenLine(window, text);
    line->show();
    QTimer::singleShot(spokenLineLifetimeMs, line, &QObject::deleteLater);
}
