/*
 * Waits for a coroutine on a local event loop, and reduces lists of samples to a median or a
 * percentile.
 */
#pragma once

#include <QCoroTask>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <vector>

// Runs one coroutine to completion inside an event loop; absent when it does not finish
// within `limitMs`.
template <typename T>
std::optional<T> runTask(QCoro::Task<T> task, int limitMs = 10000)
{
    QEventLoop loop;
    std::optional<T> result;
    bool done = false;
    // Parameters live in the coroutine frame; captures would die with the temporary lambda at the
    // end of this statement.
    auto driver = [](QCoro::Task<T> t, std::optional<T> *out, bool *finished, QEventLoop *l) -> QCoro::Task<> {
        *out = co_await std::move(t);
        *finished = true;
        l->quit();
    }(std::move(task), &result, &done, &loop);
    // A task that finished without suspending called quit() before exec(), where it has no effect,
    // so entering the loop would wait out the whole limit.
    if (!done) {
        QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done ? result : std::nullopt;
}

inline double medianOf(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline double percentileOf(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // Nearest rank, with p as a fraction: 0.95 of 10 values gives 9.05, so index 9.
    return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}
