#include "ui/widgets/pulse_frame_clock.h"

#include "ui/widgets/window_cover.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimerEvent>
#include <QWidget>

PulseFrameClock::PulseFrameClock(QObject *parent)
    : QObject(parent)
{
    if (WindowCover *cover = WindowCover::instance())
        connect(cover, &WindowCover::changed, this, &PulseFrameClock::rethink);
}

PulseFrameClock *PulseFrameClock::instance()
{
    // Parented to the application, so it goes away with it; a later application gets a
    // new one.
    static QPointer<PulseFrameClock> clock;
    if (!clock && QCoreApplication::instance())
        clock = new PulseFrameClock(QCoreApplication::instance());
    return clock;
}

void PulseFrameClock::subscribe(QObject *subscriber)
{
    m_subscribers.insert(subscriber);
    rethink();
}

void PulseFrameClock::unsubscribe(QObject *subscriber)
{
    m_subscribers.remove(subscriber);
    rethink();
}

void PulseFrameClock::rethink()
{
    const WindowCover *cover = WindowCover::instance();
    const bool wanted = !m_subscribers.isEmpty() && !(cover && cover->allCovered());
    if (!wanted)
        m_timer.stop();
    // A coarse timer lets the system batch wake-ups; a frame a few ms late is invisible.
    else if (!m_timer.isActive())
        m_timer.start(1000 / framesPerSecond, Qt::CoarseTimer, this);
}

void PulseFrameClock::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    Q_EMIT frame();
}
