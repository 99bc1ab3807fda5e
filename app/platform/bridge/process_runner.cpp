#include "platform/bridge/command_runner.h"

#include <QCoroProcess>
#include <QCoroSignal>
#include <QProcess>

namespace {

class ProcessRunner final : public CommandRunner
{
public:
    QCoro::Task<CommandOutput> run(QString program, QStringList arguments,
                                   std::optional<std::chrono::milliseconds> limit) override
    {
        CommandOutput out;
        // Declared before the process, whose signals may still write it while it is destroyed.
        bool failedToStart = false;
        auto process = std::make_unique<QProcess>();
        process->setProgram(program);
        process->setArguments(arguments);
        auto coro = qCoro(*process);
        QObject::connect(process.get(), &QProcess::errorOccurred, process.get(),
                         [&failedToStart](QProcess::ProcessError error) {
                             if (error == QProcess::FailedToStart)
                                 failedToStart = true;
                         });
        process->start();
        // QCoro's start() waits for started() alone, so a program that cannot be started
        // held the caller for the whole 30 s start limit. Leaving Starting in either
        // direction ends the wait.
        while (process->state() == QProcess::Starting) {
            const auto changed =
                co_await qCoro(process.get(), &QProcess::stateChanged, std::chrono::seconds(30));
            if (!changed)
                break;
        }
        if (failedToStart || process->state() == QProcess::Starting) {
            process->kill();
            co_return out;
        }
        out.started = true;
        // Nothing is ever written to a child; an open standard input can keep a program
        // (PowerShell among them) waiting for input that never comes.
        process->closeWriteChannel();

        const std::chrono::milliseconds wait = limit.value_or(std::chrono::milliseconds(-1));
        const bool finished = co_await coro.waitForFinished(wait);
        if (!finished && process->state() != QProcess::NotRunning) {
            // Past its limit: end it, and the caller treats the read as failed. The wait for
            // the end is asynchronous so that the event loop keeps running meanwhile.
            out.timedOut = true;
            process->kill();
            co_await coro.waitForFinished(std::chrono::seconds(5));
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
