#pragma once

// What the store's tests write and look for: a step with its window statistics, the log
// lines that contain a text, a file's bytes.
#include "core/history/history_records.h"
#include "core/models/app_log.h"

#include <QDir>
#include <QFile>

#include <optional>

namespace store_rows {

inline const QDateTime t0(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC);

// A step at `at`: answered with `sample`, or offline without one.
inline StepRecord stepAt(const QDateTime &at, std::optional<double> sample = 20.5)
{
    StepRecord step;
    step.at = at;
    step.state = sample ? NetState::normal : NetState::offline;
    step.sampleMs = sample;
    step.stats.sent = 10;
    step.stats.answered = sample ? 10 : 9;
    step.stats.medianMs = 21.25;
    step.stats.minMs = 19.0;
    step.stats.maxMs = 30.125;
    step.stats.jitterMs = 1.5;
    return step;
}

inline int logLines(const AppLog &log, const QString &text)
{
    int n = 0;
    for (const LogEntry &entry : log.entries())
        n += entry.message.contains(text) ? 1 : 0;
    return n;
}

// The clock of the stores: the tests' rows are recent, never pruned.
inline QDateTime testNow()
{
    return t0.addDays(2);
}

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The files kept aside, without their journals.
inline QStringList keptAside(const QString &dir)
{
    QStringList files = QDir(dir).entryList({QStringLiteral("history.db.bad-*")}, QDir::Files, QDir::Name);
    files.removeIf([](const QString &name) {
        return name.endsWith(QLatin1String("-wal")) || name.endsWith(QLatin1String("-shm"));
    });
    return files;
}

} // namespace store_rows
