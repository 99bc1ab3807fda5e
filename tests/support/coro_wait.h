#pragma once

#include <QCoroTask>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <optional>
#include <stdexcept>

namespace testing_support {

// Thrown when a task does not finish within its limit, so a hung coroutine fails the
// test instead of hanging the run.
class TaskTimeout : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

template <typename T>
QCoro::Task<> driveTask(QCoro::Task<T> task, std::optional<T> *result, std::exception_ptr *error,
                        bool *done, QEventLoop *loop)
{
    try {
        *result = co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
    loop->quit();
}

inline QCoro::Task<> driveVoidTask(QCoro::Task<> task, std::exception_ptr *error, bool *done,
                                   QEventLoop *loop)
{
    try {
        co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
    loop->quit();
}

// Runs the event loop until the task completes; rethrows its error; throws TaskTimeout
// when the limit passes first.
template <typename T>
T awaitTask(QCoro::Task<T> task, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    QEventLoop loop;
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    auto driver = driveTask(std::move(task), &result, &error, &done, &loop);
    if (!done)
        loop.exec();
    if (!done)
        throw TaskTimeout("task did not finish in time");
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

void awaitVoid(QCoro::Task<> task, std::chrono::milliseconds limit = std::chrono::seconds(20));

} // namespace testing_support
