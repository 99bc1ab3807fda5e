#include "net/probe/system_ping.h"

#include "platform/bridge/command_runner.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QStandardPaths>

#include <chrono>

QList<double> parsePingTimes(const QString &output, bool *ok)
{
    static const QRegularExpression replyTime(QStringLiteral("time[=<]([\\d.]+)\\s?ms"));
    QList<double> times;
    const QStringList lines = output.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // iputils marks a second answer to the same request "(DUP!)": one request is
        // answered once, however many copies come back.
        if (line.contains(QLatin1String("(DUP!)")))
            continue;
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
            times.append(value);
        }
    }
    if (ok)
        *ok = true;
    return times;
}

QCoro::Task<std::optional<PingResult>> systemPing(QString host, int count)
{
    co_return co_await systemPingWith(systemEchoApi(), std::move(host), count, std::chrono::seconds(1));
}

QCoro::Task<std::optional<PingResult>> systemPingWith(std::unique_ptr<EchoApi> api, QString host, int count,
                                                      std::chrono::milliseconds pace)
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
    const QString program = QStandardPaths::findExecutable(pingProgram());
    if (program.isEmpty())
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
    const QList<double> times = parsePingTimes(decodePingReport(output.standardOutput), &ok);
    if (!ok)
        co_return std::nullopt;
    co_return PingResult{count, times};
}
