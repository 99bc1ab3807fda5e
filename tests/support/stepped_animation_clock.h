#pragma once

#include <QAnimationDriver>
#include <QCoreApplication>

#include <chrono>

// The clock of every Qt animation on this thread (QVariantAnimation and the like) while
// it lives: animations move only when the test calls advance(), by exactly the time
// given, however slow the machine. Transitions can then be checked halfway through.
class SteppedAnimationClock : public QAnimationDriver
{
public:
    SteppedAnimationClock() { install(); }
    ~SteppedAnimationClock() override { uninstall(); }
    SteppedAnimationClock(const SteppedAnimationClock &) = delete;
    SteppedAnimationClock &operator=(const SteppedAnimationClock &) = delete;

    // Lets animations started since the last step begin, then moves the clock on by
    // `step`. Qt starts them from the event loop in two hops (the thread's animation
    // timer, then the shared one), hence two rounds of posted events.
    void advance(std::chrono::milliseconds step)
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        m_nowMs += step.count();
        if (isRunning())
            advanceAnimation();
    }

    qint64 elapsed() const override { return m_nowMs - m_startMs; }

protected:
    void start() override
    {
        m_startMs = m_nowMs;
        QAnimationDriver::start();
    }

private:
    qint64 m_nowMs = 0;
    qint64 m_startMs = 0;
};
