// Steps older than a week rolled up into rows of five minutes: each row against the steps
// it stands for, a month that crosses the week's line read from both tiers against the
// same month kept whole (as the page and the report read it), a file of the versions
// before, and a roll-up whose writer is killed half-way.
#include "../pages/pages_rig.h"
#include "process_control.h"
#include "simulated_history.h"

#include "core/history/history_reading.h"
#include "core/history/history_rollup.h"
#include "core/history/history_store.h"
#include "core/models/app_log.h"
#include "ui/history/history_charts.h"
#include "ui/history/history_page.h"
#include "ui/widgets/text_list.h"
#include "ui/history/history_report.h"
#include "ui/widgets/fonts.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

using history_rollup::windowMs;

constexpr qint64 dayMs = 86'400'000;
// The simulated clock: a month's data ends here.
const QDateTime now(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
// The week's line as the store draws it from that clock.
const qint64 lineMs = history_rollup::windowStart(now.toMSecsSinceEpoch() - history_rollup::rawDays * dayMs);

QString fileIn(const QTemporaryDir &dir)
{
    return QDir(dir.path()).filePath(QStringLiteral("history.db"));
}

// Runs the roll-up to its end in this process, a bounded number of batches; the batches run.
int compactAll(QSqlDatabase db, qint64 beforeMs)
{
    for (int batch = 1; batch <= 100000; ++batch) {
        const history_sql::CompactResult result = history_sql::compactSlice(db, beforeMs);
        if (!result.ok)
            return -1;
        if (!result.more)
            return batch;
    }
    return -1;
}

qint64 countOf(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    return query.exec(sql) && query.next() ? query.value(0).toLongLong() : -1;
}

// A copy of a closed history file.
bool copyHistory(const QString &from, const QString &to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

std::optional<double> nearestRank(std::vector<double> values, double q)
{
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const qint64 rank = std::clamp<qint64>(qint64(std::ceil(q * double(values.size()))), 1, qint64(values.size()));
    return values[size_t(rank - 1)];
}

// Within a relative `share`, or `floorMs`.
bool closeTo(std::optional<double> a, std::optional<double> b, double share, double floorMs)
{
    if (!a || !b)
        return a.has_value() == b.has_value();
    return std::abs(*a - *b) <= std::max(floorMs, share * std::abs(*b));
}

// The month up to `now` at a check every 15 s, in `split` with the steps before the week's
// line rolled up and in `whole` kept whole.
bool monthPair(const QTemporaryDir &split, const QTemporaryDir &whole)
{
    {
        simulated_history::Writer writer(fileIn(split));
        if (!writer.ok() || writer.write(now.addDays(-31), now, 15) <= 0)
            return false;
    }
    if (!copyHistory(fileIn(split), fileIn(whole)))
        return false;
    simulated_history::Writer writer(fileIn(split), QStringLiteral("compacting"));
    return compactAll(writer.db(), lineMs) > 0;
}

template<typename T>
T awaited(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

} // namespace

class HistoryRollupTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { registerFonts(); }

    // Each five-minute row against the steps it replaced, read before; whatever the pace
    // of the steps, every step before the line goes into exactly one row and every step
    // after it stays; a second run changes nothing.
    void rowsMatchTheirSteps_data()
    {
        QTest::addColumn<int>("everySec");
        QTest::newRow("every 5 s") << 5;
        QTest::newRow("every 2 s") << 2;
        QTest::newRow("every 10 min (one step a row or none)") << 600;
    }
    void rowsMatchTheirSteps()
    {
        QFETCH(int, everySec);
        QTemporaryDir dir;
        simulated_history::Writer writer(fileIn(dir));
        QVERIFY(writer.ok());
        const QDateTime from = QDateTime::fromMSecsSinceEpoch(lineMs, Qt::UTC).addDays(-2);
        const qint64 written = writer.write(from, now, everySec);
        QVERIFY(written > 0);
        QSqlDatabase db = writer.db();

        struct Expected
        {
            int steps = 0, probed = 0, lost = 0;
            std::vector<double> answers;
            int worst = 0, first = -1, last = -1;
            qint64 firstMs = 0, lastMs = 0;
        };
        std::map<qint64, Expected> expected;
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("SELECT at, state, probed, sample_us FROM steps WHERE at < %1 ORDER BY at")
                               .arg(lineMs)));
        while (query.next()) {
            const qint64 at = query.value(0).toLongLong();
            Expected &e = expected[at - at % windowMs];
            ++e.steps;
            e.worst = std::max(e.worst, query.value(1).toInt());
            e.first = e.first < 0 ? query.value(1).toInt() : e.first;
            e.firstMs = e.steps == 1 ? at : e.firstMs;
            e.last = query.value(1).toInt();
            e.lastMs = at;
            if (query.value(2).toInt() == 0)
                continue;
            ++e.probed;
            if (query.value(3).isNull())
                ++e.lost;
            else
                e.answers.push_back(query.value(3).toDouble() / 1000.0);
        }
        query.finish();
        const qint64 after = countOf(db, QStringLiteral("SELECT COUNT(*) FROM steps WHERE at >= %1").arg(lineMs));

        QVERIFY(compactAll(db, lineMs + windowMs / 2) > 0);
        QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM steps WHERE at < %1").arg(lineMs)), 0);
        QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM steps")), after);
        QCOMPARE(countOf(db, QStringLiteral("SELECT SUM(steps) FROM step_rollups")) + after, written);

        HistoryStore store(dir.path(), nullptr, [from] { return from; });
        const QList<StepRollup> rows = store.rollups(from.addDays(-1), now);
        QCOMPARE(qsizetype(rows.size()), qsizetype(expected.size()));
        for (const StepRollup &row : rows) {
            const qint64 start = row.at.toMSecsSinceEpoch();
            QVERIFY(expected.count(start));
            const Expected &e = expected[start];
            const QString where = row.at.toString(Qt::ISODate);
            QVERIFY2(row.steps == e.steps && row.probed == e.probed && row.lost == e.lost, qPrintable(where));
            QVERIFY2(int(row.worstState) == e.worst && int(row.firstState) == e.first && int(row.lastState) == e.last,
                     qPrintable(where));
            QVERIFY2(row.first.toMSecsSinceEpoch() == e.firstMs && row.last.toMSecsSinceEpoch() == e.lastMs,
                     qPrintable(where));
            QVERIFY2(row.medianMs == nearestRank(e.answers, 0.5) && row.p95Ms == nearestRank(e.answers, 0.95)
                         && row.minMs == nearestRank(e.answers, 0.0) && row.maxMs == nearestRank(e.answers, 1.0),
                     qPrintable(where));
        }

        const QByteArray rowsBefore = historyCsv(store.range(from.addDays(-1), now));
        QCOMPARE(compactAll(db, lineMs + windowMs / 2), 1);
        QCOMPARE(historyCsv(store.range(from.addDays(-1), now)), rowsBefore);
    }

    // Steps a clock gone wrong or a hand in the file left: states out of range count as
    // stopped, any non-zero "probed" as probed, a step before 1970 is left for the pruning;
    // rows whose figures do not hold together are read without harm.
    void oddRowsAreHandledSafely()
    {
        QTemporaryDir dir;
        simulated_history::Writer writer(fileIn(dir));
        QVERIFY(writer.ok());
        const qint64 start = lineMs - 3 * windowMs;
        QSqlQuery query(writer.db());
        const QStringList rows{QStringLiteral("(%1, 99, 1, 20000)").arg(start + 1000),
                               QStringLiteral("(%1, -4, 7, NULL)").arg(start + 2000),
                               QStringLiteral("(%1, 5, 0, 'slow')").arg(start + 3000),
                               QStringLiteral("(-86400000, 2, 1, 1000)")};
        for (const QString &row : rows)
            QVERIFY(query.exec(QStringLiteral("INSERT INTO steps VALUES%1").arg(row).replace(
                QStringLiteral(")"), QStringLiteral(", 10, 10, NULL, NULL, NULL, NULL)"))));
        // A row as no roll-up writes it: figures out of order, times past its five minutes,
        // changes that do not read.
        QVERIFY(query.exec(QStringLiteral("INSERT INTO step_rollups VALUES(%1, 400000, -5, 3, 9, 20, 50000, 10000, "
                                          "NULL, 2000, 42, 3, 2, '7:x,-1:2,99999999:4,10:5')")
                               .arg(start - 10 * windowMs)));
        QVERIFY(compactAll(writer.db(), lineMs) > 0);
        QCOMPARE(countOf(writer.db(), QStringLiteral("SELECT COUNT(*) FROM steps")), 1);

        HistoryStore store(dir.path(), nullptr, [] { return QDateTime::fromMSecsSinceEpoch(0, Qt::UTC); });
        const QList<StepRollup> read = store.rollups(QDateTime::fromMSecsSinceEpoch(0, Qt::UTC), now);
        QCOMPARE(read.size(), 2);
        const StepRollup &odd = read.at(0);
        QCOMPARE(odd.firstState, NetState::stopped);
        QCOMPARE(odd.changes.size(), 1);
        QCOMPARE(odd.changes.at(0).state, NetState::offline);
        const StepRollup &made = read.at(1);
        QCOMPARE(made.steps, 3);
        QCOMPARE(made.probed, 2);
        QCOMPARE(made.lost, 1);
        QCOMPARE(made.firstState, NetState::stopped);
        QCOMPARE(made.worstState, NetState::offline);
        QCOMPARE(made.changes.size(), 1);
        QCOMPARE(made.medianMs, std::optional<double>(20.0));
        // Read as the page reads them: losses within their checks, nothing below zero.
        HistoryData data = store.range(QDateTime::fromMSecsSinceEpoch(start - 20 * windowMs, Qt::UTC), now);
        data.from = QDateTime::fromMSecsSinceEpoch(start - 20 * windowMs, Qt::UTC);
        const HistorySummary summary = summarize(data);
        QVERIFY(summary.lossPct && *summary.lossPct >= 0 && *summary.lossPct <= 100);
        QVERIFY(summary.monitoredSec >= 0);
        QVERIFY(history_rollup::standInSamples(odd).empty());
    }

    // A month whose first three weeks are rolled up reads as the same month kept whole:
    // the same bands, uptime, outages and periods, the same checks and losses in every
    // bucket of the chart and in the worst hour, latencies close to the exact ones; through
    // the page's reader as through the whole-range functions, and in the report's CSV every
    // row that is not a check is the same.
    void monthAcrossTheLineHasNoSeam()
    {
        QTemporaryDir dir;
        QTemporaryDir wholeDir;
        const QDateTime from = now.addDays(-30);
        QVERIFY(monthPair(dir, wholeDir));
        // Clocks at the month's start: neither store prunes nor rolls up anything itself.
        HistoryStore split(dir.path(), nullptr, [from] { return from; });
        HistoryStore whole(wholeDir.path(), nullptr, [from] { return from; });
        const HistoryData a = split.range(from, now);
        const HistoryData b = whole.range(from, now);
        QVERIFY(!a.rollups.isEmpty() && !a.steps.isEmpty() && b.rollups.isEmpty());

        QCOMPARE(stateBands(a), stateBands(b));
        const HistorySummary sa = summarize(a);
        const HistorySummary sb = summarize(b);
        QCOMPARE(sa.monitoredSec, sb.monitoredSec);
        QCOMPARE(sa.uptimePct, sb.uptimePct);
        QCOMPARE(sa.outageCount, sb.outageCount);
        QVERIFY(sa.outageCount >= 10);
        QCOMPARE(sa.outageSec, sb.outageSec);
        QCOMPARE(sa.lossPct, sb.lossPct);
        QCOMPARE(sa.worstHour, sb.worstHour);
        QCOMPARE(sa.worstHourLossPct, sb.worstHourLossPct);
        QVERIFY2(closeTo(sa.medianMs, sb.medianMs, 0.03, 0.3),
                 qPrintable(QStringLiteral("%1 against %2").arg(sa.medianMs.value_or(-1)).arg(sb.medianMs.value_or(-1))));
        const auto periods = [](const HistoryData &data) {
            QStringList texts;
            for (const HistoryPeriod &period : historyPeriods(data))
                texts << QStringLiteral("%1 %2 %3").arg(period.start.toString(Qt::ISODate)).arg(period.durationSec).arg(period.finding);
            return texts;
        };
        QCOMPARE(periods(a), periods(b));

        const QList<LatencyBucket> ba = latencyBuckets(a, rangeBuckets(HistoryRange::month));
        const QList<LatencyBucket> bb = latencyBuckets(b, rangeBuckets(HistoryRange::month));
        QCOMPARE(ba.size(), bb.size());
        for (qsizetype i = 0; i < ba.size(); ++i) {
            const QString where = ba[i].start.toString(Qt::ISODate);
            QVERIFY2(ba[i].probed == bb[i].probed && ba[i].lost == bb[i].lost, qPrintable(where));
            QVERIFY2(closeTo(ba[i].medianMs, bb[i].medianMs, 0.03, 0.3), qPrintable(where));
            QVERIFY2(closeTo(ba[i].p95Ms, bb[i].p95Ms, 0.10, 3.0),
                     qPrintable(QStringLiteral("%1: %2 against %3").arg(where).arg(ba[i].p95Ms.value_or(-1)).arg(bb[i].p95Ms.value_or(-1))));
        }

        // The page's reader, in slices small enough that the rows take several.
        const std::optional<RangeReading> read = awaited(
            readRangeInSlices(QPointer<HistoryStore>(&split), from, now.addMSecs(-1), rangeBuckets(HistoryRange::month),
                              [] { return true; }, {}, 400));
        QVERIFY(read);
        QCOMPARE(read->steps.bands(), stateBands(a));
        HistorySummary sr = summarize(read->steps, read->rest);
        QCOMPARE(sr.uptimePct, sa.uptimePct);
        QCOMPARE(sr.lossPct, sa.lossPct);
        QCOMPARE(sr.medianMs, sa.medianMs);
        QCOMPARE(sr.outageSec, sa.outageSec);

        // The report's CSV: a row per five minutes before the line, the rest row for row.
        const QList<QByteArray> ca = historyCsv(a).split('\n');
        const QList<QByteArray> cb = historyCsv(b).split('\n');
        const auto notChecks = [](const QList<QByteArray> &lines) {
            QList<QByteArray> kept;
            for (const QByteArray &line : lines)
                if (!line.contains(",check,") && !line.contains(",checks,"))
                    kept << line;
            return kept;
        };
        QCOMPARE(notChecks(ca), notChecks(cb));
        // Saved as the page saves it, a slice at a time: the same CSV, and a PDF.
        QTemporaryDir out;
        const ReportFiles files{QDir(out.path()).filePath(QStringLiteral("month.pdf")),
                                QDir(out.path()).filePath(QStringLiteral("month.csv"))};
        QCOMPARE(awaited(saveHistoryReport(files, QPointer<HistoryStore>(&split), from, now.addMSecs(-1),
                                           HistoryRange::month, [] { return true; })),
                 QString());
        QFile saved(files.csv);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll().split('\n'), ca);
        QVERIFY(QFileInfo(files.pdf).size() > 0);
        if (const QString pictures = qEnvironmentVariable("PELINOR_PICTURES_DIR"); !pictures.isEmpty())
            QFile::copy(files.pdf, QDir(pictures).filePath(QStringLiteral("history-month-rolled-up.pdf")));
        const qsizetype rowLines = std::count_if(ca.cbegin(), ca.cend(), [](const QByteArray &l) { return l.contains(",checks,"); });
        QCOMPARE(rowLines, a.rollups.size());
        QVERIFY(ca.size() < cb.size() / 3);
    }

    // The History page over 30 days, from the month rolled up and from the month kept
    // whole: the same summary and periods word for word, the same timeline to the pixel,
    // the latency chart alike.
    void pageShowsTheSameMonth()
    {
        QTemporaryDir dir;
        QTemporaryDir wholeDir;
        QVERIFY(monthPair(dir, wholeDir));
        struct Shown
        {
            QString summary;
            QString periods;
            QImage timeline;
            QImage page;
        };
        const auto show = [](const QString &folder) {
            // The store opens on a clock at the month's start, so that it neither prunes
            // nor rolls anything up itself; the page then reads the month up to `now`.
            auto opened = std::make_shared<bool>(false);
            HistoryStore store(folder, nullptr, [opened] { return *opened ? now : now.addYears(-1); });
            *opened = true;
            pages_test::PagesRig rig;
            AppServices services = rig.services();
            services.history = &store;
            HistoryPage page(services);
            page.resize(1000, 1400);
            page.show();
            QTest::keyClick(page.rangeButton(HistoryRange::month), Qt::Key_Space);
            QElapsedTimer waited;
            waited.start();
            while ((page.isLoading() || page.range() != HistoryRange::month) && waited.elapsed() < 20000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            for (int pass = 0; pass < 10; ++pass) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                QCoreApplication::processEvents();
            }
            return Shown{page.summaryLabel()->text(), page.periodsList()->text(), page.timeline()->grab().toImage(),
                         page.grab().toImage()};
        };
        const Shown split = show(dir.path());
        const Shown whole = show(wholeDir.path());
        if (const QString pictures = qEnvironmentVariable("PELINOR_PICTURES_DIR"); !pictures.isEmpty()) {
            split.page.save(QDir(pictures).filePath(QStringLiteral("history-month-rolled-up.png")));
            whole.page.save(QDir(pictures).filePath(QStringLiteral("history-month-whole.png")));
        }
        QVERIFY(split.summary.contains(QStringLiteral("Outages: ")));
        QCOMPARE(split.summary, whole.summary);
        QCOMPARE(split.periods, whole.periods);
        QVERIFY(!split.timeline.isNull());
        QCOMPARE(split.timeline, whole.timeline);
    }

    // A file of the version before (3) or of the one with checkups (4) keeps every row,
    // gains the rows' table and is rolled up by the store; the retention prunes both tiers.
    void olderVersionsAreRolledUp_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("3") << 3;
        QTest::newRow("4 with checkups") << 4;
    }
    void olderVersionsAreRolledUp()
    {
        QFETCH(int, version);
        QTemporaryDir dir;
        // Within the 30 days kept by default.
        const QDateTime from = now.addDays(-25);
        qint64 written = 0;
        {
            simulated_history::Writer writer(fileIn(dir));
            QVERIFY(writer.ok());
            written = writer.write(from, now, 60);
            QSqlQuery query(writer.db());
            QVERIFY(query.exec(QStringLiteral("DROP TABLE step_rollups")));
            if (version == 3)
                QVERIFY(query.exec(QStringLiteral("DROP TABLE checkups")));
            else
                QVERIFY(query.exec(QStringLiteral("INSERT INTO checkups VALUES(%1, 'all well', '[]')")
                                       .arg(now.addDays(-2).toMSecsSinceEpoch())));
            QVERIFY(query.exec(QStringLiteral("PRAGMA user_version = %1").arg(version)));
        }
        AppLog log;
        HistoryStore store(dir.path(), &log, [] { return now; });
        QSignalSpy compacted(&store, &HistoryStore::compacted);
        QVERIFY(compacted.wait(20000));
        QVERIFY2(log.entries().isEmpty(), qPrintable(log.entries().value(0).message));
        simulated_history::Writer peek(fileIn(dir), QStringLiteral("peek"));
        QCOMPARE(countOf(peek.db(), QStringLiteral("PRAGMA user_version")), 5);
        QCOMPARE(countOf(peek.db(), QStringLiteral("SELECT COUNT(*) FROM steps WHERE at < %1").arg(lineMs)), 0);
        QCOMPARE(countOf(peek.db(), QStringLiteral("SELECT SUM(steps) FROM step_rollups"))
                     + countOf(peek.db(), QStringLiteral("SELECT COUNT(*) FROM steps")),
                 written);
        QCOMPARE(countOf(peek.db(), QStringLiteral("SELECT COUNT(*) FROM checkups")), version == 4 ? 1 : 0);
        // What the rows replaced goes back to the system, a little after every batch.
        QVERIFY(countOf(peek.db(), QStringLiteral("PRAGMA freelist_count")) < 64);

        store.setRetentionDays(10);
        QVERIFY(compacted.wait(20000));
        const qint64 kept = now.toMSecsSinceEpoch() - 10 * dayMs;
        QCOMPARE(countOf(peek.db(), QStringLiteral("SELECT COUNT(*) FROM step_rollups WHERE at < %1").arg(kept)), 0);
        QVERIFY(countOf(peek.db(), QStringLiteral("SELECT COUNT(*) FROM step_rollups")) > 0);
        QVERIFY(countOf(peek.db(), QStringLiteral("PRAGMA freelist_count")) < 64);
    }

    // The writer process rolls up; killed in the middle, it has lost nothing and counted
    // nothing twice, and the writer started after it finishes the job with the same rows
    // as a roll-up never interrupted.
    void killedRollUpResumes()
    {
        QTemporaryDir dir;
        QTemporaryDir calmDir;
        const QDateTime line = QDateTime::fromMSecsSinceEpoch(lineMs, Qt::UTC);
        qint64 written = 0;
        {
            simulated_history::Writer writer(fileIn(dir));
            QVERIFY(writer.ok());
            written = writer.write(line.addDays(-2), line.addSecs(3600), 2);
        }
        QVERIFY(copyHistory(fileIn(dir), fileIn(calmDir)));
        {
            simulated_history::Writer calm(fileIn(calmDir), QStringLiteral("calm"));
            QVERIFY(compactAll(calm.db(), lineMs) > 10);
        }
        const auto rowsOf = [](const QString &file) {
            simulated_history::Writer reader(file, QStringLiteral("rows"));
            QSqlQuery query(reader.db());
            QStringList rows;
            query.exec(QStringLiteral("SELECT * FROM step_rollups ORDER BY at"));
            while (query.next()) {
                QStringList values;
                for (int i = 0; i < 14; ++i)
                    values << query.value(i).toString();
                rows << values.join(QLatin1Char(' '));
            }
            return rows;
        };
        const QStringList uninterrupted = rowsOf(fileIn(calmDir));

        AppLog log;
        HistoryStore store(dir.path(), QStringLiteral(HISTORY_WRITER), &log, [] { return now; });
        QVERIFY(store.usesWriter());
        QTRY_VERIFY_WITH_TIMEOUT(store.writerProcessId() != 0, 5000);
        simulated_history::Writer peek(fileIn(dir), QStringLiteral("peek"));
        const auto counted = [&peek] {
            return countOf(peek.db(), QStringLiteral("SELECT COALESCE(SUM(steps), 0) FROM step_rollups"))
                   + countOf(peek.db(), QStringLiteral("SELECT COUNT(*) FROM steps"));
        };
        // Looked at as often as can be, so that it is caught early in its work.
        QElapsedTimer waited;
        waited.start();
        while (countOf(peek.db(), QStringLiteral("SELECT COUNT(*) FROM step_rollups")) == 0 && waited.elapsed() < 10000)
            QCoreApplication::processEvents();
        const qint64 killed = store.writerProcessId();
        QVERIFY(killed != 0);
        QVERIFY(process_control::act(killed, process_control::Act::kill));
        QCOMPARE(counted(), written);
        QVERIFY(countOf(peek.db(), QStringLiteral("SELECT COUNT(*) FROM steps WHERE at < %1").arg(lineMs)) > 0);

        QSignalSpy compacted(&store, &HistoryStore::compacted);
        QVERIFY(compacted.wait(30000));
        QVERIFY(store.writerProcessId() != killed);
        QCOMPARE(countOf(peek.db(), QStringLiteral("SELECT COUNT(*) FROM steps WHERE at < %1").arg(lineMs)), 0);
        QCOMPARE(counted(), written);
        QCOMPARE(rowsOf(fileIn(dir)), uninterrupted);
    }
};

QTEST_MAIN(HistoryRollupTest)
#include "history_rollup_test.moc"
