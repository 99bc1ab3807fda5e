#include "net/probe/system_ping.h"

#include "platform/bridge/command_runner.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QFileInfo>
#include <QSet>

#include <chrono>

namespace {
constexpr double maxReplyMs = 60000;
} // namespace

QList<double> parsePingTimes(const QString &output, bool *ok, int requests)
{
    static const QRegularExpression replyTime(QStringLiteral("time[=<]([\\d.]+)\\s?ms"));
    static const QRegularExpression sequence(QStringLiteral("icmp_seq=(\\d+)"));
    QList<double> times;
    QSet<qint64> answered;
    const QStringList lines = output.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // iputils marks a second answer to the same request "(DUP!)": one request is
        // answered once, however many copies come back.
        if (line.contains(QLatin1String("(DUP!)")))
            continue;
        // Where the line names its request, only a request that was sent counts, and
        // only once: forged or repeated replies would otherwise hide loss.
        if (const auto number = sequence.match(line); number.hasMatch()) {
            const qint64 seq = number.captured(1).left(12).toLongLong();
            if ((requests > 0 && (seq < 1 || seq > requests)) || answered.contains(seq))
                continue;
            answered.insert(seq);
        }
        auto it = replyTime.globalMatch(line);
        while (it.hasNext()) {
            const auto match = it.next();
            bool valid = false;
            const double value = match.captured(1).toDouble(&valid);
            if (!valid) {
                if (ok)
                    *ok = false;
                return {};
            }
            // A reply slower than a minute is not one of ours (each request waits a
            // second): it is not counted, rather than carried into the mean.
            if (value <= maxReplyMs)
                times.append(value);
        }
    }
    // No more replies than requests, where the lines do not say which they answer.
    if (requests >= 0 && times.size() > requests)
        times.resize(requests);
    if (ok)
        *ok = true;
    return times;
}

QCoro::Task<std::optional<PingResult>> systemPing(QString host, int count, QString program)
{
    co_return co_await systemPingWith(systemEchoApi(), std::move(host), count, std::chrono::seconds(1),
                                      std::move(program));
}

QCoro::Task<std::optional<PingResult>> systemPingWith(std::unique_ptr<EchoApi> api, QString host, int count,
                                                      std::chrono::milliseconds pace, QString program)
{
    QHostAddress address;
    if (!address.setAddress(host))
        co_return std::nullopt;
    // ping reads a count below one as "forever" or rejects it; neither is a measurement.
    if (count < 1)
        co_return std::nullopt;

    // The system's echo calls read no text, so they work in every language; where they
    // cannot be used the ping program's English report is read instead.
    if (api) {
        if (std::optional<PingResult> echoed = co_await echoPing(api.get(), address, count, pace))
            co_return echoed;
    }

    // Resolved here, so that a missing program is known at once rather than after the
    // process facility gives up waiting for it to start.
    if (program.isEmpty())
        program = pingProgram();
    if (program.isEmpty() || !QFileInfo(program).isExecutable())
        co_return std::nullopt;

    // ping ends on its own after about `count` seconds; the generous backstop only keeps a
    // hung program from holding its caller for ever. The canonical form of the parsed
    // address, never the caller's text, reaches ping.
    const auto backstop = std::chrono::seconds(2LL * count + 10);
    const auto runner = makeProcessRunner();
    const QStringList arguments = pingArguments(address.toString(), count);
    const CommandOutput output = co_await runner->run(program, arguments, backstop);
    if (!output.started || output.timedOut || output.outputCut)
        co_return std::nullopt;

    bool ok = false;
    const QList<double> times = parsePingTimes(decodePingReport(output.standardOutput), &ok, count);
    if (!ok)
        co_return std::nullopt;
    co_return PingResult{count, times};
}
