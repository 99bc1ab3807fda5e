#pragma once

#include <QBasicTimer>
#include <QObject>
#include <QSet>

// One frame timer for every pulsing dot on screen. Dots that repaint on the same tick
// are composed and sent to the screen as one update, so two chips pulsing cost one
// frame, not two interleaved ones. The timer runs only while some dot is subscribed.
class PulseFrameClock : public QObject
{
    Q_OBJECT
public:
    // Frames per second of the halo: smooth enough for a 5-pixel growth over 1.4 s,
    // a fraction of the screen's refresh rate.
    static constexpr int framesPerSecond = 25;

    // The clock of the running application (owned by it).
    static PulseFrameClock *instance();

    void subscribe(QObject *subscriber);
    void unsubscribe(QObject *subscriber);
    bool isSubscribed(QObject *subscriber) const { return m_subscribers.contains(subscriber); }
    bool isRunning() const { return m_timer.isActive(); }

Q_SIGNALS:
    void frame();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    explicit PulseFrameClock(QObject *parent);

    QSet<QObject *> m_subscribers;
    QBasicTimer m_timer;
};
