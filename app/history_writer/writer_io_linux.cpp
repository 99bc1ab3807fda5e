#include "writer_io.h"

#include <cerrno>
#include <csignal>

#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

namespace writer_io {

void prepareProcess()
{
    std::signal(SIGPIPE, SIG_IGN);
    ::setpriority(PRIO_PROCESS, 0, 10);
}

bool waitForInput(int timeoutMs)
{
    for (;;) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        const int ready = ::poll(&input, 1, timeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        // A failed poll is handed to the read, which then tells the end.
        return ready != 0;
    }
}

qsizetype readInput(char *buffer, qsizetype size)
{
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 ? 0 : qsizetype(n);
    }
}

bool writeOutput(const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

bool parentAlive(qint64 parent)
{
    // Once the program is gone the writer is handed to another parent.
    return ::getppid() == pid_t(parent);
}

} // namespace writer_io
