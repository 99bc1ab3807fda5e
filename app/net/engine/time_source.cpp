#include "net/engine/time_source.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <unordered_map>

namespace {

class SystemTimeSource final : public TimeSource
{
public:
    ~SystemTimeSource() override
    {
        for (auto &[id, timer] : m_timers)
            delete timer.data();
    }

    QDateTime now() const override { return QDateTime::currentDateTime(); }

    TimerId start(std::chrono::milliseconds interval, bool repeating, std::function<void()> callback) override
    {
        const TimerId id = m_nextId++;
        auto *timer = new QTimer;
        timer->setTimerType(Qt::PreciseTimer);
        timer->setSingleShot(!repeating);
        timer->setInterval(interval);
        m_timers.emplace(id, timer);
        QObject::connect(timer, &QTimer::timeout, timer, [this, id, repeating, callback = std::move(callback)] {
            // A one-shot timer is finished before its callback runs, so the callback may
            // start new timers or cancel this one without harm.
            if (!repeating)
                cancel(id);
            callback();
        });
        timer->start();
        return id;
    }

    void cancel(TimerId id) override
    {
        const auto found = m_timers.find(id);
        if (found == m_timers.end())
            return;
        QPointer<QTimer> timer = found->second;
        m_timers.erase(found);
        if (timer) {
            timer->stop();
            // Deleted later: the cancel may come from inside this timer's own timeout.
            timer->deleteLater();
        }
    }

private:
    TimerId m_nextId = 1;
    std::unordered_map<TimerId, QPointer<QTimer>> m_timers;
};

} // namespace

std::shared_ptr<TimeSource> makeSystemTimeSource()
{
    return std::make_shared<SystemTimeSource>();
}

SimulatedTimeSource::SimulatedTimeSource(QDateTime start) : m_origin(std::move(start)) {}

QDateTime SimulatedTimeSource::now() const
{
    return m_origin.addMSecs(m_nowMs);
}

TimeSource::TimerId SimulatedTimeSource::start(std::chrono::milliseconds interval, bool repeating,
                                               std::function<void()> callback)
{
    const TimerId id = m_nextId++;
    // A repeating timer of 0 ms would fire forever within one instant.
    const auto step = repeating ? std::max(interval, std::chrono::milliseconds(1)) : interval;
    m_timers.emplace(id, Entry{m_nowMs + std::max<qint64>(0, step.count()), step, repeating, std::move(callback)});
    return id;
}

void SimulatedTimeSource::cancel(TimerId id)
{
    m_timers.erase(id);
}

void SimulatedTimeSource::advance(std::chrono::milliseconds span)
{
    const qint64 target = m_nowMs + std::max<qint64>(0, span.count());
    for (;;) {
        // Earliest due first; among equal due times the one started first (lower id).
        auto next = m_timers.end();
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it)
            if (it->second.dueMs <= target && (next == m_timers.end() || it->second.dueMs < next->second.dueMs))
                next = it;
        if (next == m_timers.end())
            break;

        m_nowMs = std::max(m_nowMs, next->second.dueMs);
        std::function<void()> callback = next->second.callback;
        if (next->second.repeating)
            next->second.dueMs += next->second.interval.count();
        else
            m_timers.erase(next);
        callback();
    }
    m_nowMs = target;
}

void SimulatedTimeSource::jumpTo(const QDateTime &time)
{
    // Pending timers keep their distance in simulated time, as real timers do across a
    // change of the wall clock.
    const qint64 shift = now().msecsTo(time);
    m_origin = m_origin.addMSecs(shift);
}
