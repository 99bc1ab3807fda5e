#include "core/tasks/wakeup.h"

Wakeup::Wakeup()
{
    m_limitTimer.setSingleShot(true);
    // Probe limits are short and are part of what the probes promise; coarse timers may
    // be late by 5%.
    m_limitTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_limitTimer, &QTimer::timeout, &m_context, [this] {
        if (m_waiter && !m_resumeQueued)
            queueResume();
    });
}

void Wakeup::wake()
{
    m_woken = true;
    if (m_waiter && !m_resumeQueued) {
        m_limitTimer.stop();
        queueResume();
    }
}

void Wakeup::queueResume()
{
    m_resumeQueued = true;
    // Queued on m_context: if the Wakeup is gone by then, nothing runs.
    QMetaObject::invokeMethod(
        &m_context,
        [this] {
            m_resumeQueued = false;
            const auto waiter = m_waiter;
            m_waiter = {};
            if (waiter)
                waiter.resume();
        },
        Qt::QueuedConnection);
}

void Wakeup::Awaiter::await_suspend(std::coroutine_handle<> waiter)
{
    m_owner->m_waiter = waiter;
    if (m_limit.count() >= 0)
        m_owner->m_limitTimer.start(m_limit);
}

bool Wakeup::Awaiter::await_resume()
{
    m_owner->m_limitTimer.stop();
    const bool woken = m_owner->m_woken;
    m_owner->m_woken = false;
    return woken;
}
