#include "process_idle.h"

#include <QFile>
#include <QTest>

#include <sys/syscall.h>

namespace testing_support {

namespace {

// The system call the process's main thread is blocked in, or -1 (running, gone, or
// not ours to look at).
long blockedIn(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/syscall").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    const long number = file.readAll().split(' ').value(0).trimmed().toLong(&ok);
    return ok ? number : -1;
}

bool waitsForEvents(qint64 pid)
{
    const long call = blockedIn(pid);
    return call == SYS_poll || call == SYS_ppoll || call == SYS_select || call == SYS_pselect6
           || call == SYS_epoll_wait || call == SYS_epoll_pwait;
}

} // namespace

bool waitForIdle(qint64 pid, std::chrono::milliseconds limit)
{
    int seen = 0;
    return QTest::qWaitFor(
        [&] {
            seen = waitsForEvents(pid) ? seen + 1 : 0;
            return seen >= 2;
        },
        int(limit.count()));
}

} // namespace testing_support
