#include "platform/bridge/command_runner.h"

#include <QCoroProcess>
#include <QProcess>

namespace {

class ProcessRunner final : public CommandRunner
{
public:
    QCoro::Task<CommandOutput> run(QString program, QStringList arguments,
                                   std::optional<std::chrono::milliseconds> limit) override
    {
        CommandOutput out;
        auto process = std::make_unique<QProcess>();
        process->setProgram(program);
        process->setArguments(arguments);
        auto coro = qCoro(*process);
        const bool started = co_await coro.start();
        if (!started)
            co_return out;
        out.started = true;

        const bool finished = limit ? co_await coro.waitForFinished(*limit)
                                    : co_await coro.waitForFinished(std::chrono::milliseconds(-1));
        if (!finished && process->state() != QProcess::NotRunning) {
            // Past its limit: end it, and the caller treats the read as failed.
            out.timedOut = true;
            process->kill();
            process->waitForFinished(1000);
        }
        out.exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
        out.standardOutput = process->readAllStandardOutput();
        out.standardError = process->readAllStandardError();
        co_return out;
    }

    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        return QProcess::startDetached(program, arguments);
    }
};

} // namespace

std::unique_ptr<CommandRunner> makeProcessRunner()
{
    return std::make_unique<ProcessRunner>();
}
