#include "platform/bridge/command_runner.h"

#include "core/tasks/wakeup.h"

#include <QProcess>

#include <new>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

namespace {

// Everything a program starts is ended with it. On Unix the child leads a process group
// of its own; on Windows it is put in a job object once it runs (what it starts before
// that moment escapes, which the system gives no way around without suspending it).
class ProcessTree
{
public:
    explicit ProcessTree(QProcess &process) : m_process(process)
    {
#ifndef Q_OS_WIN
        m_process.setChildProcessModifier([] { ::setpgid(0, 0); });
#endif
    }
    ProcessTree(const ProcessTree &) = delete;
    ProcessTree &operator=(const ProcessTree &) = delete;
    ~ProcessTree()
    {
#ifdef Q_OS_WIN
        if (m_job)
            ::CloseHandle(m_job);
#endif
    }

    void started()
    {
#ifdef Q_OS_WIN
        m_job = ::CreateJobObjectW(nullptr, nullptr);
        const HANDLE child = ::OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE,
                                           static_cast<DWORD>(m_process.processId()));
        if (m_job && child)
            ::AssignProcessToJobObject(m_job, child);
        if (child)
            ::CloseHandle(child);
#endif
    }

    void end()
    {
#ifdef Q_OS_WIN
        if (m_job)
            ::TerminateJobObject(m_job, 1);
#else
        const qint64 pid = m_process.processId();
        if (pid > 0)
            ::kill(-static_cast<pid_t>(pid), SIGKILL);
#endif
        m_process.kill();
    }

private:
    QProcess &m_process;
#ifdef Q_OS_WIN
    HANDLE m_job = nullptr;
#endif
};

class ProcessRunner final : public CommandRunner
{
public:
    QCoro::Task<CommandOutput> run(QString program, QStringList arguments,
                                   std::optional<std::chrono::milliseconds> limit) override
    {
        CommandOutput out;
        // Declared before the process, whose signals may still use them while it is destroyed.
        Wakeup ended;
        bool failedToStart = false;
        auto process = std::make_unique<QProcess>();
        ProcessTree tree(*process);
        // Gone before the process, so no handler below runs while the process is destroyed.
        QObject handlers;
        process->setProgram(program);
        process->setArguments(arguments);

        // Output is taken as it arrives, so that a program printing without end costs no
        // more than the cap; past it the program is ended and the read counts as failed.
        const auto take = [&] {
            try {
                const auto drain = [&](QProcess::ProcessChannel channel, QByteArray &into) {
                    process->setReadChannel(channel);
                    const qint64 room = kCommandOutputCap - into.size();
                    if (room > 0)
                        into += process->read(room);
                    if (process->bytesAvailable() > 0 && !out.outputCut) {
                        out.outputCut = true;
                        tree.end();
                        ended.wake();
                    }
                };
                drain(QProcess::StandardOutput, out.standardOutput);
                drain(QProcess::StandardError, out.standardError);
            } catch (const std::bad_alloc &) {
                // Out of memory inside a signal of the process: end it as a failed read
                // instead of letting the exception unwind through the event loop.
                out.outputCut = true;
                tree.end();
                ended.wake();
            }
        };
        QObject::connect(process.get(), &QProcess::readyReadStandardOutput, &handlers, take);
        QObject::connect(process.get(), &QProcess::readyReadStandardError, &handlers, take);
        QObject::connect(process.get(), &QProcess::started, &handlers, [&tree] { tree.started(); });
        QObject::connect(process.get(), &QProcess::finished, &handlers, [&ended] { ended.wake(); });
        QObject::connect(process.get(), &QProcess::errorOccurred, &handlers,
                         [&](QProcess::ProcessError error) {
                             if (error == QProcess::FailedToStart) {
                                 failedToStart = true;
                                 ended.wake();
                             }
                         });
        process->start();
        // Nothing is ever written to a child; an open standard input can keep a program
        // (PowerShell among them) waiting for input that never comes.
        process->closeWriteChannel();

        const bool woken = co_await ended.wait(limit.value_or(std::chrono::milliseconds(-1)));
        if (failedToStart) {
            process->kill();
            co_return CommandOutput{};
        }
        if (process->state() != QProcess::NotRunning) {
            // Past its limit or its output cap: end it with everything it started. The
            // wait for the end is asynchronous so that the event loop keeps running.
            if (!woken)
                out.timedOut = true;
            tree.end();
            for (int waits = 0; waits < 3 && process->state() != QProcess::NotRunning; ++waits)
                co_await ended.wait(std::chrono::seconds(2));
        }
        out.started = true;
        take();
        out.exitCode = process->exitStatus() == QProcess::NormalExit && !out.timedOut && !out.outputCut
            ? process->exitCode()
            : -1;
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
