#include "net/probe/path_trace.h"

#include "core/tasks/wakeup.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {

// Probes of the first round go out this many hops at a time, so that a short
// path does not send thirty handshakes to the target at once.
constexpr int discoveryBatch = 6;

bool cancelledNow(const TraceOptions &options)
{
    return options.cancelled && *options.cancelled;
}

QList<int> hopRange(int first, int last)
{
    QList<int> ttls;
    for (int ttl = first; ttl <= last; ++ttl)
        ttls.append(ttl);
    return ttls;
}

} // namespace

void addAnswers(QList<TraceHop> &hops, const QList<HopAnswer> &answers)
{
    for (const HopAnswer &answer : answers) {
        if (answer.ttl < 1)
            continue;
        while (hops.size() < answer.ttl) {
            TraceHop empty;
            empty.hop = int(hops.size()) + 1;
            hops.append(empty);
        }
        TraceHop &hop = hops[answer.ttl - 1];
        ++hop.sent;
        if (!answer.from)
            continue;
        // A hop's routers may take turns (load balancing); the first that answered
        // names it.
        if (!hop.address)
            hop.address = answer.from;
        hop.timesMs.append(answer.ms);
        hop.target = hop.target || answer.fromTarget;
    }
}

QCoro::Task<PathTrace> tracePath(ProbeTarget target, TraceOptions options)
{
    PathTrace trace;
    trace.at = QDateTime::currentDateTime();
    trace.target = target.host;
    trace.port = target.port;
    const QHostAddress address(target.host);
    if (address.isNull() || target.port < 0 || target.port > 65535)
        co_return trace;
    options.maxHops = std::clamp(options.maxHops, 1, 64);
    options.samples = std::clamp(options.samples, 1, 100);

    QElapsedTimer clock;
    clock.start();
    Wakeup pause; // never woken: a sleep between rounds
    // The hop at which the target answered; 0 while unknown.
    int pathLength = 0;
    int lastAnswered = 0;
    int endsAt = options.maxHops; // a router said the target is unreachable past here

    const auto record = [&](const QList<HopAnswer> &answers) {
        for (const HopAnswer &answer : answers) {
            ++trace.probesSent;
            trace.bytesSent += answer.bytesSent;
            trace.bytesReceived += answer.bytesReceived;
            if (answer.from)
                lastAnswered = std::max(lastAnswered, answer.ttl);
            if (answer.fromTarget && (pathLength == 0 || answer.ttl < pathLength))
                pathLength = answer.ttl;
            if (answer.unreachable)
                endsAt = std::min(endsAt, answer.ttl);
        }
        addAnswers(trace.hops, answers);
    };

    for (int round = 0; round < options.samples; ++round) {
        if (cancelledNow(options) || (round > 0 && clock.elapsed() >= options.timeLimit.count()))
            break;
        const qint64 roundStart = clock.elapsed();
        if (round == 0) {
            for (int first = 1; first <= endsAt && pathLength == 0; first += discoveryBatch) {
                const QList<int> ttls = hopRange(first, std::min(endsAt, first + discoveryBatch - 1));
                const QList<HopAnswer> answers =
                    co_await probeHops(address, quint16(target.port), ttls, options.method, options.probeTimeout);
                record(answers);
                if (cancelledNow(options))
                    break;
            }
        } else {
            // Past a silent stretch the path may go on: look two hops beyond the last
            // answer.
            const int last = pathLength > 0 ? pathLength : std::min(endsAt, lastAnswered + 2);
            const QList<HopAnswer> answers = co_await probeHops(address, quint16(target.port), hopRange(1, last),
                                                                options.method, options.probeTimeout);
            record(answers);
        }
        // The pause is cut in slices so that a cancel ends it soon.
        const qint64 nextRound = roundStart + options.roundInterval.count();
        for (int slice = 0; round + 1 < options.samples && slice < 1000 && !cancelledNow(options); ++slice) {
            const qint64 rest = nextRound - clock.elapsed();
            if (rest <= 0)
                break;
            co_await pause.wait(std::chrono::milliseconds(std::min<qint64>(rest, 100)));
        }
    }

    // The hops the trace stands for: up to the target, else up to the last that
    // answered (trailing silence is the end of what could be seen, not part of
    // the path).
    trace.reached = pathLength > 0;
    const int keep = trace.reached ? pathLength : lastAnswered;
    if (trace.hops.size() > keep)
        trace.hops.resize(keep);
    co_return trace;
}

HopAnswer echoStatusAnswer(int ttl, unsigned long status, const QString &from, double ms, const QString &target)
{
    constexpr unsigned long success = 0, expiredInTransit = 11013, netUnreachable = 11002, portUnreachable = 11005,
                            destinationUnreachable = 11040;
    HopAnswer answer;
    answer.ttl = ttl;
    const bool unreachable =
        (status >= netUnreachable && status <= portUnreachable) || status == destinationUnreachable;
    if (from.isEmpty() || QHostAddress(from).isNull()
        || (status != success && status != expiredInTransit && !unreachable))
        return answer;
    answer.from = QHostAddress(from).toString();
    answer.ms = std::max(0.0, ms);
    const bool isTarget = QHostAddress(from) == QHostAddress(target);
    // The target's own refusal still proves the path reaches it.
    answer.fromTarget = status == success || (unreachable && isTarget);
    answer.unreachable = unreachable && !isTarget;
    return answer;
}
