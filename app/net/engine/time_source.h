#pragma once

#include <QDateTime>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

// Where the engine takes the time and does its waiting: the local clock and Qt timers in
// the program, a simulated clock in tests and benchmarks so that hours of monitoring run
// in milliseconds without waiting a real interval.
class TimeSource
{
public:
    using TimerId = quint64;

    virtual ~TimeSource() = default;

    // The current local time.
    virtual QDateTime now() const = 0;
    // Calls `callback` once after `interval`, or every `interval` when `repeating`, until
    // cancelled. The callback may start and cancel timers, its own included.
    virtual TimerId start(std::chrono::milliseconds interval, bool repeating, std::function<void()> callback) = 0;
    // Unknown or already finished ids are ignored.
    virtual void cancel(TimerId id) = 0;
};

// The local clock and QTimer; callbacks run from the current thread's event loop.
std::shared_ptr<TimeSource> makeSystemTimeSource();

// Simulated time: nothing fires until `advance` moves the clock, and then every timer
// that falls due fires in due order, with `now()` reading its due time. It starts in UTC
// unless told otherwise: no daylight-saving jumps, and no time-zone lookup per reading.
class SimulatedTimeSource final : public TimeSource
{
public:
    explicit SimulatedTimeSource(QDateTime start = QDateTime(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC));

    QDateTime now() const override;
    TimerId start(std::chrono::milliseconds interval, bool repeating, std::function<void()> callback) override;
    void cancel(TimerId id) override;

    // Moves the clock forward by `span`, firing the timers that fall due on the way.
    void advance(std::chrono::milliseconds span);
    // Sets the clock without firing anything (a clock change by the user or by NTP).
    void jumpTo(const QDateTime &time);
    // Timers waiting to fire.
    int pendingTimers() const { return int(m_timers.size()); }

private:
    struct Entry
    {
        qint64 dueMs;
        std::chrono::milliseconds interval;
        bool repeating;
        std::function<void()> callback;
    };

    QDateTime m_origin;
    qint64 m_nowMs = 0; // since m_origin
    TimerId m_nextId = 1;
    std::map<TimerId, Entry> m_timers;
};
