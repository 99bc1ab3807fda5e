#include "core/models/app_log.h"

#include <cstdio>

namespace {
void writeToStdout(const QByteArray &line)
{
    // Written in one call and flushed, so a reader of a pipe sees each line whole and
    // at once, however much is logged in a burst.
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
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
