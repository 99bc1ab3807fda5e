#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <coroutine>

// Lets one coroutine sleep until something it watches happens or a time limit passes.
//
// wake() is meant to be called from a directly connected slot (a socket notifier, a
// reply's signal), where the caller also reads any stopwatch, so the measurement does not
// include the trip back through the event loop. The coroutine itself is always resumed
// from the event loop, never from inside the slot's stack, so it may release the object
// that emitted the signal. Destroying the Wakeup drops any resumption still queued.
class Wakeup
{
public:
    Wakeup();
    Wakeup(const Wakeup &) = delete;
    Wakeup &operator=(const Wakeup &) = delete;

    // Marks the wakeup; resumes the waiting coroutine, or makes the next wait return at once.
    void wake();

    class Awaiter
    {
    public:
        bool await_ready() const noexcept { return m_owner->m_woken; }
        void await_suspend(std::coroutine_handle<> waiter);
        // True when woken (before or during the wait), false when the limit passed first.
        // Each wake is consumed by the wait that sees it.
        bool await_resume();

    private:
        friend class Wakeup;
        Awaiter(Wakeup *owner, std::chrono::milliseconds limit) : m_owner(owner), m_limit(limit) {}
        Wakeup *m_owner;
        std::chrono::milliseconds m_limit;
    };

    // A negative limit waits without a time limit.
    Awaiter wait(std::chrono::milliseconds limit) { return Awaiter(this, limit); }

private:
    void queueResume();

    QObject m_context;
    QTimer m_limitTimer;
    std::coroutine_handle<> m_waiter;
    bool m_woken = false;
    bool m_resumeQueued = false;
};
