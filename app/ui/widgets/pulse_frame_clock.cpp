#include "ui/widgets/pulse_frame_clock.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimerEvent>

PulseFrameClock::PulseFrameClock(QObject *parent)
    : QObject(parent)
{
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
    // A coarse timer lets the system batch wake-ups; a frame a few ms late is invisible.
    if (!m_timer.isActive())
        m_timer.start(1000 / framesPerSecond, Qt::CoarseTimer, this);
}

void PulseFrameClock::unsubscribe(QObject *subscriber)
{
    m_subscribers.remove(subscriber);
    if (m_subscribers.isEmpty())
        m_timer.stop();
}

void PulseFrameClock::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    Q_EMIT frame();
}
