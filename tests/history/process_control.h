#pragma once

// Ending, pausing and resuming another process by its id, and telling whether it still
// runs: signals on Linux, their nearest Win32 equivalents on Windows.
#include <QByteArray>
#include <QFile>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <csignal>
#include <sys/types.h>
#endif

namespace process_control {

enum class Act { kill, stop, resume };

#ifdef Q_OS_WIN
// Ended from outside with the code of an abnormal end, so the parent sees a crash as it
// does after SIGKILL; stopped and resumed as a whole, every thread at once.
inline bool act(qint64 pid, Act what)
{
    using ProcessCall = LONG(WINAPI *)(HANDLE);
    HANDLE process = OpenProcess(PROCESS_TERMINATE | PROCESS_SUSPEND_RESUME, FALSE, DWORD(pid));
    if (!process)
        return false;
    bool done = false;
    if (what == Act::kill) {
        done = TerminateProcess(process, 0xC000013A) != 0;
    } else {
        const char *name = what == Act::stop ? "NtSuspendProcess" : "NtResumeProcess";
        const auto call = reinterpret_cast<ProcessCall>(
            reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), name)));
        done = call && call(process) == 0;
    }
    CloseHandle(process);
    return done;
}

inline bool alive(qint64 pid)
{
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid));
    if (!process)
        return false;
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}
#else
inline bool act(qint64 pid, Act what)
{
    const int signal = what == Act::kill ? SIGKILL : what == Act::stop ? SIGSTOP : SIGCONT;
    return ::kill(pid_t(pid), signal) == 0;
}

// A zombie nobody reaped yet has ended.
inline bool alive(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stat = file.readAll();
    const qsizetype name = stat.lastIndexOf(')');
    return name > 0 && stat.size() > name + 2 && stat.at(name + 2) != 'Z';
}
#endif

} // namespace process_control
