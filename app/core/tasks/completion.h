#pragma once

#include <coroutine>
#include <utility>

// A one-shot completion that one coroutine can await with `co_await completion.wait()`.
// Completing it resumes the waiting coroutine at once, inside `complete()`; completing it
// twice has no further effect.
class Completion
{
public:
    Completion() = default;
    Completion(const Completion &) = delete;
    Completion &operator=(const Completion &) = delete;

    bool isComplete() const { return m_done; }
    void complete()
    {
        if (m_done)
            return;
        m_done = true;
        if (auto waiter = std::exchange(m_waiter, {}))
            waiter.resume();
    }

    struct Awaiter
    {
        Completion *completion;
        bool await_ready() const noexcept { return completion->m_done; }
        void await_suspend(std::coroutine_handle<> waiter) noexcept { completion->m_waiter = waiter; }
        void await_resume() const noexcept {}
    };
    Awaiter wait() { return Awaiter{this}; }

private:
    bool m_done = false;
    std::coroutine_handle<> m_waiter;
};
