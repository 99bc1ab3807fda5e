// The history store against real SQLite files: what is written reads back after a
// restart, old rows are pruned, and a damaged, locked or full file costs at most the
// rows that could not be written, never the program.
#include "core/history/history_sql.h"
#include "core/history/history_store.h"
#include "core/models/app_log.h"
#include "sample_networks.h"
#include "store_rows.h"

#include "privileges.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifndef Q_OS_WIN
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#endif

using namespace store_rows;

namespace {

// A database made the way another program would make it.
bool makeDatabase(const QString &path, const QStringList &statements)
{
    // The inner block ends the lifetime of the handle and the query before removeDatabase() is
    // called; Qt warns that the connection is still in use if one of them is left.
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("maker"));
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery query(db);
        // The first statement that fails stops the rest from running, and the result stays false.
        for (const QString &statement : statements)
            ok = ok && query.exec(statement);
        // Releases the statement so that close() can let go of the file; the store under test
        // opens it next and must not meet a leftover lock.
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("maker"));
    return ok;
}

QVariant pragma(const QString &path, const QString &name)
{
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("PRAGMA %1").arg(name)) && query.next())
                value = query.value(0);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("peek"));
    return value;
}

} // namespace

// Most tests here write with one store, let its scope end as the program's end, and read with a
// second store on the same folder. The clock is passed in, so ages and retention do not depend on
// the day of the run. The one thing carried from test to test is m_ownMounts.
class HistoryStoreTest : public QObject
{
    Q_OBJECT
    // A mount namespace of this process, taken before Qt starts any thread; absent when
    // the process may not make one (not root).
    bool m_ownMounts = false;

private Q_SLOTS:
    void initTestCase()
    {
#ifndef Q_OS_WIN
        // The order matters: the remount is tried only once the process has a mount namespace of
        // its own, as it would otherwise change the system's mounts. Making the tree private keeps
        // the small disk mounted later from spreading back to the outside.
        if (testing_support::runningAsRoot() && ::unshare(CLONE_NEWNS) == 0
            && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0)
            m_ownMounts = true;
#endif
    }

    void everyKindReadsBackAfterRestart()
    {
        QTemporaryDir dir;
        // The middle step has no sample, so a missing latency has to come back as missing and not
        // as zero.
        const QList<StepRecord> steps{stepAt(t0), stepAt(t0.addSecs(5), std::nullopt), stepAt(t0.addSecs(10))};
        const EveryKind rows = everyKind();
        const auto &[lost, diagnosis, speed, dns] = rows;
        {
            // The end of this block is the restart: the store is destroyed with its file closed,
            // and what is read below comes from disk.
            AppLog log;
            HistoryStore store(dir.path(), &log, testNow);
            QVERIFY(store.isOpen());
            for (const StepRecord &step : steps)
                store.addStep(step);
            store.addStateChange(lost);
            store.beginOutage(t0.addSecs(5));
            store.addDiagnosis(diagnosis);
            store.addSpeed(speed);
            store.addDnsTest(dns);
            store.endOutage(t0.addSecs(65));
            // No endOutage() follows, so the file is left with an outage that has no end. The
            // unanswered step 30 seconds later is the last sign of life the next start can go by.
            store.beginOutage(t0.addSecs(100)); // open when the program ends
            store.addStep(stepAt(t0.addSecs(130), std::nullopt));
            QVERIFY(store.flush());
            QVERIFY(log.entries().isEmpty());
        }
        AppLog log;
        HistoryStore store(dir.path(), &log, testNow);
        const QDateTime from = t0.addDays(-1);
        const QDateTime to = t0.addDays(1);
        // Only the first three are compared; the fourth is the step at 130 seconds, written for
        // the sake of the open outage.
        QCOMPARE(store.steps(from, to).mid(0, 3), steps);
        QCOMPARE(store.stateChanges(from, to), QList<StateChangeRecord>{lost});
        QCOMPARE(store.diagnoses(from, to), QList<DiagnosisRecord>{diagnosis});
        QCOMPARE(store.speeds(from, to), QList<SpeedRecord>{speed});
        QCOMPARE(store.dnsTests(from, to), dns);
        // The outage left open lasted at least until the last step the program wrote.
        const QList<OutageRecord> outages = store.outages(from, to);
        QCOMPARE(outages.size(), 2);
        // From 5 to 65 seconds after t0, so 60 seconds.
        QCOMPARE(outages[0].durationSec(), 60);
        QCOMPARE(outages[1].end, std::optional<QDateTime>(t0.addSecs(130)));
        // A range is [from, to) and outages overlapping it count.
        QCOMPARE(store.steps(t0.addSecs(5), t0.addSecs(10)).size(), 1);
        // The first outage runs from 5 to 65 seconds and so covers the second asked for, though it
        // began long before it. The other one starts at 100 and is left out.
        QCOMPARE(store.outages(t0.addSecs(60), t0.addSecs(61)).size(), 1);

        // WAL mode is recorded in the database file itself, so a connection that sets nothing up
        // can tell whether the store turned it on.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
        db.setDatabaseName(store.file());
        QVERIFY(db.open());
        {
            QSqlQuery query(QStringLiteral("PRAGMA journal_mode"), db);
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toString(), QStringLiteral("wal"));
        }
        db.close();
        // Assigning an empty handle drops the last reference to the connection, which has to go
        // before removeDatabase(); here db lives in the test's own scope and not in a block.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("peek"));
    }

    // A file of an earlier version keeps its rows and gains the tables it lacks: its tests
    // read back without latency, new ones with theirs, each latency with its own test.
    // Such files were written with our id and without it, at version 1, or at version 2
    // with either the traces or the speed_under_load table.
    void olderFileKeepsItsRowsAndGainsTables_data()
    {
        // Each row is a starting file: with or without the id, its version number, and the tables
        // it has besides the two that each file gets.
        QTest::addColumn<bool>("withId");
        QTest::addColumn<int>("version");
        QTest::addColumn<QStringList>("extra");
        const QString traces = QStringLiteral(
            "CREATE TABLE traces(at INTEGER NOT NULL, target TEXT NOT NULL, port INTEGER NOT NULL, "
            "reached INTEGER NOT NULL, verdict TEXT NOT NULL, hops TEXT NOT NULL)");
        const QString underLoad = QStringLiteral(
            "CREATE TABLE speed_under_load(speed_row INTEGER NOT NULL, at INTEGER NOT NULL, "
            "idle_ms REAL, idle_jitter_ms REAL, down_ms REAL, down_p90_ms REAL, down_added_ms REAL, down_rtt_ms REAL, "
            "up_ms REAL, up_p90_ms REAL, up_added_ms REAL, up_rtt_ms REAL, grade TEXT NOT NULL, rpm INTEGER)");
        QTest::newRow("1, with our id") << true << 1 << QStringList();
        QTest::newRow("1, from before the id") << false << 1 << QStringList();
        QTest::newRow("2 with traces, with our id") << true << 2 << QStringList{traces};
        QTest::newRow("2 with traces, from before the id") << false << 2 << QStringList{traces};
        QTest::newRow("2 with latency, with our id") << true << 2 << QStringList{underLoad};
        QTest::newRow("2 with latency, from before the id") << false << 2 << QStringList{underLoad};
        // Has both later tables and lacks the checkups, so the upgrade has to add what is missing
        // and leave alone what exists.
        QTest::newRow("3, before checkups") << true << 3 << QStringList{traces, underLoad};
    }
    void olderFileKeepsItsRowsAndGainsTables()
    {
        QFETCH(bool, withId);
        QFETCH(int, version);
        QFETCH(QStringList, extra);
        QTemporaryDir dir;
        {
            // Built with plain SQL, because a file made by the store would already have today's
            // tables.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
            db.setDatabaseName(QDir(dir.path()).filePath(QStringLiteral("history.db")));
            QVERIFY(db.open());
            QSqlQuery query(db);
            // Two of the first schema's tables, as it wrote them.
            QVERIFY(query.exec(QStringLiteral(
                "CREATE TABLE steps(at INTEGER PRIMARY KEY, state INTEGER NOT NULL, probed INTEGER NOT NULL, "
                "sample_us INTEGER, sent INTEGER NOT NULL, answered INTEGER NOT NULL, median_us INTEGER, "
                "min_us INTEGER, max_us INTEGER, jitter_us INTEGER)")));
            QVERIFY(query.exec(QStringLiteral("CREATE TABLE speed_tests(at INTEGER NOT NULL, down_mbps REAL, "
                                              "up_mbps REAL, bytes_used INTEGER NOT NULL, error TEXT NOT NULL)")));
            for (const QString &statement : extra)
                QVERIFY(query.exec(statement));
            // The one row the old file holds, written as raw values; it must come back as the
            // record named old below.
            QVERIFY(query.exec(QStringLiteral("INSERT INTO speed_tests VALUES(%1, 90.5, 18.25, 25000000, '')")
                                   .arg(t0.toMSecsSinceEpoch())));
            QVERIFY(query.exec(QStringLiteral("PRAGMA user_version = %1").arg(version)));
            // Without this the id stays 0, SQLite's default, and the store has nothing but the
            // tables to recognise the file by.
            if (withId)
                QVERIFY(query.exec(QStringLiteral("PRAGMA application_id = %1").arg(history_sql::applicationId)));
            query.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("old"));

        // Of the three tests in the file, only this middle one carries a latency. A latency joined
        // to the wrong test would show up on one of its neighbours.
        SpeedRecord graded{t0.addSecs(60), 40.0, 10.0, 6000000, QString()};
        graded.latency = SpeedLatencyRecord{0.5, 0.1, 210.5, 225.0, 210.0, 182.0, 14.0, 56.5, 13.5, std::nullopt,
                                            QStringLiteral("D"), 285};
        const SpeedRecord unmeasured{t0.addSecs(120), 41.0, std::nullopt, 3000000, QStringLiteral("upload: HTTP 503")};
        const CheckupRecord checkup = sampleCheckup(t0.addSecs(180));
        {
            AppLog log;
            HistoryStore store(dir.path(), &log, testNow);
            QVERIFY(store.isOpen());
            store.addSpeed(graded);
            store.addSpeed(unmeasured);
            store.addCheckup(checkup);
            QVERIFY(store.flush());
            // Upgrading a file is ordinary work and leaves no line in the log.
            QVERIFY(log.entries().isEmpty());
        }
        AppLog log;
        HistoryStore store(dir.path(), &log, testNow);
        const QList<SpeedRecord> speeds = store.speeds(t0.addDays(-1), t0.addDays(1));
        const SpeedRecord old{t0, 90.5, 18.25, 25000000, QString()};
        // Oldest first: the old row at t0, then those at 60 and 120 seconds. The old one must
        // compare equal with no latency at all.
        QCOMPARE(speeds, (QList<SpeedRecord>{old, graded, unmeasured}));
        QCOMPARE(store.checkups(t0.addDays(-1), t0.addDays(1)), QList<CheckupRecord>{checkup});

        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
        db.setDatabaseName(store.file());
        QVERIFY(db.open());
        {
            QSqlQuery query(QStringLiteral("PRAGMA user_version"), db);
            QVERIFY(query.next());
            // Every starting version ends at the same number, so the next start has no upgrade
            // left to do.
            QCOMPARE(query.value(0).toInt(), 5);
            QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND "
                                              "name IN ('traces', 'speed_under_load', 'checkups', 'step_rollups')")));
            QVERIFY(query.next());
            // Counts the four names, whether a table was there from the start or was added now, so
            // the same 4 holds for each row of data.
            QCOMPARE(query.value(0).toInt(), 4);
        }
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("peek"));
    }

    // Traces read back whole; a file written before traces were kept gains their table
    // on opening and keeps its rows; a trace whose hops were damaged reads back without them.
    void tracesAndFilesFromBefore()
    {
        QTemporaryDir dir;
        const DiagnosisRecord diagnosis = everyKind().diagnosis;
        {
            HistoryStore store(dir.path(), nullptr, testNow);
            store.addDiagnosis(diagnosis);
            QVERIFY(store.flush());
        }
        // The file as the earlier schema left it: no traces table, version 1.
        const auto peek = [&dir](const QStringList &statements) {
            // Holds one answer for each statement, in order, with an empty string for a statement
            // that returns no row. Each call opens and closes its own connection, so none stays
            // open while a store has the file.
            QStringList answers;
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
                db.setDatabaseName(dir.filePath(QStringLiteral("history.db")));
                if (db.open()) {
                    for (const QString &statement : statements) {
                        QSqlQuery query(statement, db);
                        answers << (query.next() ? query.value(0).toString() : QString());
                    }
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("peek"));
            return answers;
        };
        // Takes the file back to its earlier state and leaves the diagnosis in it, as the row that
        // the upgrade must not lose.
        peek({QStringLiteral("DROP TABLE traces"), QStringLiteral("PRAGMA user_version = 1")});
        // Shows that the step back took hold; without it, finding version 5 further down would
        // prove nothing.
        QCOMPARE(peek({QStringLiteral("PRAGMA user_version")}), QStringList{QStringLiteral("1")});

        TraceRecord record;
        record.trace = samples::lossyPath(3);
        // A hop that did not answer: no address and no times. Both have to read back as absent.
        record.trace.hops[1].address.reset();
        record.trace.hops[1].timesMs = {};
        // Times are kept in whole microseconds, so 1.234 ms is stored as 1234 and 0.5 ms as 500,
        // and both come back exactly. A finer value would not compare equal.
        record.trace.hops[4].timesMs = {1.234, 0.5};
        record.trace.probesSent = 0; // what a trace cost is not kept
        record.trace.bytesSent = record.trace.bytesReceived = 0;
        // The table has a single time column, so the record and the trace inside it need the same
        // moment to compare equal after reading.
        record.at = record.trace.at = t0.addSecs(30);
        record.verdict = QStringLiteral("The losses start in your provider's network (hop 3).");
        {
            AppLog log;
            HistoryStore store(dir.path(), &log, testNow);
            QVERIFY(store.isOpen());
            QVERIFY2(log.entries().isEmpty(), qPrintable(log.entries().value(0).message));
            QCOMPARE(store.diagnoses(t0.addDays(-1), t0.addDays(1)), QList<DiagnosisRecord>{diagnosis});
            store.addTrace(record);
            QVERIFY(store.flush());
        }
        QCOMPARE(peek({QStringLiteral("PRAGMA user_version")}), QStringList{QStringLiteral("5")});
        {
            HistoryStore store(dir.path(), nullptr, testNow);
            QCOMPARE(store.traces(t0.addDays(-1), t0.addDays(1)), QList<TraceRecord>{record});
            // The same trace has to come through the reader for a whole range as through the one
            // for traces alone.
            QCOMPARE(store.range(t0.addDays(-1), t0.addDays(1)).traces, QList<TraceRecord>{record});
        }
        // Only the hops are spoilt. The row must still be returned, with its verdict, rather than
        // be dropped or make the file count as damaged.
        peek({QStringLiteral("UPDATE traces SET hops = '{not json'")});
        HistoryStore store(dir.path(), nullptr, testNow);
        const QList<TraceRecord> damaged = store.traces(t0.addDays(-1), t0.addDays(1));
        QCOMPARE(damaged.size(), 1);
        QVERIFY(damaged.first().trace.hops.isEmpty());
        QCOMPARE(damaged.first().verdict, record.verdict);
    }

    // A file made before networks were kept: it opens as it is, gains the table, and
    // keeps what it held.
    void fileWithoutNetworksGainsThem()
    {
        QTemporaryDir dir;
        QString file;
        {
            HistoryStore store(dir.path(), nullptr, testNow);
            store.addStep(stepAt(t0));
            QVERIFY(store.flush());
            file = store.file();
        }
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
            db.setDatabaseName(file);
            QVERIFY(db.open());
            QSqlQuery drop(db);
            // The version number is left as it was, so it cannot tell the store that this table is
            // missing: the store has to create it even in a file that claims to be current.
            QVERIFY(drop.exec(QStringLiteral("DROP TABLE networks")));
            drop.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("older"));
        AppLog log;
        HistoryStore store(dir.path(), &log, testNow);
        QVERIFY(store.isOpen());
        QCOMPARE(store.steps(t0.addDays(-1), t0.addDays(1)).size(), 1);
        // The new table starts empty; the step above shows that the rows already in the file were
        // kept.
        QCOMPARE(store.networks(t0.addDays(-1), t0.addDays(1)), QList<NetworkRecord>());
        const NetworkRecord home{t0.addSecs(1), QStringLiteral("Home-5G"), QStringLiteral("wifi")};
        store.addNetwork(home);
        QVERIFY(store.flush());
        QCOMPARE(store.networks(t0.addDays(-1), t0.addDays(1)), QList<NetworkRecord>{home});
        QVERIFY(log.entries().isEmpty());
    }

    void queuedRowsCommitAtNextTurn()
    {
        QTemporaryDir dir;
        HistoryStore store(dir.path(), nullptr, testNow);
        // A second store on the same file sees committed rows and nothing of the first one's
        // queue, which makes it a witness of when the commit happens.
        HistoryStore reader(dir.path(), nullptr, testNow);
        store.addStep(stepAt(t0));
        store.addStep(stepAt(t0.addSecs(5)));
        // No event loop has run since the steps were added, so nothing is committed yet.
        // QTRY_COMPARE on the next line runs the loop while it waits, and that is the turn in
        // which the queue is written.
        QCOMPARE(reader.steps(t0, t0.addDays(1)).size(), 0);
        QTRY_COMPARE(reader.steps(t0, t0.addDays(1)).size(), 2);
    }

    // The store writes the WAL back itself, a few commits at a time: a month of steps
    // leaves the WAL small, and every step is in the database file, not only in the WAL.
    void walIsWrittenBackAsStepsArrive()
    {
        QTemporaryDir dir;
        const QString file = QDir(dir.path()).filePath(QStringLiteral("history.db"));
        QVERIFY(emptyHistory(dir.path()));
        HistoryStore store(dir.path(), nullptr, testNow);
        QSignalSpy pruned(&store, &HistoryStore::pruned);
        // The store prunes once after it opens. Waiting for that keeps its work out of the size
        // taken next, which is the baseline for the growth.
        QVERIFY(pruned.wait(5000));
        const qint64 emptySize = QFileInfo(file).size();
        // 3000 steps 5 seconds apart span 15000 seconds, a little over four hours, so the one-day
        // range at the end covers them.
        for (int i = 0; i < 3000; ++i) {
            // Every 50th step has no sample, which makes 60 of them; the others go from 20 to 26
            // ms.
            store.addStep(stepAt(t0.addSecs(5 * i), i % 50 ? std::optional<double>(20.0 + i % 7) : std::nullopt));
            QVERIFY(store.flush());
            // flush() commits but does not run the event loop, so work that the store has put off
            // until a later turn gets its chance here, as it would in the running program.
            QCoreApplication::processEvents();
        }
        // One commit per step adds a page or two to the WAL; SQLite's own checkpoint
        // would let it reach 4 MB, none at all 3000 commits' worth.
        QVERIFY2(QFileInfo(file + QStringLiteral("-wal")).size() < 512 * 1024,
                 qPrintable(QString::number(QFileInfo(file + QStringLiteral("-wal")).size())));
        // 64 KB is about 22 bytes for each of the 3000 steps. A main file that grew by less would
        // mean that the rows are still waiting in the WAL.
        QVERIFY(QFileInfo(file).size() > emptySize + 64 * 1024);
        QCOMPARE(store.steps(t0, t0.addDays(1)).size(), 3000);
    }

    // The kept column counts steps alone. At 30 days the ones aged 1, 2 and 10 days stay, which
    // makes 3; at 365 the one aged 40 stays too, which makes 4.
    void pruneKeepsRetention_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("kept");
        QTest::addColumn<int>("effective");
        // Steps are 1, 2, 10, 40 and 400 days old.
        QTest::newRow("default 30") << 30 << 3 << 30;
        QTest::newRow("1 day") << 1 << 1 << 1;
        QTest::newRow("0 is held to 1") << 0 << 1 << 1;
        QTest::newRow("1000 is held to 365") << 1000 << 4 << 365;
    }
    void pruneKeepsRetention()
    {
        QFETCH(int, days);
        QFETCH(int, kept);
        QFETCH(int, effective);
        QTemporaryDir dir;
        // The clock stands 500 days after t0 and both stores get the same one, so the ages are
        // exact however long the test runs.
        const QDateTime now = t0.addDays(500);
        {
            HistoryStore store(dir.path(), nullptr, [now] { return now; });
            // Enough old rows that pruning takes several slices.
            for (int i = 0; i < 1000; ++i)
                store.addStep(stepAt(now.addDays(-400).addSecs(i)));
            // The extra 5 seconds make each step slightly younger than its whole number of days,
            // so the one-day-old step lies inside a retention of 1 day.
            for (int age : {1, 2, 10, 40})
                store.addStep(stepAt(now.addDays(-age).addSecs(5)));
            store.addStateChange({now.addDays(-400), NetState::normal, NetState::offline, QStringLiteral("old")});
            store.beginOutage(now.addDays(-400));
            store.endOutage(now.addDays(-400).addSecs(30));
            store.addSpeed({now.addDays(-400), 10.0, 5.0, 100, QString()});
            store.addCheckup(sampleCheckup(now.addDays(-400)));
            // Exactly one day old, without the extra seconds. With a retention of 1 day it sits
            // right on the limit and is still expected to be kept.
            store.addCheckup(sampleCheckup(now.addDays(-1)));
            QVERIFY(store.flush());
        }
        HistoryStore store(dir.path(), nullptr, [now] { return now; });
        // The spy is connected before the retention changes, so the signal cannot be missed. It
        // comes after the last slice, when the counts below are final.
        QSignalSpy pruned(&store, &HistoryStore::pruned);
        store.setRetentionDays(days);
        // The limit applies when the value is set, before any pruning: 0 reads back as 1 and 1000
        // as 365.
        QCOMPARE(store.retentionDays(), effective);
        QVERIFY(pruned.wait(5000));
        const QDateTime all = now.addDays(-1000);
        // Steps older than a week may be rolled up meanwhile: they count as kept.
        qsizetype rolledUp = 0;
        // One rollup row stands for several steps, so its own count is added and not the number of
        // rows. Without this the 10 and 40 day old steps could seem lost.
        for (const StepRollup &row : store.rollups(all, now))
            rolledUp += row.steps;
        QCOMPARE(store.steps(all, now).size() + rolledUp, kept);
        // The effective retention is 365 at most, so this is 0 in each of the rows here: the
        // 400-day-old rows of the other kinds must be gone, not just the steps.
        const int oldOnes = effective >= 400 ? 1 : 0;
        QCOMPARE(store.stateChanges(all, now).size(), oldOnes);
        QCOMPARE(store.outages(all, now).size(), oldOnes);
        QCOMPARE(store.speeds(all, now).size(), oldOnes);
        QCOMPARE(store.checkups(all, now).size(), 1 + oldOnes);
    }

    void clearEmptiesEverything()
    {
        QTemporaryDir dir;
        HistoryStore store(dir.path(), nullptr, testNow);
        store.addStep(stepAt(t0));
        store.beginOutage(t0);
        store.addSpeed({t0, 1.0, 1.0, 1, QString()});
        store.addCheckup(sampleCheckup(t0));
        QVERIFY(store.flush());
        // Added after the flush, so clear() meets rows in the file and one in the queue. If it
        // emptied the tables alone, this step would be written later and reappear in a cleared
        // history.
        store.addStep(stepAt(t0.addSecs(5))); // still queued
        QVERIFY(store.clear());
        QCOMPARE(store.steps(t0.addDays(-1), t0.addDays(1)).size(), 0);
        QCOMPARE(store.outages(t0.addDays(-1), t0.addDays(1)).size(), 0);
        QCOMPARE(store.speeds(t0.addDays(-1), t0.addDays(1)).size(), 0);
        QCOMPARE(store.checkups(t0.addDays(-1), t0.addDays(1)).size(), 0);
        store.addStep(stepAt(t0));
        // There is no flush before this read, so a store's own reads count what it has just
        // queued, unlike those of a second store. It also shows that the store goes on working
        // after a clear, with a step at a time it held before.
        QCOMPARE(store.steps(t0.addDays(-1), t0.addDays(1)).size(), 1);
    }

    void damagedFileIsKeptAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("damageAfterHeader");
        QTest::newRow("not a database") << QByteArray("settings?\n{\"adaptive\": true}\n").repeated(300) << false;
        // The content is filled in during the test, since the damaged bytes are known only after a
        // real history has been written and spoilt.
        QTest::newRow("damaged table pages") << QByteArray() << true;
    }
    void damagedFileIsKeptAside()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, damageAfterHeader);
        QTemporaryDir dir;
        const QString file = QDir(dir.path()).filePath(QStringLiteral("history.db"));
        if (damageAfterHeader) {
            {
                HistoryStore store(dir.path(), nullptr, testNow);
                // 2000 steps spread the table over many pages, so that there is plenty behind the
                // first one to damage.
                for (int i = 0; i < 2000; ++i)
                    store.addStep(stepAt(t0.addSecs(5 * i)));
                QVERIFY(store.flush());
            }
            // With pages left in a WAL, SQLite could read good copies from there and the damage
            // would not show. The store must therefore have written it back on closing.
            QVERIFY(!QFile::exists(file + QStringLiteral("-wal")) || QFileInfo(file + QStringLiteral("-wal")).size() == 0);
            // Everything after the first page (the schema) becomes noise.
            QFile damaged(file);
            // ReadWrite keeps what the file holds; opening it with WriteOnly alone would empty it.
            QVERIFY(damaged.open(QIODevice::ReadWrite));
            const qint64 size = damaged.size();
            // The first 4096 bytes stay intact, so the header and the schema still read as a
            // proper history and opening it succeeds. The damage is met only when a table is
            // touched.
            damaged.seek(4096);
            damaged.write(QByteArray(int(size - 4096), '\x5a'));
            damaged.close();
            // Taken after the damage: the file set aside must hold exactly these bytes, with no
            // attempt at a repair.
            content = readAll(file);
        } else {
            QFile damaged(file);
            QVERIFY(damaged.open(QIODevice::WriteOnly));
            damaged.write(content);
        }

        AppLog log;
        HistoryStore store(dir.path(), &log, testNow);
        QVERIFY(store.isOpen());
        // A damage inside the tables shows at the first write; the step is then written
        // into the new file.
        store.addStep(stepAt(t0.addDays(2)));
        QVERIFY(store.flush());
        // The range starts a day after t0 and leaves out the old steps, which lie within the first
        // three hours. The count is then the new step alone in either case.
        QCOMPARE(store.steps(t0.addDays(1), t0.addDays(3)).size(), 1);
        const QStringList aside = keptAside(dir.path());
        QCOMPARE(aside.size(), 1);
        QCOMPARE(readAll(QDir(dir.path()).filePath(aside.first())), content);
        // The log names the file it was moved to, so the name is taken from the folder and looked
        // for in the message.
        QCOMPARE(logLines(log, QStringLiteral("History file kept aside as %1 (it is damaged)").arg(aside.first())), 1);
    }

    void lockedFileIsKeptAside_data()
    {
        // The lock is met at different moments: in the first row it is held before the store opens
        // the file, in the second it is taken from a store that already has the file open.
        QTest::addColumn<bool>("lockedBeforeOpen");
        QTest::newRow("locked before the start") << true;
        QTest::newRow("locked while running") << false;
    }
    void lockedFileIsKeptAside()
    {
        QFETCH(bool, lockedBeforeOpen);
        QTemporaryDir dir;
        {
            HistoryStore first(dir.path(), nullptr, testNow);
            first.addStep(stepAt(t0));
            QVERIFY(first.flush());
        }
        const QString file = QDir(dir.path()).filePath(QStringLiteral("history.db"));
        // Another program holding the write lock of the file.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(file);
        QVERIFY(other.open());
        // The transaction is left open on purpose and belongs to the connection, not to the query,
        // so the lock outlasts this lambda until the ROLLBACK further down. The inserted row is
        // never committed.
        auto holdLock = [&other] {
            QSqlQuery query(other);
            return query.exec(QStringLiteral("BEGIN EXCLUSIVE"))
                   && query.exec(QStringLiteral("INSERT INTO steps(at, state, probed, sent, answered) "
                                                "VALUES(1, 2, 1, 0, 0)"));
        };
        AppLog log;
        // Held by pointer so that it can be made after the lock is taken, and be destroyed in the
        // middle of the test where the file has to be opened again.
        std::unique_ptr<HistoryStore> store;
        if (lockedBeforeOpen)
            QVERIFY(holdLock());
        store = std::make_unique<HistoryStore>(dir.path(), &log, testNow);
        if (!lockedBeforeOpen)
            QVERIFY(holdLock());
        store->addStep(stepAt(t0.addSecs(5)));
#ifdef Q_OS_WIN
        // Windows moves no file that another program holds open: the history stops for
        // this run and says so, and the file stays as it was.
        store->flush();
        QVERIFY(!store->isOpen());
        QCOMPARE(keptAside(dir.path()).size(), 0);
        QCOMPARE(logLines(log, QStringLiteral("could not be set aside (it is locked by another program).")), 1);
        {
            QSqlQuery query(other);
            QVERIFY(query.exec(QStringLiteral("ROLLBACK")));
        }
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        store.reset();
        // One row: the step written before the lock. The step added under the lock was never
        // stored, and the rolled back insert left nothing.
        HistoryStore reopened(dir.path(), nullptr, testNow);
        QCOMPARE(reopened.steps(t0.addDays(-1), t0.addDays(1)).size(), 1);
        return;
#endif
        // Elsewhere a file can be renamed while another program has it open. The store moves it
        // away, starts a new one and writes the waiting step there, so the flush succeeds.
        QVERIFY(store->flush());
        QVERIFY(store->isOpen());
        QCOMPARE(keptAside(dir.path()).size(), 1);
        QCOMPARE(logLines(log, QStringLiteral("(it is locked by another program); a new history was started.")), 1);
        // This is the step at 5 seconds, in the new file. The one at t0 went away with the file
        // that was set aside, so a count of 2 would mean that the old file was still in use.
        QCOMPARE(store->steps(t0.addDays(-1), t0.addDays(1)).size(), 1);
        {
            // Ends the other program's transaction only now, after the checks, so that the lock
            // held throughout. The block makes the query go before its connection is removed.
            QSqlQuery query(other);
            QVERIFY(query.exec(QStringLiteral("ROLLBACK")));
        }
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
    }

    void fullDiskDropsOnlyWhatDidNotFit()
    {
#ifdef Q_OS_WIN
        QSKIP("a small disk of its own needs a Linux mount namespace");
#else
        if (!m_ownMounts)
            QSKIP("needs root for a small tmpfs of its own");
        QTemporaryDir dir;
        // 256 KB is enough for an empty history and is filled up within a few dozen writes. The
        // mount hides the temporary folder behind a disk of its own, so filling it touches nothing
        // else.
        QVERIFY(::mount("tmpfs", dir.path().toLocal8Bit().constData(), "tmpfs", 0, "size=256k") == 0);
        // Declared after the folder and before the store, so at the end the store closes first,
        // then the disk is unmounted, and the folder is deleted last. MNT_DETACH lets the unmount
        // work even if a failed check leaves something open.
        const auto unmount = qScopeGuard([&dir] { ::umount2(dir.path().toLocal8Bit().constData(), MNT_DETACH); });
        const QString data = QDir(dir.path()).filePath(QStringLiteral("data"));
        // The tables are made while there is still room, so that the full disk is met by the rows
        // and not by the creation of the file.
        QVERIFY(emptyHistory(data));
        AppLog log;
        auto store = std::make_unique<HistoryStore>(data, &log, testNow);
        QVERIFY(store->isOpen());
        // The rest of the disk is taken by something else.
        QFile filler(QDir(dir.path()).filePath(QStringLiteral("filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        // Fills the disk in blocks of 4096 bytes until a write or its flush fails; the flush is
        // needed because a write may go no further than the buffer.
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();

        int written = 0;
        bool failed = false;
        // A few steps may still fit into space the store's files already hold, so the number is
        // counted and not assumed. The limit of 5000 ends the loop if no write ever fails.
        for (int i = 0; i < 5000 && !failed; ++i) {
            store->addStep(stepAt(t0.addSecs(5 * i)));
            failed = !store->flush();
            written += failed ? 0 : 1;
        }
        QVERIFY(failed);
        // Three more failures on top of the first. The check below wants one log line for all
        // four, so a full disk does not fill the log at each step.
        for (int i = 0; i < 3; ++i) {
            store->addStep(stepAt(t0.addDays(1).addSecs(i)));
            QVERIFY(!store->flush());
        }
        QCOMPARE(logLines(log, QStringLiteral("History could not be written")), 1);
        // A full disk is not damage: the file must stay in its place, or the rows already stored
        // would vanish from the history.
        QVERIFY(keptAside(data).isEmpty());

        QVERIFY(filler.remove());
        store->addStep(stepAt(t0.addDays(2)));
        // The same store recovers without a restart as soon as there is room, and says so once.
        QVERIFY(store->flush());
        QCOMPARE(logLines(log, QStringLiteral("History is written again.")), 1);
        store.reset();
        HistoryStore reopened(data, nullptr, testNow);
        // The steps that fitted plus the one written after the space was freed. The four that
        // failed are dropped and not tried again: if 40 had fitted, the file would hold 41.
        QCOMPARE(reopened.steps(t0.addDays(-1), t0.addDays(3)).size(), written + 1);
#endif
    }

    // What stands in the history's place and is not ours is renamed as it is, never
    // opened for writing nor followed, and a new history starts beside it.
    void foreignFileIsSetAsideUntouched_data()
    {
        // The kind chooses how the file is prepared; why is the reason the log line has to give,
        // word for word.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("why");
        const QString foreign = QStringLiteral("it belongs to another program");
        QTest::newRow("another program's database") << QStringLiteral("foreign") << foreign;
        QTest::newRow("one with its own application id") << QStringLiteral("foreign id") << foreign;
        QTest::newRow("our tables and one of its own") << QStringLiteral("our tables and more") << foreign;
        QTest::newRow("ours from a newer version") << QStringLiteral("newer") << QStringLiteral("it was written by a newer version");
#ifndef Q_OS_WIN
        QTest::newRow("a link to our own file elsewhere") << QStringLiteral("link") << QStringLiteral("it is a link");
        QTest::newRow("a FIFO") << QStringLiteral("fifo") << QStringLiteral("it is not a regular file");
#endif
    }
    void foreignFileIsSetAsideUntouched()
    {
        QFETCH(QString, kind);
        QFETCH(QString, why);
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        const QString file = QDir(dir.path()).filePath(QStringLiteral("history.db"));
        const QString target = QDir(elsewhere.path()).filePath(QStringLiteral("history.db"));
        const QString table = QStringLiteral("CREATE TABLE moz_places(id INTEGER PRIMARY KEY, url TEXT)");
        const QString row = QStringLiteral("INSERT INTO moz_places VALUES(1, 'x')");
        if (kind == QLatin1String("foreign")) {
            // The version is set to 1, a number that the history's own early files used too, so
            // the version alone must not make this file pass as ours.
            QVERIFY(makeDatabase(file, {table, row, QStringLiteral("PRAGMA user_version = 1")}));
        } else if (kind == QLatin1String("foreign id")) {
            QVERIFY(makeDatabase(file, {table, row, QStringLiteral("PRAGMA application_id = 1095983420")}));
        } else if (kind == QLatin1String("our tables and more") || kind == QLatin1String("newer")) {
            {
                // These two kinds start as a genuine history, written by the store and then
                // changed, so that they differ from an accepted file in just the point being
                // tested.
                HistoryStore ours(dir.path(), nullptr, testNow);
                ours.addStep(stepAt(t0));
                QVERIFY(ours.flush());
            }
            // Version 9 is above the 5 that the store writes. In the other case the id is cleared,
            // so the tables have to decide, and holding ours is not enough when there is a foreign
            // one among them.
            QVERIFY(makeDatabase(file, kind == QLatin1String("newer")
                                           ? QStringList{QStringLiteral("PRAGMA user_version = 9")}
                                           : QStringList{QStringLiteral("PRAGMA application_id = 0"), table, row}));
        } else if (kind == QLatin1String("link")) {
            {
                // The link leads to a history that would be accepted if it stood here itself, so
                // being a link is the only ground for setting it aside.
                HistoryStore ours(elsewhere.path(), nullptr, testNow);
                ours.addStep(stepAt(t0));
                QVERIFY(ours.flush());
            }
            QVERIFY(QFile::link(target, file));
        } else {
#ifndef Q_OS_WIN
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
#endif
        }
        // Reading a FIFO that nobody writes to would hang the test, so its type is compared below
        // in place of its bytes.
        const bool fifo = kind == QLatin1String("fifo");
        const QByteArray before = fifo ? QByteArray() : readAll(file);
        // A store that followed the link would leave traces beside the target, such as a WAL file
        // or a renamed database; this list is compared again at the end.
        const QStringList elsewhereBefore = QDir(elsewhere.path()).entryList(QDir::Files);

        AppLog log;
        HistoryStore store(dir.path(), &log, testNow);
        QVERIFY(store.isOpen());
        store.addStep(stepAt(t0.addDays(2)));
        QVERIFY(store.flush());
        // The new step alone. The step at t0 that some kinds hold is inside the range too, so a
        // count of 2 would mean that rows were taken over from the file set aside.
        QCOMPARE(store.steps(t0.addDays(-1), t0.addDays(3)).size(), 1);

        const QStringList aside = keptAside(dir.path());
        QCOMPARE(aside.size(), 1);
        const QString kept = QDir(dir.path()).filePath(aside.first());
        QCOMPARE(logLines(log, QStringLiteral("History file kept aside as %1 (%2); a new history was started.")
                                   .arg(aside.first(), why)),
                 1);
        // Setting the file aside and starting a new one are told in a single line, with no further
        // complaint around it.
        QCOMPARE(log.entries().size(), 1);
        QVERIFY(!QFileInfo(file).isSymLink());
        if (kind == QLatin1String("link")) {
            // The link itself was renamed and still points to the same place; the file it leads to
            // was neither moved nor copied.
            QCOMPARE(QFileInfo(kept).symLinkTarget(), target);
            QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files), elsewhereBefore);
        }
        if (fifo) {
#ifndef Q_OS_WIN
            struct stat st{};
            QCOMPARE(::lstat(QFile::encodeName(kept).constData(), &st), 0);
            QVERIFY(S_ISFIFO(st.st_mode));
#endif
        } else {
            // For the link this reads through to its target, so it also shows that the history
            // elsewhere still has the same bytes.
            QCOMPARE(readAll(kept), before);
        }
    }

    // A checkup row changed by hand (or by a newer version) reads back within the limits
    // of what the program keeps, and never costs the rows beside it.
    void checkupFromAChangedFileReadsWithinBounds_data()
    {
        QTest::addColumn<QString>("findings");
        QTest::addColumn<QList<CheckupFindingRecord>>("expected");
        const QString longText(5000, u'x');
        // Builds a JSON array of 40 good findings numbered n0 to n39, of which the first 16 must
        // come back in order.
        QString many = QStringLiteral("[");
        for (int i = 0; i < 40; ++i)
            many += QStringLiteral("%1{\"check\":\"dns\",\"status\":\"fine\",\"finding\":\"n%2\",\"advice\":\"\"}")
                        .arg(i ? QStringLiteral(",") : QString())
                        .arg(i);
        many += u']';
        QList<CheckupFindingRecord> first16;
        for (int i = 0; i < 16; ++i)
            first16.append({QStringLiteral("dns"), CheckStatus::fine, QStringLiteral("n%1").arg(i), QString()});
        QTest::newRow("not JSON") << QStringLiteral("{not json") << QList<CheckupFindingRecord>();
        QTest::newRow("not an array") << QStringLiteral("{\"check\":\"link\"}") << QList<CheckupFindingRecord>();
        // The number 1 is no object and the second entry has no check, so both are skipped. The
        // third keeps its unfamiliar check name, its unknown status becomes couldNotCheck, and the
        // advice it lacks reads as empty.
        QTest::newRow("entries without a check are skipped, an unknown status could not check")
            << QStringLiteral("[1, {\"status\":\"fine\"}, {\"check\":\"wifi6e\",\"status\":\"superb\","
                              "\"finding\":\"New check.\"}]")
            << QList<CheckupFindingRecord>{{QStringLiteral("wifi6e"), CheckStatus::couldNotCheck,
                                            QStringLiteral("New check."), QString()}};
        // The ellipsis counts towards the limit: 31 characters and the mark make 32 for the check,
        // 999 and the mark make 1000 for the finding. The line break in the advice becomes a
        // blank.
        QTest::newRow("long texts are cut")
            << QStringLiteral("[{\"check\":\"%1\",\"status\":\"problem\",\"finding\":\"%1\",\"advice\":\"a\\nb\"}]")
                   .arg(longText)
            << QList<CheckupFindingRecord>{{QString(31, u'x') + QChar(0x2026), CheckStatus::problem,
                                            QString(999, u'x') + QChar(0x2026), QStringLiteral("a b")}};
        QTest::newRow("at most 16 findings") << many << first16;
    }
    void checkupFromAChangedFileReadsWithinBounds()
    {
        QFETCH(QString, findings);
        QFETCH(QList<CheckupFindingRecord>, expected);
        QTemporaryDir dir;
        {
            HistoryStore store(dir.path(), nullptr, testNow);
            store.addCheckup(sampleCheckup(t0));
            store.addStep(stepAt(t0));
            QVERIFY(store.flush());
        }
        // The text goes into the statement between single quotes without escaping, so a new data
        // row must not contain a single quote.
        QVERIFY(makeDatabase(QDir(dir.path()).filePath(QStringLiteral("history.db")),
                             {QStringLiteral("UPDATE checkups SET findings = '%1'").arg(findings)}));
        HistoryStore store(dir.path(), nullptr, testNow);
        const QList<CheckupRecord> read = store.checkups(t0.addDays(-1), t0.addDays(1));
        QCOMPARE(read.size(), 1);
        // The summary has a column of its own and must survive whatever the findings hold; the
        // step read at the end stands for the rows beside it.
        QCOMPARE(read.first().summary, sampleCheckup(t0).summary);
        QCOMPARE(read.first().findings, expected);
        QCOMPARE(store.steps(t0.addDays(-1), t0.addDays(1)).size(), 1);
    }

    // Rows of every other kind changed by hand: their texts read back within the limits
    // of what the program keeps (cut, one line each), their lists no longer than it makes.
    void rowsFromAChangedFileReadWithinBounds()
    {
        QTemporaryDir dir;
        const auto &[lost, diagnosis, speed, dns] = everyKind();
        {
            HistoryStore store(dir.path(), nullptr, testNow);
            store.addStateChange(lost);
            store.addDiagnosis(diagnosis);
            SpeedLatencyRecord latency;
            latency.grade = QStringLiteral("A");
            // The sample speed test is copied with a latency added, because the grade is kept in a
            // table of its own and the UPDATE below needs a row there to change.
            store.addSpeed({speed.at, speed.downMbps, speed.upMbps, speed.bytesUsed, speed.error, latency});
            store.addDnsTest(dns);
            store.addNetwork({t0, QStringLiteral("Home"), QStringLiteral("wifi")});
            store.addTrace({t0, {t0, QStringLiteral("1.1.1.1"), 443, {}, true}, QStringLiteral("fine")});
            QVERIFY(store.flush());
        }
        // 300000 characters with a line break and a control character in them (a hop's name
        // has a thousand).
        const QString huge = QStringLiteral("('a' || char(10) || char(1) || replace(hex(zeroblob(150000)), '0', 'x'))");
        // Builds an SQL expression that yields a JSON array of 100 hops. Each address is 500 zero
        // bytes as hex with every 0 turned into x, which gives 1000 characters, without putting
        // that text into the statement itself.
        QString hops = QStringLiteral("'['");
        for (int i = 1; i <= 100; ++i)
            hops += QStringLiteral(" || '%1{\"hop\":%2,\"address\":\"' || %3 || '\",\"sent\":1,\"times_us\":[1]}'")
                        .arg(i > 1 ? QStringLiteral(",") : QString())
                        .arg(i)
                        .arg(QStringLiteral("replace(hex(zeroblob(500)), '0', 'x')"));
        hops += QStringLiteral(" || ']'");
        // One line and 40 more make 41 recommendations, of which 16 are expected back.
        QString advice = QStringLiteral("'x'");
        for (int i = 0; i < 40; ++i)
            advice += QStringLiteral(" || char(10) || 'more'");
        QVERIFY(makeDatabase(
            QDir(dir.path()).filePath(QStringLiteral("history.db")),
            {QStringLiteral("UPDATE state_changes SET reason = %1").arg(huge),
             QStringLiteral("UPDATE diagnoses SET router = %1, dns = %1, recommendations = %2").arg(huge, advice),
             QStringLiteral("UPDATE speed_tests SET error = %1").arg(huge),
             QStringLiteral("UPDATE speed_under_load SET grade = %1").arg(huge),
             QStringLiteral("UPDATE dns_tests SET label = %1, server = %1").arg(huge),
             QStringLiteral("UPDATE networks SET name = %1, type = %1").arg(huge),
             QStringLiteral("UPDATE traces SET target = %1, verdict = %1, hops = %2").arg(huge, hops)}));
        HistoryStore store(dir.path(), nullptr, testNow);
        const HistoryData read = store.rangeWithoutSteps(t0.addDays(-1), t0.addDays(1));
        QCOMPARE(read.changes.size(), 1);
        QCOMPARE(read.diagnoses.size(), 1);
        QCOMPARE(read.speeds.size(), 1);
        // Makes sure that both optionals are set, as the list of texts below dereferences them.
        QVERIFY(read.speeds[0].latency && read.speeds[0].latency->grade);
        QCOMPARE(read.dnsTests.size(), 2);
        QCOMPARE(read.networks.size(), 1);
        QCOMPARE(read.traces.size(), 1);
        QCOMPARE(read.diagnoses[0].recommendations.size(), 16);
        QCOMPARE(read.traces[0].trace.hops.size(), 64);
        // Gathers one text from each changed column so that the same check runs on them all.
        // hops[63] is the last hop kept, so the limit on a text is seen to hold up to the end of
        // the list.
        QStringList texts{read.changes[0].reason,  read.diagnoses[0].router,
                          read.diagnoses[0].dns,        read.speeds[0].error,
                          *read.speeds[0].latency->grade, read.networks[0].name,
                          read.networks[0].type,        read.traces[0].trace.target,
                          read.traces[0].verdict,       read.traces[0].trace.hops[63].address.value_or(QString())};
        for (const DnsTestRecord &result : read.dnsTests)
            texts << result.label << result.server;
        for (const QString &text : texts) {
            QVERIFY2(text.size() <= 1000 && text.endsWith(QChar(0x2026)), qPrintable(text.left(80)));
            // The line break and the control character each become a blank, so 'a', both of them
            // and the x's read as "a  xx". The hop's address has no such start and begins with the
            // x's.
            QVERIFY(text.startsWith(QStringLiteral("a  xx")) || text.startsWith(QStringLiteral("xx")));
        }
    }

    // A history written before files were given the id is ours by its schema: adopted
    // with every row, and given the id.
    void historyWithoutTheIdIsAdopted()
    {
        QTemporaryDir dir;
        const QString file = QDir(dir.path()).filePath(QStringLiteral("history.db"));
        {
            HistoryStore store(dir.path(), nullptr, testNow);
            store.addStep(stepAt(t0));
            QVERIFY(store.flush());
        }
        // 0 is what SQLite reports for a file that was given no id, so this turns the file back
        // into one from before the id.
        QVERIFY(makeDatabase(file, {QStringLiteral("PRAGMA application_id = 0")}));
        QCOMPARE(pragma(file, QStringLiteral("application_id")).toInt(), 0);
        AppLog log;
        HistoryStore store(dir.path(), &log, testNow);
        QCOMPARE(store.steps(t0.addDays(-1), t0.addDays(1)).size(), 1);
        // Adopting the file is silent: it stays in its place, and the log has no line about it.
        QVERIFY(keptAside(dir.path()).isEmpty());
        QVERIFY(log.entries().isEmpty());
        // Read from the file while the store still has it open, so the id is written on opening
        // and not put off until the store closes.
        QCOMPARE(pragma(file, QStringLiteral("application_id")).toInt(), history_sql::applicationId);
    }

    void unusableFolderKeepsNothingAndSaysSo()
    {
        QTemporaryDir dir;
        // A file where the folder should be.
        const QString blocked = QDir(dir.path()).filePath(QStringLiteral("blocked"));
        // With a plain file under this name the folder can neither be used nor be created, and
        // that holds even for a process running as root, unlike missing permissions.
        QFile file(blocked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        AppLog log;
        HistoryStore store(blocked, &log, testNow);
        QVERIFY(!store.isOpen());
        store.addStep(stepAt(t0));
        // True although nothing is stored: with no history open the step is dropped when it is
        // added, so nothing is waiting that could fail to be written.
        QVERIFY(store.flush());
        QVERIFY(store.steps(t0.addDays(-1), t0.addDays(1)).isEmpty());
        // One line in all, from opening; the add, the flush and the read that follow do not repeat
        // it.
        QCOMPARE(logLines(log, QStringLiteral("History is not kept:")), 1);
    }
};

QTEST_GUILESS_MAIN(HistoryStoreTest)
#include "history_store_test.moc"
