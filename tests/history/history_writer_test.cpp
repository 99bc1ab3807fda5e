// The history store with its writer process, against real SQLite files and the real
// pelinor-history-writer: what is written reads back once acknowledged and after a
// restart; pruning and clearing go through the writer; a writer killed or stopped mid-run
// loses nothing and never holds the event loop; a damaged file found by the writer is
// kept aside; and hostile bytes on the writer's stdin end it cleanly with the file intact.
#include "core/history/history_store.h"
#include "core/history/history_wire.h"
#include "core/models/app_log.h"
#include "process_control.h"
#include "store_rows.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <functional>
#include <memory>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace {

using namespace store_rows;

const QString writerProgram = QStringLiteral(HISTORY_WRITER);

QString logText(const AppLog &log)
{
    QStringList lines;
    for (const LogEntry &entry : log.entries())
        lines.append(entry.message);
    return lines.join(QLatin1Char('\n'));
}

std::unique_ptr<HistoryStore> withWriter(const QString &dir, AppLog *log,
                                         std::function<QDateTime()> clock = testNow)
{
    return std::make_unique<HistoryStore>(dir, writerProgram, log, std::move(clock));
}

using process_control::Act;
using process_control::alive;

QByteArray frame(const history_wire::Message &message)
{
    return history_wire::encode(message);
}

QByteArray rawFrame(const QByteArray &payload)
{
    QByteArray length(4, Qt::Uninitialized);
    qToBigEndian(quint32(payload.size()), length.data());
    return length + payload;
}

// A payload written field by field, for frames the store would never make.
template <typename... Fields>
QByteArray payload(Fields... fields)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    (out << ... << fields);
    return bytes;
}

history_wire::Message hello()
{
    history_wire::Message message;
    message.kind = history_wire::Kind::hello;
    message.session = 7;
    return message;
}

history_wire::Message oneChange(quint64 sequence, qint64 atMs)
{
    history_wire::Message message;
    message.kind = history_wire::Kind::batch;
    message.sequence = sequence;
    message.items.push_back({history_sql::Statement::stateChange, {atMs, 2, 5, QStringLiteral("lost")}});
    return message;
}

history_wire::Message oneStep(quint64 sequence, qint64 atMs)
{
    history_wire::Message message;
    message.kind = history_wire::Kind::batch;
    message.sequence = sequence;
    message.items.push_back({history_sql::Statement::step,
                             {atMs, 2, 1, qint64(20000), 10, 10, QVariant(QMetaType::fromType<qint64>()),
                              QVariant(QMetaType::fromType<qint64>()), QVariant(QMetaType::fromType<qint64>()),
                              QVariant(QMetaType::fromType<qint64>())}});
    return message;
}

int countRows(const QString &file, const QString &table)
{
    int rows = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("count"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery check(db);
            if (check.exec(QStringLiteral("PRAGMA integrity_check")) && check.next()
                && check.value(0).toString() == QLatin1String("ok")) {
                QSqlQuery query(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table), db);
                if (query.next())
                    rows = query.value(0).toInt();
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("count"));
    return rows;
}

} // namespace

class HistoryWriterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY2(QFileInfo(writerProgram).isExecutable(), qPrintable(writerProgram)); }

    // Only an executable file named by its full path is run; anything else leaves the
    // writing in this process.
    void writerIsRunOnlyFromAFullPath_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("used");
        QTest::newRow("the writer") << writerProgram << true;
        QTest::newRow("none") << QString() << false;
        QTest::newRow("missing") << QStringLiteral("/nonexistent/pelinor-history-writer") << false;
        QTest::newRow("a bare name, as PATH would find it") << QStringLiteral("pelinor-history-writer") << false;
        QTest::newRow("relative to the working folder") << QStringLiteral("./pelinor-history-writer") << false;
        QTest::newRow("a folder") << QFileInfo(writerProgram).absolutePath() << false;
        QTest::newRow("not executable") << QFileInfo(QStringLiteral(__FILE__)).absoluteFilePath() << false;
    }
    void writerIsRunOnlyFromAFullPath()
    {
        QFETCH(QString, program);
        QFETCH(bool, used);
        QTemporaryDir dir;
        AppLog log;
        HistoryStore store(dir.path(), program, &log, testNow);
        QCOMPARE(store.usesWriter(), used);
        store.addStep(stepAt(t0));
        QVERIFY(store.flush());
        QTRY_COMPARE(store.unacknowledged(), 0);
        QCOMPARE(store.steps(t0, t0.addDays(1)).size(), 1);
        QVERIFY2(log.entries().isEmpty(), qPrintable(logText(log)));
    }

    void writesReadBackAndSurviveRestart()
    {
        QTemporaryDir dir;
        const EveryKind rows = everyKind();
        const auto &[lost, diagnosis, speed, dns] = rows;
        const QDateTime from = t0.addDays(-1);
        const QDateTime to = t0.addDays(1);
        QList<StepRecord> steps;
        QVERIFY(emptyHistory(dir.path()));
        {
            AppLog log;
            auto store = withWriter(dir.path(), &log);
            QVERIFY(store->usesWriter());
            QTRY_VERIFY(store->writerProcessId() != 0);
            for (int i = 0; i < 3; ++i) {
                steps.append(stepAt(t0.addSecs(5 * i), i == 1 ? std::nullopt : std::optional<double>(20.0 + i)));
                store->addStep(steps.last());
            }
            store->addStateChange(lost);
            store->beginOutage(t0.addSecs(5));
            store->addDiagnosis(diagnosis);
            store->addSpeed(speed);
            store->addDnsTest(dns);
            store->endOutage(t0.addSecs(65));
            QVERIFY(store->flush());
            // Read back once the writer said it committed.
            QTRY_COMPARE(store->unacknowledged(), 0);
            QCOMPARE(store->steps(from, to), steps);
            QCOMPARE(store->stateChanges(from, to), QList<StateChangeRecord>{lost});
            QCOMPARE(store->diagnoses(from, to), QList<DiagnosisRecord>{diagnosis});
            QCOMPARE(store->speeds(from, to), QList<SpeedRecord>{speed});
            QCOMPARE(store->dnsTests(from, to), dns);
            QCOMPARE(store->outages(from, to).size(), 1);

            // What the end of the program finds unacknowledged is still written.
            store->beginOutage(t0.addSecs(100));
            for (int i = 0; i < 300; ++i) {
                steps.append(stepAt(t0.addSecs(100 + 5 * i), std::nullopt));
                store->addStep(steps.last());
                QVERIFY(store->flush());
            }
            const qint64 pid = store->writerProcessId();
            store.reset();
            QVERIFY(!alive(pid));
            QVERIFY2(log.entries().isEmpty(), qPrintable(logText(log)));
        }
        AppLog log;
        auto store = withWriter(dir.path(), &log);
        QCOMPARE(store->steps(from, to), steps);
        QCOMPARE(store->stateChanges(from, to).size(), 1);
        // The outage the program left open lasted until its last step.
        const QList<OutageRecord> outages = store->outages(from, to);
        QCOMPARE(outages.size(), 2);
        QCOMPARE(outages[1].end, std::optional<QDateTime>(steps.last().at));
    }

    // A checkup goes through the writer's own statement and reads back, before and after
    // a restart; what no checkup of ours holds (texts of any length, a flood of findings,
    // control characters, a status out of range) is kept within bounds, and the rows
    // around it in the same batch are kept too.
    void checkupsGoThroughTheWriterWithinBounds_data()
    {
        QTest::addColumn<CheckupRecord>("sent");
        QTest::addColumn<CheckupRecord>("kept");
        const CheckupRecord sample = sampleCheckup(t0.addSecs(3));
        QTest::newRow("as it came") << sample << sample;

        CheckupRecord huge = sample;
        // An emoji across the cut: never half of it.
        huge.summary = QString(998, u's') + QStringLiteral("\U0001F600") + QString(100000, u's');
        huge.findings[0].finding = QString(300000, u'f');
        huge.findings[0].advice = QString(300000, u'a');
        CheckupRecord cut = sample;
        cut.summary = QString(998, u's') + QChar(0x2026);
        cut.findings[0].finding = QString(999, u'f') + QChar(0x2026);
        cut.findings[0].advice = QString(999, u'a') + QChar(0x2026);
        QTest::newRow("texts of any length are cut") << huge << cut;

        CheckupRecord flood = sample;
        for (int i = 0; i < 5000; ++i)
            flood.findings.append(sample.findings.at(i % sample.findings.size()));
        CheckupRecord first16 = flood;
        first16.findings.resize(16);
        QTest::newRow("a flood of findings keeps the first 16") << flood << first16;

        CheckupRecord odd = sample;
        odd.summary = QStringLiteral("one\ntwo\r\tthree\x01");
        odd.findings[1].status = CheckStatus(42);
        odd.findings[2].check = QStringLiteral("dns'); DROP TABLE steps; --");
        CheckupRecord oddKept = odd;
        oddKept.summary = QStringLiteral("one two  three ");
        oddKept.findings[1].status = CheckStatus::couldNotCheck;
        QTest::newRow("control characters, a bad status, SQL in a name") << odd << oddKept;
    }
    void checkupsGoThroughTheWriterWithinBounds()
    {
        QFETCH(CheckupRecord, sent);
        QFETCH(CheckupRecord, kept);
        QTemporaryDir dir;
        QVERIFY(emptyHistory(dir.path()));
        const QDateTime from = t0.addDays(-1);
        const QDateTime to = t0.addDays(1);
        AppLog log;
        {
            auto store = withWriter(dir.path(), &log);
            QTRY_VERIFY(store->writerProcessId() != 0);
            store->addStep(stepAt(t0));
            store->addCheckup(sent);
            store->addStep(stepAt(t0.addSecs(5)));
            QVERIFY(store->flush());
            QTRY_COMPARE(store->unacknowledged(), 0);
            QCOMPARE(store->checkups(from, to), QList<CheckupRecord>{kept});
            QCOMPARE(store->steps(from, to).size(), 2);
        }
        auto store = withWriter(dir.path(), &log);
        QCOMPARE(store->checkups(from, to), QList<CheckupRecord>{kept});
        QCOMPARE(store->range(from, to).checkups, QList<CheckupRecord>{kept});
        QCOMPARE(store->steps(from, to).size(), 2);
        QVERIFY2(log.entries().isEmpty(), qPrintable(logText(log)));
    }

    // A record of every kind with a value no network or check of ours should give (a
    // network's name or a router's reverse DNS name of 2 MB, line breaks, a flood of
    // entries): what is kept is within bounds, and the steps on either side are kept, while
    // the program runs and after it ends.
    void hostileValuesAreKeptWithinBounds_data()
    {
        QTest::addColumn<std::function<void(HistoryStore *)>>("add");
        QTest::addColumn<std::function<QStringList(HistoryStore *)>>("kept");
        const QString huge = QStringLiteral("line\nbreak\x01") + QString(2'000'000, u'x');
        const QDateTime at = t0.addSecs(22);
        const QDateTime from = t0.addDays(-1);
        const QDateTime to = t0.addDays(1);
        QTest::newRow("a state change's reason")
            << std::function([=](HistoryStore *s) { s->addStateChange({at, NetState::normal, NetState::offline, huge}); })
            << std::function([=](HistoryStore *s) {
                   const auto rows = s->stateChanges(from, to);
                   return rows.size() == 1 ? QStringList{rows[0].reason} : QStringList();
               });
        QTest::newRow("a diagnosis's findings and a flood of advice")
            << std::function([=](HistoryStore *s) {
                   DiagnosisRecord diagnosis{at, huge, huge, {}, false};
                   for (int i = 0; i < 100000; ++i)
                       diagnosis.recommendations.append(QStringLiteral("advice\nover two lines"));
                   diagnosis.recommendations.append(huge);
                   s->addDiagnosis(diagnosis);
               })
            << std::function([=](HistoryStore *s) {
                   const auto rows = s->diagnoses(from, to);
                   if (rows.size() != 1 || rows[0].recommendations.size() > 16)
                       return QStringList();
                   return QStringList{rows[0].router, rows[0].dns} + rows[0].recommendations;
               });
        QTest::newRow("a speed test's error and grade")
            << std::function([=](HistoryStore *s) {
                   SpeedLatencyRecord latency;
                   latency.grade = huge;
                   s->addSpeed({at, 50.0, 10.0, 1000, huge, latency});
               })
            << std::function([=](HistoryStore *s) {
                   const auto rows = s->speeds(from, to);
                   return rows.size() == 1 && rows[0].latency
                              ? QStringList{rows[0].error, rows[0].latency->grade.value_or(QString())}
                              : QStringList();
               });
        QTest::newRow("a trace's target, verdict and a hop's reverse name")
            << std::function([=](HistoryStore *s) {
                   TraceRecord trace{at, {at, huge, 443, {}, true}, huge};
                   for (int i = 1; i <= 300; ++i)
                       trace.trace.hops.append(TraceHop{i, huge, 1000, QList<double>(1000, 12.5), i == 300});
                   s->addTrace(trace);
               })
            << std::function([=](HistoryStore *s) {
                   const auto rows = s->traces(from, to);
                   if (rows.size() != 1 || rows[0].trace.hops.isEmpty() || rows[0].trace.hops.size() > 64)
                       return QStringList();
                   QStringList texts{rows[0].trace.target, rows[0].verdict};
                   for (const TraceHop &hop : rows[0].trace.hops)
                       texts.append(hop.timesMs.size() <= 100 ? hop.address.value_or(QString()) : QString());
                   return texts;
               });
        QTest::newRow("a network's name and kind")
            << std::function([=](HistoryStore *s) { s->addNetwork({at, huge, huge}); })
            << std::function([=](HistoryStore *s) {
                   const auto rows = s->networks(from, to);
                   return rows.size() == 1 ? QStringList{rows[0].name, rows[0].type} : QStringList();
               });
        QTest::newRow("a DNS test's resolver")
            << std::function([=](HistoryStore *s) { s->addDnsTest({{at, huge, huge, 12.0, 0}}); })
            << std::function([=](HistoryStore *s) {
                   const auto rows = s->dnsTests(from, to);
                   return rows.size() == 1 ? QStringList{rows[0].label, rows[0].server} : QStringList();
               });
    }
    void hostileValuesAreKeptWithinBounds()
    {
        QFETCH(std::function<void(HistoryStore *)>, add);
        QFETCH(std::function<QStringList(HistoryStore *)>, kept);
        QTemporaryDir dir;
        QVERIFY(emptyHistory(dir.path()));
        const QDateTime from = t0.addDays(-1);
        const QDateTime to = t0.addDays(1);
        const auto withinBounds = [](const QStringList &texts) {
            bool cut = false;
            for (const QString &text : texts) {
                if (text.size() > 1000 || std::any_of(text.begin(), text.end(), [](QChar c) {
                        return c.category() == QChar::Other_Control;
                    }))
                    return false;
                cut = cut || text.endsWith(QChar(0x2026));
            }
            return cut;
        };
        AppLog log;
        {
            auto store = withWriter(dir.path(), &log);
            QTRY_VERIFY(store->writerProcessId() != 0);
            for (int i = 0; i < 4; ++i)
                store->addStep(stepAt(t0.addSecs(5 * i)));
            QVERIFY(store->flush());
            add(store.get());
            QVERIFY(store->flush());
            for (int i = 4; i < 8; ++i) {
                store->addStep(stepAt(t0.addSecs(5 * i)));
                QVERIFY(store->flush());
            }
            QTRY_COMPARE_WITH_TIMEOUT(store->unacknowledged(), 0, 10000);
            QCOMPARE(store->steps(from, to).size(), 8);
            QVERIFY2(withinBounds(kept(store.get())), qPrintable(kept(store.get()).join(u'|').left(300)));
            // The program ends with the record not written yet.
            add(store.get());
            store->addStep(stepAt(t0.addSecs(40)));
            QVERIFY(store->flush());
        }
        HistoryStore reopened(dir.path(), nullptr, testNow);
        QCOMPARE(reopened.steps(from, to).size(), 9);
        QVERIFY2(log.entries().isEmpty(), qPrintable(logText(log)));
    }

    // A frame the writer refuses all the same (one this program's bounds would never
    // make) is left out with one log line; what follows is written while the program runs,
    // and so it is when the refusal comes at its end.
    void refusedFrameIsLeftOutAndTheRestGoesOn_data()
    {
        QTest::addColumn<bool>("atQuit");
        QTest::newRow("while the program runs") << false;
        QTest::newRow("at the end of the program") << true;
    }
    void refusedFrameIsLeftOutAndTheRestGoesOn()
    {
        QFETCH(bool, atQuit);
        QTemporaryDir dir;
        QVERIFY(emptyHistory(dir.path()));
        const QDateTime from = t0.addDays(-1);
        const QDateTime to = t0.addDays(1);
        AppLog log;
        {
            auto store = withWriter(dir.path(), &log);
            QTRY_VERIFY(store->writerProcessId() != 0);
            store->addStep(stepAt(t0));
            QVERIFY(store->flush());
            QTRY_COMPARE(store->unacknowledged(), 0);
            history_wire::Message oversized;
            oversized.kind = history_wire::Kind::batch;
            oversized.sequence = store->m_nextRequest++;
            oversized.items.push_back({history_sql::Statement::network,
                                       {t0.addSecs(1).toMSecsSinceEpoch(), QString(2'000'000, u'n'),
                                        QStringLiteral("wifi")}});
            store->send(oversized.sequence, frame(oversized), true, 1u << unsigned(history_sql::Statement::network));
            for (int i = 1; i < 6; ++i) {
                store->addStep(stepAt(t0.addSecs(5 * i)));
                QVERIFY(store->flush());
            }
            if (!atQuit) {
                QTRY_COMPARE_WITH_TIMEOUT(store->unacknowledged(), 0, 10000);
                QCOMPARE(store->steps(from, to).size(), 6);
                store->addStep(stepAt(t0.addSecs(30)));
                QVERIFY(store->flush());
                QTRY_COMPARE(store->unacknowledged(), 0);
            }
        }
        HistoryStore reopened(dir.path(), nullptr, testNow);
        QCOMPARE(reopened.steps(from, to).size(), atQuit ? 6 : 7);
        QCOMPARE(reopened.networks(from, to).size(), 0);
        QCOMPARE(logLines(log, QStringLiteral("History left out a batch")), 1);
        QVERIFY2(logLines(log, QStringLiteral("(networks)")) == 1, qPrintable(logText(log)));
    }

    void pruneAndClearGoThroughTheWriter()
    {
        QTemporaryDir dir;
        const QDateTime now = t0.addDays(500);
        const auto clock = [now] { return now; };
        {
            HistoryStore old(dir.path(), nullptr, clock);
            for (int i = 0; i < 1000; ++i)
                old.addStep(stepAt(now.addDays(-400).addSecs(i)));
            // Within the week whose every step is kept, so none is rolled up meanwhile.
            for (int age : {1, 2, 5, 40})
                old.addStep(stepAt(now.addDays(-age).addSecs(5)));
            QVERIFY(old.flush());
        }
        AppLog log;
        auto store = withWriter(dir.path(), &log, clock);
        QSignalSpy pruned(store.get(), &HistoryStore::pruned);
        store->setRetentionDays(30);
        QVERIFY(pruned.wait(10000));
        QCOMPARE(store->steps(now.addDays(-1000), now).size(), 3);

        // Rows handed over before the request go with the others, and so do rows still
        // queued; rows added after it stay.
        store->addStep(stepAt(now.addSecs(-60)));
        QVERIFY(store->flush());
        store->addStep(stepAt(now.addSecs(-30)));
        QSignalSpy cleared(store.get(), &HistoryStore::cleared);
        const quint64 request = store->requestClear();
        QVERIFY(request != 0);
        store->addStep(stepAt(now.addSecs(-10)));
        QVERIFY(cleared.wait(10000));
        QCOMPARE(cleared.first().at(0).toULongLong(), request);
        QCOMPARE(cleared.first().at(1).toBool(), true);
        QTRY_COMPARE(store->unacknowledged(), 0);
        QCOMPARE(store->steps(now.addDays(-1000), now).size(), 1);

        // The settings page's wait for the answer.
        std::optional<bool> answer;
        bool done = false;
        auto wait = [](HistoryStore *target, std::optional<bool> *into, bool *finished) -> QCoro::Task<> {
            *into = co_await clearHistoryAwaited(target, std::chrono::seconds(10));
            *finished = true;
        };
        auto task = wait(store.get(), &answer, &done);
        QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
        QCOMPARE(answer, std::optional<bool>(true));
        QCOMPARE(store->steps(now.addDays(-1000), now).size(), 0);
        QVERIFY2(log.entries().isEmpty(), qPrintable(logText(log)));
    }

    // The wait for a clear's answer is bounded; the request itself stands and is carried
    // out once the writer goes on.
    void clearAnswerIsAwaitedABoundedTime()
    {
        QTemporaryDir dir;
        AppLog log;
        auto store = withWriter(dir.path(), &log);
        store->addStep(stepAt(t0));
        QVERIFY(store->flush());
        QTRY_COMPARE(store->unacknowledged(), 0);
        const qint64 pid = store->writerProcessId();
        QVERIFY(process_control::act(pid, Act::stop));
        const auto resume = qScopeGuard([pid] { process_control::act(pid, Act::resume); });
        std::optional<std::optional<bool>> answer;
        auto wait = [](HistoryStore *target, std::optional<std::optional<bool>> *into) -> QCoro::Task<> {
            *into = co_await clearHistoryAwaited(target, std::chrono::milliseconds(300));
        };
        QElapsedTimer clock;
        clock.start();
        auto task = wait(store.get(), &answer);
        QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 5000);
        QCOMPARE(*answer, std::optional<bool>());
        QVERIFY(clock.elapsed() >= 300);
        QCOMPARE(store->steps(t0, t0.addDays(1)).size(), 1);
        QVERIFY(process_control::act(pid, Act::resume));
        QTRY_COMPARE(store->unacknowledged(), 0);
        QCOMPARE(store->steps(t0, t0.addDays(1)).size(), 0);
    }

    // A writer killed mid-run is started again and given what it had not acknowledged,
    // without writing anything twice; a stopped one never holds the event loop, and once
    // it goes on everything arrives.
    void interruptedWriterLosesNothing_data()
    {
        QTest::addColumn<Act>("signal");
        QTest::addColumn<bool>("restarted");
        QTest::newRow("killed (SIGKILL)") << Act::kill << true;
        QTest::newRow("stopped (SIGSTOP), then continued") << Act::stop << false;
    }
    void interruptedWriterLosesNothing()
    {
        QFETCH(Act, signal);
        QFETCH(bool, restarted);
        QTemporaryDir dir;
        QVERIFY(emptyHistory(dir.path()));
        AppLog log;
        auto store = withWriter(dir.path(), &log);
        QTRY_VERIFY(store->writerProcessId() != 0);
        const qint64 first = store->writerProcessId();
        constexpr int steps = 1000;
        qint64 longestTurnNs = 0;
        QElapsedTimer turn;
        const auto add = [&](int from, int to) {
            for (int i = from; i < to; ++i) {
                turn.start();
                if (i % 10 == 0)
                    store->addStateChange({t0.addSecs(5 * i), NetState::normal, NetState::unstable,
                                           QStringLiteral("change %1").arg(i)});
                store->addStep(stepAt(t0.addSecs(5 * i)));
                store->flush();
                QCoreApplication::processEvents();
                longestTurnNs = std::max(longestTurnNs, turn.nsecsElapsed());
            }
        };
        add(0, steps / 2);
        QVERIFY(process_control::act(first, signal));
        add(steps / 2, steps);
        if (signal == Act::stop) {
            qInfo("longest turn of the event loop with the writer stopped: %.3f ms",
                  double(longestTurnNs) / 1e6);
            // A write that waited for the stopped writer would never return at all.
            QVERIFY(longestTurnNs < 500'000'000);
            QVERIFY(store->unacknowledged() > 0);
            QVERIFY(process_control::act(first, Act::resume));
        }
        QTRY_COMPARE_WITH_TIMEOUT(store->unacknowledged(), 0, 30000);
        QCOMPARE(store->writerProcessId() != first, restarted);
        QCOMPARE(store->steps(t0, t0.addDays(1)).size(), steps);
        QCOMPARE(store->stateChanges(t0, t0.addDays(1)).size(), steps / 10);
        QCOMPARE(logLines(log, QStringLiteral("History writer stopped (it crashed); it is started again in 1 s.")),
                 restarted ? 1 : 0);
        QCOMPARE(log.entries().size(), restarted ? 1 : 0);
    }

    // A writer that keeps ending is started again after 1 s, then 2 s, 4 s...: one log
    // line for the kind of failure, not one per start.
    void failingWriterBacksOff()
    {
#ifdef Q_OS_WIN
        QSKIP("the failing stand-in writer is a shell script");
#endif
        QTemporaryDir dir;
        const QString starts = QDir(dir.path()).filePath(QStringLiteral("starts"));
        const QString program = QDir(dir.path()).filePath(QStringLiteral("failing-writer"));
        {
            QFile script(program);
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write(QStringLiteral("#!/bin/sh\necho started >> '%1'\nexit 5\n").arg(starts).toUtf8());
            script.close();
            QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
        }
        AppLog log;
        QElapsedTimer clock;
        clock.start();
        auto store = std::make_unique<HistoryStore>(QDir(dir.path()).filePath(QStringLiteral("data")), program,
                                                    &log, testNow);
        QVERIFY(store->usesWriter());
        store->addStep(stepAt(t0));
        QVERIFY(store->flush());
        // Started at once, after 1 s and after 3 s; not again before 7 s.
        QTRY_COMPARE_WITH_TIMEOUT(readAll(starts).count("started"), 3, 6000);
        QTest::qWait(int(std::max<qint64>(0, 5000 - clock.elapsed())));
        QCOMPARE(readAll(starts).count("started"), 3);
        QCOMPARE(logLines(log, QStringLiteral("History writer stopped (it ended with code 5); it is started again in 1 s.")),
                 1);
        QCOMPARE(log.entries().size(), 1);
        // The batch is still kept for a writer that works.
        QCOMPARE(store->unacknowledged(), 1);
    }

    // A file that is no program at all cannot be started, now or later: the store writes
    // in process from then on, what it had handed over included, and says so once.
    void writerThatCannotStartHandsTheWritingBack()
    {
        QTemporaryDir dir;
#ifdef Q_OS_WIN
        // Windows runs only a name that ends as a program's does.
        const QString program = QDir(dir.path()).filePath(QStringLiteral("not-a-program.exe"));
#else
        const QString program = QDir(dir.path()).filePath(QStringLiteral("not-a-program"));
#endif
        {
            QFile file(program);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(64, '\x01'));
            file.close();
            QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
        }
        AppLog log;
        HistoryStore store(QDir(dir.path()).filePath(QStringLiteral("data")), program, &log, testNow);
        store.addStep(stepAt(t0));
        QVERIFY(store.flush());
        QSignalSpy cleared(&store, &HistoryStore::cleared);
        const quint64 request = store.requestClear();
        store.addStep(stepAt(t0.addSecs(5)));
        QVERIFY(store.flush());
        QTRY_VERIFY(!store.usesWriter());
        QCOMPARE(store.unacknowledged(), 0);
        QTRY_COMPARE(cleared.size(), 1);
        QCOMPARE(cleared.first().at(0).toULongLong(), request);
        QVERIFY(cleared.first().at(1).toBool());
        store.addStep(stepAt(t0.addSecs(10)));
        QCOMPARE(store.steps(t0, t0.addDays(1)).size(), 2);
        QCOMPARE(logLines(log, QStringLiteral("History writer could not be started")), 1);
        QCOMPARE(log.entries().size(), 1);
    }

    // A writer stopped for long: past 4 MB the oldest batches go, with one log line, and
    // the newest still arrive once it goes on.
    void stoppedWriterPastTheCapLosesTheOldest()
    {
        QTemporaryDir dir;
        QVERIFY(emptyHistory(dir.path()));
        AppLog log;
        auto store = withWriter(dir.path(), &log);
        QTRY_VERIFY(store->writerProcessId() != 0);
        const qint64 pid = store->writerProcessId();
        QVERIFY(process_control::act(pid, Act::stop));
        constexpr int steps = 60000;
        for (int i = 0; i < steps; ++i) {
            store->addStep(stepAt(t0.addSecs(5 * i)));
            store->flush();
            if (i % 100 == 0)
                QCoreApplication::processEvents();
        }
        QVERIFY(process_control::act(pid, Act::resume));
        QTRY_COMPARE_WITH_TIMEOUT(store->unacknowledged(), 0, 60000);
        const QList<StepRecord> kept = store->steps(t0, t0.addDays(30));
        QVERIFY2(kept.size() > steps / 2 && kept.size() < steps, qPrintable(QString::number(kept.size())));
        QCOMPARE(kept.last().at, t0.addSecs(5 * (steps - 1)));
        QCOMPARE(logLines(log, QStringLiteral("History writer is behind")), 1);
    }

    // The end of the program waits a bounded time for a writer that hangs (or one that is
    // backing off after a crash), then writes what it did not commit itself.
    void quitLosesNothingWhateverTheWriterDoes_data()
    {
        QTest::addColumn<Act>("signal");
        QTest::addColumn<QString>("said");
        QTest::newRow("writer stopped (SIGSTOP)")
            << Act::stop << QStringLiteral("History writer did not finish in time; it was stopped.");
        QTest::newRow("writer killed, not restarted yet")
            << Act::kill << QStringLiteral("History writer stopped (it crashed)");
    }
    void quitLosesNothingWhateverTheWriterDoes()
    {
        QFETCH(Act, signal);
        QFETCH(QString, said);
        QTemporaryDir dir;
        QVERIFY(emptyHistory(dir.path()));
        AppLog log;
        auto store = withWriter(dir.path(), &log);
        QTRY_VERIFY(store->writerProcessId() != 0);
        const qint64 pid = store->writerProcessId();
        store->addStateChange({t0, NetState::normal, NetState::unstable, QStringLiteral("before")});
        QVERIFY(store->flush());
        QTRY_COMPARE(store->unacknowledged(), 0);
        QVERIFY(process_control::act(pid, signal));
        if (signal == Act::kill)
            QTRY_VERIFY(store->writerProcessId() == 0);
        for (int i = 0; i < 100; ++i) {
            store->addStateChange({t0.addSecs(i + 1), NetState::normal, NetState::unstable, QStringLiteral("after")});
            store->addStep(stepAt(t0.addSecs(5 * i)));
            QVERIFY(store->flush());
            QCoreApplication::processEvents();
        }
        QElapsedTimer clock;
        clock.start();
        store.reset();
        QVERIFY2(clock.elapsed() < 8000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!alive(pid));
        QCOMPARE(logLines(log, said), 1);
        HistoryStore reopened(dir.path(), nullptr, testNow);
        QCOMPARE(reopened.steps(t0, t0.addDays(1)).size(), 100);
        QCOMPARE(reopened.stateChanges(t0, t0.addDays(1)).size(), 101);
    }

    // The writer meets a damaged table, or a lock another program holds: the file goes
    // aside as it would in process, and the batch is written into the new one.
    void troubleFoundByTheWriterSetsTheFileAside_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::newRow("damaged table pages") << false;
        QTest::newRow("locked by another program") << true;
    }
    void troubleFoundByTheWriterSetsTheFileAside()
    {
        QFETCH(bool, locked);
        QTemporaryDir dir;
        const QString file = QDir(dir.path()).filePath(QStringLiteral("history.db"));
        {
            HistoryStore store(dir.path(), nullptr, testNow);
            for (int i = 0; i < 2000; ++i)
                store.addStep(stepAt(t0.addSecs(5 * i)));
            QVERIFY(store.flush());
        }
        if (!locked) {
            // Everything after the first page (the schema) becomes noise: the window's own
            // checks at the start still pass.
            QFile damaged(file);
            QVERIFY(damaged.open(QIODevice::ReadWrite));
            const qint64 size = damaged.size();
            damaged.seek(4096);
            damaged.write(QByteArray(int(size - 4096), '\x5a'));
        }
        const QByteArray content = readAll(file);
        AppLog log;
        auto store = withWriter(dir.path(), &log);
        QVERIFY(store->isOpen());
        QTRY_VERIFY(store->writerProcessId() != 0);
        QCOMPARE(log.entries().size(), 0);
        // Another program takes the write lock once everything has started.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(file);
        if (locked) {
            QVERIFY(other.open());
            QSqlQuery query(other);
            QVERIFY(query.exec(QStringLiteral("BEGIN EXCLUSIVE")));
            QVERIFY(query.exec(QStringLiteral("INSERT INTO steps(at, state, probed, sent, answered) VALUES(1, 2, 1, 0, 0)")));
        }
        store->addStep(stepAt(t0.addDays(2)));
        QVERIFY(store->flush());
#ifdef Q_OS_WIN
        if (locked) {
            // Windows moves no file that another program holds open: the history stops
            // for this run, says so, and the file keeps what it had.
            QTRY_VERIFY_WITH_TIMEOUT(!store->isOpen(), 10000);
            QCOMPARE(keptAside(dir.path()).size(), 0);
            QCOMPARE(logLines(log, QStringLiteral("could not be set aside (it is locked by another program).")), 1);
            QSqlQuery(other).exec(QStringLiteral("ROLLBACK"));
            other.close();
            other = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("other"));
            store.reset();
            QCOMPARE(countRows(file, QStringLiteral("steps")), 2000);
            return;
        }
#endif
        QTRY_COMPARE_WITH_TIMEOUT(store->unacknowledged(), 0, 10000);
        QCOMPARE(store->steps(t0.addDays(1), t0.addDays(3)).size(), 1);
        const QStringList aside = keptAside(dir.path());
        QCOMPARE(aside.size(), 1);
        if (!locked)
            QCOMPARE(readAll(QDir(dir.path()).filePath(aside.first())), content);
        const QString why = locked ? QStringLiteral("it is locked by another program") : QStringLiteral("it is damaged");
        QCOMPARE(logLines(log, QStringLiteral("History file kept aside as %1 (%2)").arg(aside.first(), why)), 1);
        QCOMPARE(log.entries().size(), 1);
        QVERIFY(store->writerProcessId() != 0);
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
    }

    // A first start that records nothing leaves nothing behind: the file, its WAL and
    // its writer come with the first row to keep.
    void nothingIsMadeBeforeTheFirstRow()
    {
        QTemporaryDir dir;
        const QString file = QDir(dir.path()).filePath(QStringLiteral("history.db"));
        AppLog log;
        auto store = withWriter(dir.path(), &log);
        QVERIFY(store->isOpen());
        store->setRetentionDays(7);
        QVERIFY(store->steps(t0.addDays(-1), t0.addDays(1)).isEmpty());
        QSignalSpy cleared(store.get(), &HistoryStore::cleared);
        store->requestClear();
        QVERIFY(cleared.wait(5000));
        QCOMPARE(cleared.first().at(1).toBool(), true);
        QTest::qWait(200);
        QCOMPARE(store->writerProcessId(), 0);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), QStringList());

        store->addStep(stepAt(t0));
        QVERIFY(store->flush());
        QTRY_COMPARE(store->unacknowledged(), 0);
        QVERIFY(store->writerProcessId() != 0);
        QCOMPARE(store->steps(t0.addDays(-1), t0.addDays(1)).size(), 1);
        QVERIFY(QFileInfo::exists(file));
        QVERIFY(log.entries().isEmpty());
    }

#ifndef Q_OS_WIN
    // The writer checks the file again when it starts: what took the history's place
    // since the program looked (a FIFO, a link) is refused at once, never waited on nor
    // followed, and stays as it was.
    void writerRefusesWhatIsNotTheHistory_data()
    {
        QTest::addColumn<bool>("fifo");
        QTest::newRow("a FIFO") << true;
        QTest::newRow("a link to a history elsewhere") << false;
    }
    void writerRefusesWhatIsNotTheHistory()
    {
        QFETCH(bool, fifo);
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        const QString file = QDir(dir.path()).filePath(QStringLiteral("history.db"));
        const QString target = QDir(elsewhere.path()).filePath(QStringLiteral("history.db"));
        if (fifo) {
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        } else {
            QVERIFY(emptyHistory(elsewhere.path()));
            QVERIFY(QFile::link(target, file));
        }
        const QByteArray before = fifo ? QByteArray() : readAll(target);
        QProcess writer;
        writer.start(writerProgram, {file});
        QVERIFY(writer.waitForStarted(5000));
        writer.write(frame(hello()) + frame(oneStep(1, t0.toMSecsSinceEpoch())));
        writer.closeWriteChannel();
        QVERIFY(writer.waitForFinished(5000));
        QCOMPARE(writer.exitCode(), 3);
        history_wire::FrameReader answers;
        answers.append(writer.readAllStandardOutput());
        history_wire::Message answer;
        QCOMPARE(answers.next(&answer), history_wire::FrameReader::Next::message);
        QCOMPARE(answer.kind, history_wire::Kind::failed);
        QCOMPARE(answer.trouble, history_sql::Trouble::foreign);
        QCOMPARE(answer.text, fifo ? QStringLiteral("it is not a regular file") : QStringLiteral("it is a link"));
        if (!fifo) {
            QCOMPARE(readAll(target), before);
            QVERIFY(!QFile::exists(target + QStringLiteral("-wal")));
        }
    }
#endif

    // The writer run by hand: a sound greeting and batch, then bytes no store would send.
    // It says what was wrong, ends, and the file keeps what came before, undamaged.
    void hostileInputEndsTheWriter_data()
    {
        QTest::addColumn<QByteArray>("hostile");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said");
        const quint8 v = history_wire::protocolVersion;
        const quint8 batch = quint8(history_wire::Kind::batch);
        QTest::newRow("oversized length") << QByteArray("\x7f\xff\xff\xff", 4) + QByteArray(64, 'x') << 2
                                          << QStringLiteral("a message of 2147483647 bytes");
        QTest::newRow("other protocol version") << rawFrame(payload(quint8(99), batch)) << 2
                                                << QStringLiteral("protocol version 99");
        QTest::newRow("unknown kind") << rawFrame(payload(v, quint8(200))) << 2 << QStringLiteral("unknown kind 200");
        QTest::newRow("unknown statement")
            << rawFrame(payload(v, batch, quint64(2), quint32(1), quint8(42), quint8(0))) << 2
            << QStringLiteral("an unknown statement 42");
        // SQL text where a number belongs.
        QTest::newRow("values that do not suit")
            << rawFrame(payload(v, batch, quint64(2), quint32(1), quint8(5), quint8(1), quint8(3),
                                QStringLiteral("1); DROP TABLE steps; --")))
            << 2 << QStringLiteral("values that do not suit statement 5");
        // A checkup whose findings are a number, not their text.
        QTest::newRow("a checkup that does not suit")
            << rawFrame(payload(v, batch, quint64(2), quint32(1), quint8(history_sql::Statement::checkup), quint8(3),
                                quint8(1), qint64(1), quint8(3), QStringLiteral("summary"), quint8(1), qint64(7)))
            << 2 << QStringLiteral("values that do not suit statement 10");
        QTest::newRow("a count larger than the frame")
            << rawFrame(payload(v, batch, quint64(2), quint32(4000000000u))) << 2
            << QStringLiteral("shorter than its content");
        QTest::newRow("bytes after the content") << rawFrame(payload(v, quint8(history_wire::Kind::clear), quint64(2),
                                                                     quint32(0)))
                                                 << 2 << QStringLiteral("longer than its content");
        QTest::newRow("an answer sent to the writer")
            << rawFrame(payload(v, quint8(history_wire::Kind::committed), quint64(1))) << 2
            << QStringLiteral("a message meant for the program");
        QTest::newRow("input ends inside a message") << QByteArray("\x00\x00\x01\x00\x01\x02", 6) << 0
                                                     << QStringLiteral("ended inside a message (6 bytes dropped)");
    }
    void hostileInputEndsTheWriter()
    {
        QFETCH(QByteArray, hostile);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        QTemporaryDir dir;
        QVERIFY(emptyHistory(dir.path()));
        const QString file = QDir(dir.path()).filePath(QStringLiteral("history.db"));
        QProcess writer;
        writer.start(writerProgram, {file});
        QVERIFY(writer.waitForStarted(5000));
        writer.write(frame(hello()) + frame(oneStep(1, t0.toMSecsSinceEpoch())) + hostile);
        writer.closeWriteChannel();
        QVERIFY(writer.waitForFinished(10000));
        QCOMPARE(writer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(writer.exitCode(), exitCode);

        history_wire::FrameReader answers;
        answers.append(writer.readAllStandardOutput());
        QStringList lines;
        bool committed = false;
        history_wire::Message answer;
        while (answers.next(&answer) == history_wire::FrameReader::Next::message) {
            committed = committed || (answer.kind == history_wire::Kind::committed && answer.sequence == 1);
            if (answer.kind == history_wire::Kind::log)
                lines.append(answer.text);
        }
        QCOMPARE(answers.leftover(), 0);
        QVERIFY(committed);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains(said), qPrintable(lines.first()));
        QCOMPARE(countRows(file, QStringLiteral("steps")), 1);
    }

    // A writer that ended between its commit and its answer is sent the batch again by
    // the next: the mark written with each commit keeps it from being written twice. A
    // new session (the next start of the program) numbers its batches afresh.
    void batchSentAgainIsWrittenOnce()
    {
        QTemporaryDir dir;
        QVERIFY(emptyHistory(dir.path()));
        const QString file = QDir(dir.path()).filePath(QStringLiteral("history.db"));
        const auto run = [&file](quint64 session, const QList<quint64> &batches) {
            history_wire::Message greeting = hello();
            greeting.session = session;
            QByteArray input = frame(greeting);
            for (quint64 sequence : batches)
                input += frame(oneChange(sequence, t0.addSecs(int(sequence)).toMSecsSinceEpoch()));
            QProcess writer;
            writer.start(writerProgram, {file});
            writer.write(input);
            writer.closeWriteChannel();
            return writer.waitForFinished(10000) && writer.exitCode() == 0;
        };
        QVERIFY(run(7, {1, 2}));
        QCOMPARE(countRows(file, QStringLiteral("state_changes")), 2);
        QVERIFY(run(7, {1, 2, 3}));
        QCOMPARE(countRows(file, QStringLiteral("state_changes")), 3);
        QVERIFY(run(8, {1}));
        QCOMPARE(countRows(file, QStringLiteral("state_changes")), 4);
    }

    // The writer's stdin ends when the program dies, however it dies: it commits what it
    // was given and exits rather than linger. Where another process keeps the pipe open
    // (a descriptor leaked to a grandchild), it sees its parent gone and exits all the same.
#ifdef Q_OS_WIN
    // Windows hands an orphan to no other parent: the writer watches the process that
    // greeted it, and ends once that one is gone although its input stays open (this test
    // holds the other end).
    void writerEndsWhenTheProcessThatGreetedItEnds()
    {
        QTemporaryDir dir;
        const QString file = QDir(dir.path()).filePath(QStringLiteral("history.db"));
        const QString otherFile = QDir(dir.path()).filePath(QStringLiteral("other/history.db"));
        for (const QString &folder : {dir.path(), QFileInfo(otherFile).absolutePath()})
            QVERIFY(emptyHistory(folder));
        // The program's stand-in: another writer, idle on its own file until it is ended.
        QProcess program;
        program.start(writerProgram, {otherFile});
        QVERIFY(program.waitForStarted(5000));
        QProcess writer;
        writer.start(writerProgram, {file});
        QVERIFY(writer.waitForStarted(5000));
        history_wire::Message greeting = hello();
        greeting.parent = program.processId();
        writer.write(frame(greeting) + frame(oneStep(1, t0.toMSecsSinceEpoch())));
        QTRY_COMPARE(countRows(file, QStringLiteral("steps")), 1);
        // Past a look at the program, the writer still runs while it does.
        QTest::qWait(2500);
        QCOMPARE(writer.state(), QProcess::Running);
        program.kill();
        QVERIFY(program.waitForFinished(5000));
        QVERIFY(writer.waitForFinished(10000));
        QCOMPARE(writer.exitCode(), 0);
        QCOMPARE(countRows(file, QStringLiteral("steps")), 1);
    }
#endif

    void writerEndsWithItsParent_data()
    {
        QTest::addColumn<bool>("pipeLeaked");
        QTest::newRow("the pipe closes with the parent") << false;
        QTest::newRow("a grandchild keeps the pipe open") << true;
    }
    void writerEndsWithItsParent()
    {
        QFETCH(bool, pipeLeaked);
        QTemporaryDir dir;
        QVERIFY(emptyHistory(dir.path()));
        const QString file = QDir(dir.path()).filePath(QStringLiteral("history.db"));
        // A parent that starts the writer, hands it a batch and is killed outright; with
        // a leak, a sleeping grandchild holds the writer's stdin too.
        const QString parent = QStringLiteral(
            "import os, subprocess, sys\n"
            "w = subprocess.Popen([sys.argv[1], sys.argv[2]], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL)\n"
            "g = subprocess.Popen(['sleep', '60'], pass_fds=[w.stdin.fileno()]) if sys.argv[3] == '1' else None\n"
            "print(w.pid, g.pid if g else 0, flush=True)\n"
            "w.stdin.write(sys.stdin.buffer.read()); w.stdin.flush()\n"
            "os.kill(os.getpid(), 9)\n");
        QProcess python;
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"), parent, writerProgram, file, pipeLeaked ? QStringLiteral("1") : QStringLiteral("0")});
        if (!python.waitForStarted(5000))
            QSKIP("python3 is needed to play the parent");
        // The greeting names the parent, as the store names itself.
        history_wire::Message greeting = hello();
        greeting.parent = python.processId();
        python.write(frame(greeting) + frame(oneStep(1, t0.toMSecsSinceEpoch())));
        python.closeWriteChannel();
        QVERIFY(python.waitForFinished(10000));
        QCOMPARE(python.exitStatus(), QProcess::CrashExit);
        const QList<QByteArray> pids = python.readAllStandardOutput().trimmed().split(' ');
        QCOMPARE(pids.size(), 2);
        const qint64 pid = pids.at(0).toLongLong();
        const qint64 grandchild = pids.at(1).toLongLong();
        const auto stopGrandchild = qScopeGuard([grandchild] {
            if (grandchild > 0)
                process_control::act(grandchild, Act::kill);
        });
        QVERIFY(pid > 0);
        // The writer is now a child of init (or of a subreaper); it is gone within a while.
        QTRY_VERIFY_WITH_TIMEOUT(!alive(pid), 10000);
        if (pipeLeaked)
            QVERIFY(alive(grandchild));
        QCOMPARE(countRows(file, QStringLiteral("steps")), 1);
    }
};

QTEST_GUILESS_MAIN(HistoryWriterTest)
#include "history_writer_test.moc"
