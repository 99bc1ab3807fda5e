#pragma once

// What the store's tests write and look for: a step with its window statistics, a row of
// every other kind, the log lines that contain a text, a file's bytes.
#include "core/history/history_records.h"
#include "core/history/history_sql.h"
#include "core/models/app_log.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>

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

// One row of every kind but steps, with texts that need quoting and values left out.
struct EveryKind
{
    StateChangeRecord lost;
    DiagnosisRecord diagnosis;
    SpeedRecord speed;
    QList<DnsTestRecord> dns;
};

inline EveryKind everyKind()
{
    return EveryKind{
        {t0.addSecs(5), NetState::normal, NetState::offline,
         QStringLiteral("Connection lost. Pausing checks to every 10s.")},
        {t0.addSecs(7), QStringLiteral("Router 192.168.1.1: 2.0 ms avg, 0% loss."),
         QStringLiteral("DNS 192.168.1.1 answered in 20 ms."),
         {QStringLiteral("first advice"), QStringLiteral("second, with 'quotes'")}, true},
        {t0.addSecs(8), 93.5, std::nullopt, 1234567, QStringLiteral("upload failed")},
        {{t0.addSecs(9), QStringLiteral("Cloudflare"), QStringLiteral("1.1.1.1"), 12.0, 0},
         {t0.addSecs(9), QStringLiteral("Current"), QStringLiteral("10.0.0.1"), std::nullopt, 5}},
    };
}

// A finished checkup with a finding of every status, texts that need quoting, and one
// finding without advice.
inline CheckupRecord sampleCheckup(const QDateTime &at)
{
    return CheckupRecord{
        at,
        QStringLiteral("Your Wi-Fi shares channel 6 with 9 strong networks; losses start there. Move the router to "
                       "channel 11 or use 5 GHz."),
        {{QStringLiteral("link"), CheckStatus::problem,
          QStringLiteral("Your Wi-Fi shares channel 6 with 9 strong networks; losses start there."),
          QStringLiteral("Move the router to channel 11 or use 5 GHz.")},
         {QStringLiteral("router"), CheckStatus::fine, QStringLiteral("The router answered 20 of 20 pings, median 2.1 ms."),
          QString()},
         {QStringLiteral("dns"), CheckStatus::worthALook,
          QStringLiteral("Your resolver \"home, 2nd floor\" answers 40 ms slower for names it has not cached."),
          QStringLiteral("Cloudflare answers in 12 ms; consider switching.")},
         {QStringLiteral("ipv6"), CheckStatus::couldNotCheck, QStringLiteral("The check did not finish within 6 s."),
          QString()}}};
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
    QStringList files = QDir(dir).entryList({QStringLiteral("history.db.bad-*")},
                                             QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    files.removeIf([](const QString &name) {
        return name.endsWith(QLatin1String("-wal")) || name.endsWith(QLatin1String("-shm"));
    });
    return files;
}

// A history with its tables and no row yet, as a store leaves it once it has made the
// file (a store makes none before its first row): for the tests of an existing file.
inline bool emptyHistory(const QString &dir)
{
    bool ok = false;
    QDir().mkpath(dir);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("empty-history"));
        db.setDatabaseName(QDir(dir).filePath(QStringLiteral("history.db")));
        ok = db.open() && history_sql::prepareSchema(db).type() == QSqlError::NoError;
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("empty-history"));
    return ok;
}

} // namespace store_rows
