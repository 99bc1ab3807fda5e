/*
 * Turns raw echo records into ping times. echoPing awaits one request at a time, lets echoUnusable
 * judge the first record alone, and collects what echoReplyMs yields. Unanswered requests add no
 * time, so the list can be shorter than the count.
 */
#include "net/probe/icmp_echo.h"

#include <QCoroTimer>
#include <QElapsedTimer>

namespace {

// IP_STATUS_BASE and the last IP_* code: an answer's status in place of an error.
constexpr quint32 ipStatusFirst = 11000;
constexpr quint32 ipStatusLast = 11050;

bool isIpStatus(quint32 code)
{
    return code >= ipStatusFirst && code <= ipStatusLast;
}

} // namespace

std::optional<double> echoReplyMs(const EchoRecord &record)
{
    if (record.error != 0 || !record.replied || record.status != 0)
        return std::nullopt;
    const double whole = record.roundTripMs;
    // For a 12 ms round trip a stopwatch at 12.4 gives 12.4, while 13.1 falls outside that
    // millisecond and gives 12.
    if (record.stopwatchMs >= whole && record.stopwatchMs < whole + 1.0)
        return record.stopwatchMs;
    return record.roundTripMs == 0 ? 1.0 : whole;
}

bool echoUnusable(const EchoRecord &record)
{
    return record.error != 0 && !isIpStatus(record.error);
}

QCoro::Task<std::optional<PingResult>> echoPing(EchoApi *api, QHostAddress address, int count,
                                                std::chrono::milliseconds pace)
{
    PingResult result{count, {}};
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            // Measured from the start, so a slow answer shortens the next sleep and does not shift
            // later requests.
            const auto due = pace * i - std::chrono::milliseconds(clock.elapsed());
            if (due > std::chrono::milliseconds::zero())
                co_await QCoro::sleepFor(due);
        }
        const EchoRecord record = co_await api->echo(address, std::chrono::seconds(1));
        if (i == 0 && echoUnusable(record))
            co_return std::nullopt;
        if (const std::optional<double> ms = echoReplyMs(record))
            result.timesMs.append(*ms);
    }
    co_return result;
}
