#pragma once

#include <QBasicTimer>
#include <QObject>
#include <QSet>

// One frame timer for every pulsing dot on screen. Dots that repaint on the same tick
// are composed and sent to the screen as one update, so two chips pulsing cost one
// frame, not two interleaved ones. The timer runs only while some dot is subscribed and
// some watched window is not covered by others (see WindowCover).
class PulseFrameClock : public QObject
{
    Q_OBJECT
public:
    // Frames per second of the halo. Between two frames it grows by a quarter of a
    // pixel and fades by under 3 %, which already reads as smooth; each further frame
    // would cost a repaint and a round trip to the display for nothing seen.
    static constexpr int framesPerSecond = 15;

    // The clock of the running application (owned by it).
    static PulseFrameClock *instance();

    void subscribe(QObject *subscriber);
    void unsubscribe(QObject *subscriber);
    bool isRunning() const { return m_timer.isActive(); }

Q_SIGNALS:
    void frame();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    explicit PulseFrameClock(QObject *parent);
    // Starts or stops the timer for the subscribers and what covers the windows now.
    void rethink();

    QSet<QObject *> m_subscribers;
    QBasicTimer m_timer;
};
