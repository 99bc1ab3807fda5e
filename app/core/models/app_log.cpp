#include "core/models/app_log.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <poll.h>
#include <unistd.h>
#endif

namespace {
void writeToStdout(const QByteArray &line)
{
#ifdef Q_OS_UNIX
    // The console copy never holds up the program: a pipe nobody reads, a terminal on
    // hold, a closed or full output drop the line (or what is left of it) instead of
    // blocking the window. Each piece is written only when the output can take it at
    // once, and a pipe takes up to PIPE_BUF bytes whole, so a reader of a pipe sees the
    // usual short line whole and at once.
    qsizetype done = 0;
    while (done < line.size()) {
        pollfd output{STDOUT_FILENO, POLLOUT, 0};
        if (::poll(&output, 1, 0) != 1 || (output.revents & (POLLERR | POLLHUP | POLLNVAL))
            || !(output.revents & POLLOUT))
            return;
        const size_t piece = size_t(std::min<qsizetype>(line.size() - done, PIPE_BUF));
        const ssize_t written = ::write(STDOUT_FILENO, line.constData() + done, piece);
        if (written <= 0)
            return;
        done += written;
    }
#else
    // Written in one call and flushed, so a reader of a pipe sees each line whole and
    // at once, however much is logged in a burst.
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
#endif
}
} // namespace

AppLog::AppLog(QObject *parent)
    : QObject(parent)
    , m_console(writeToStdout)
    , m_clock([] { return QDateTime::currentDateTime(); })
{
}

void AppLog::add(const QString &message, LogLevel level)
{
    m_entries.prepend(LogEntry{m_clock(), level, message});
    if (m_entries.size() > maxEntries)
        m_entries.removeLast();

    // One console line per entry: line breaks inside a message would split it.
    QString flat = message;
    flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_console(QByteArray("[") + levelName(level).toUtf8() + "] " + flat.toUtf8() + '\n');

    Q_EMIT changed();
}

void AppLog::clear()
{
    m_entries.clear();
    Q_EMIT changed();
}

void AppLog::setConsoleWriter(std::function<void(const QByteArray &)> writer)
{
    m_console = std::move(writer);
}

void AppLog::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
}
