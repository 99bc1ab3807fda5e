#include "net/probe/system_ping.h"

#include "net/probe/wakeup.h"

#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <chrono>

QList<double> parsePingTimes(const QString &output, bool *ok)
{
    static const QRegularExpression replyTime(QStringLiteral("time[=<]([\\d.]+)\\s?ms"));
    QList<double> times;
    auto it = replyTime.globalMatch(output);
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
    if (ok)
        *ok = true;
    return times;
}

QCoro::Task<std::optional<PingResult>> systemPing(QString host, int count)
{
    QHostAddress address;
    if (!address.setAddress(host))
        co_return std::nullopt;
    // ping reads a count below one as "forever" or rejects it; neither is a measurement.
    if (count < 1)
        co_return std::nullopt;

    // Resolved here, so that a missing program is known at once rather than after the
    // process facility gives up waiting for it to start.
    const QString program = QStandardPaths::findExecutable(pingProgram());
    if (program.isEmpty())
        co_return std::nullopt;

    QProcess process;
    process.setProgram(program);
    // The canonical form of the parsed address, never the caller's text, reaches ping.
    process.setArguments(pingArguments(address.toString(), count));
    Wakeup ended;
    bool failedToStart = false;
    QObject::connect(&process, &QProcess::finished, &process, [&ended] { ended.wake(); });
    QObject::connect(&process, &QProcess::errorOccurred, &process, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            failedToStart = true;
            ended.wake();
        }
    });
    process.start();

    // ping ends on its own after about `count` seconds; the generous backstop only keeps a
    // hung program from holding its caller for ever.
    const auto backstop = std::chrono::seconds(2LL * count + 10);
    const bool inTime = co_await ended.wait(backstop);
    if (failedToStart)
        co_return std::nullopt;
    if (!inTime || process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(1000);
        co_return std::nullopt;
    }

    bool ok = false;
    const QList<double> times = parsePingTimes(decodePingReport(process.readAllStandardOutput()), &ok);
    if (!ok)
        co_return std::nullopt;
    co_return PingResult{count, times};
}
