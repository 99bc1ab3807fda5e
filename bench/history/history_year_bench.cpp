// A year of history at the default pace (a check every 5 s), written straight into a
// history file, then rolled up as the writer rolls it up (every step older than a week
// into one row per five minutes, a batch per transaction). Printed beside references
// measured in the same run:
//   - the year's file once rolled up, against the same year kept whole (every step, as
//     before) and against 30 days kept whole, and the 50 MB it must stay under;
//   - the time rolling the year up takes, and its longest batch (how long a message to
//     the writer may wait), against writing one day of steps;
//   - reading 30 days that cross the week's line (rows and steps) as the page reads them,
//     against reading 30 days of steps only.
// `--days N` writes fewer days (the rolled-up year is then N days).
#include "../../tests/history/simulated_history.h"

#include "core/history/history_rollup.h"
#include "core/history/history_sql.h"
#include "core/history/history_store.h"
#include "core/history/history_summary.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QDateTime now(QDate(2026, 12, 1), QTime(12, 0), Qt::UTC);

double megabytes(const QString &file)
{
    const qint64 bytes = QFileInfo(file).size() + QFileInfo(file + QStringLiteral("-wal")).size();
    return double(bytes) / 1e6;
}

QString fileIn(const QTemporaryDir &dir)
{
    return QDir(dir.path()).filePath(QStringLiteral("history.db"));
}

// Writes `days` days up to `now`; the steps, and the wall time of the busiest day.
qint64 writeDays(const QString &file, int days, double *msPerDay)
{
    QElapsedTimer clock;
    clock.start();
    simulated_history::Writer writer(file);
    if (!writer.ok())
        return -1;
    const qint64 steps = writer.write(now.addDays(-days), now, 5);
    *msPerDay = double(clock.elapsed()) / days;
    return steps;
}

// Reads [from, to) as the page and the report do, summed up; its wall time in ms.
double readMonth(const QString &dir, HistorySummary *summary)
{
    HistoryStore store(dir, nullptr, [] { return now.addYears(-2); });
    QElapsedTimer clock;
    clock.start();
    const HistoryData data = store.range(now.addDays(-30), now);
    *summary = summarize(data);
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int days = 365;
    const QStringList arguments = QCoreApplication::arguments();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--days")); at >= 0 && at + 1 < arguments.size())
        days = std::clamp(arguments.at(at + 1).toInt(), 8, 365);

    QTemporaryDir monthDir;
    QTemporaryDir yearDir;
    if (!monthDir.isValid() || !yearDir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    double msPerDay = 0;
    const qint64 monthSteps = writeDays(fileIn(monthDir), 30, &msPerDay);
    const qint64 yearSteps = writeDays(fileIn(yearDir), days, &msPerDay);
    if (monthSteps <= 0 || yearSteps <= 0) {
        std::fprintf(stderr, "the simulated history could not be written\n");
        return 1;
    }
    const double monthMb = megabytes(fileIn(monthDir));
    const double wholeMb = megabytes(fileIn(yearDir));

    // Rolled up as the writer does it: batch after batch, each its own transaction.
    const qint64 lineMs = now.toMSecsSinceEpoch() - qint64(history_rollup::rawDays) * 86'400'000;
    qint64 batches = 0;
    qint64 rolled = 0;
    qint64 rows = 0;
    double longestMs = 0;
    double longestCheckpointMs = 0;
    std::vector<double> batchTimes;
    constexpr int batchesPerCheckpoint = history_sql::commitsPerCheckpoint / history_sql::compactCommitWeight;
    qint64 freePages = -1;
    QElapsedTimer total;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("compact"));
        db.setDatabaseName(fileIn(yearDir));
        if (!db.open() || history_sql::prepareConnection(db).type() != QSqlError::NoError) {
            std::fprintf(stderr, "the year could not be opened\n");
            return 1;
        }
        total.start();
        int sinceCheckpoint = 0;
        for (;;) {
            QElapsedTimer one;
            one.start();
            const history_sql::CompactResult result = history_sql::compactSlice(db, lineMs);
            const double batchMs = double(one.nsecsElapsed()) / 1e6;
            longestMs = std::max(longestMs, batchMs);
            batchTimes.push_back(batchMs);
            // The writer writes the WAL back every few batches, as here.
            if (++sinceCheckpoint == batchesPerCheckpoint) {
                one.start();
                history_sql::checkpoint(db);
                longestCheckpointMs = std::max(longestCheckpointMs, double(one.nsecsElapsed()) / 1e6);
                sinceCheckpoint = 0;
            }
            ++batches;
            if (!result.ok) {
                std::fprintf(stderr, "rolling up failed: %s\n", qPrintable(result.error.text()));
                return 1;
            }
            rolled += result.steps;
            rows += result.rows;
            if (!result.more)
                break;
        }
        history_sql::checkpoint(db);
        QSqlQuery query(db);
        if (query.exec(QStringLiteral("PRAGMA freelist_count")) && query.next())
            freePages = query.value(0).toLongLong();
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("compact"));
    const double totalS = double(total.nsecsElapsed()) / 1e9;
    const double yearMb = megabytes(fileIn(yearDir));

    HistorySummary acrossLine;
    HistorySummary stepsOnly;
    const double acrossMs = readMonth(yearDir.path(), &acrossLine);
    const double stepsMs = readMonth(monthDir.path(), &stepsOnly);

    std::printf("History over a year, %d simulated days at a check every 5 s (%lld steps)\n", days,
                static_cast<long long>(yearSteps));
    std::printf("  rolled up (every step of the last 7 days, a row per 5 min before): %.1f MB, %lld rows + %lld steps, "
                "%lld pages left free\n",
                yearMb, static_cast<long long>(rows), static_cast<long long>(yearSteps - rolled),
                static_cast<long long>(freePages));
    std::printf("    reference, the same %d days kept whole: %.1f MB; 30 days kept whole (%lld steps): %.1f MB; "
                "limit 50 MB\n",
                days, wholeMb, static_cast<long long>(monthSteps), monthMb);
    std::sort(batchTimes.begin(), batchTimes.end());
    std::printf("  rolling it up: %.1f s in %lld batches (%lld steps); a batch: median %.1f ms, longest %.1f ms; "
                "writing the WAL back every %d batches: longest %.1f ms\n",
                totalS, static_cast<long long>(batches), static_cast<long long>(rolled),
                batchTimes[batchTimes.size() / 2], longestMs, batchesPerCheckpoint, longestCheckpointMs);
    std::printf("    reference, writing one day of steps: %.0f ms\n", msPerDay);
    std::printf("  reading 30 days across the line (23 days of rows, 7 of steps) and summing up: %.0f ms; "
                "uptime %.3f %%, loss %.3f %%, median %.2f ms\n",
                acrossMs, acrossLine.uptimePct.value_or(-1), acrossLine.lossPct.value_or(-1),
                acrossLine.medianMs.value_or(-1));
    std::printf("    reference, 30 days of steps only: %.0f ms; uptime %.3f %%, loss %.3f %%, median %.2f ms\n", stepsMs,
                stepsOnly.uptimePct.value_or(-1), stepsOnly.lossPct.value_or(-1), stepsOnly.medianMs.value_or(-1));
    return yearMb < 50.0 ? 0 : 2;
}
