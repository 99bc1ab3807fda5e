#pragma once

#include "core/models/log_level.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

// One line of the activity log.
struct LogEntry
{
    QDateTime time;
    LogLevel level = LogLevel::info;
    QString message;
};

// The program's running account of what it did and found: in memory only, newest
// first, at most 300 entries. Every entry is also echoed to standard output as
// "[{level}] {message}", one line each, flushed at once.
class AppLog : public QObject
{
    Q_OBJECT
public:
    static constexpr int maxEntries = 300;

    explicit AppLog(QObject *parent = nullptr);

    const QList<LogEntry> &entries() const { return m_entries; }

    void add(const QString &message, LogLevel level = LogLevel::info);
    void clear();

    // Where the echo goes; standard output unless a test takes it.
    void setConsoleWriter(std::function<void(const QByteArray &line)> writer);
    // Source of the entries' time stamps; the local clock unless a test sets one.
    void setClock(std::function<QDateTime()> clock);

Q_SIGNALS:
    void changed();

private:
    QList<LogEntry> m_entries;
    std::function<void(const QByteArray &)> m_console;
    std::function<QDateTime()> m_clock;
};
