// The engine feeding the history store through a simulated day, and what a restarted
// program then reads back: the outage with its duration, the state changes with their
// reasons, the diagnosis, the speed test and every step.
#include "monitored_day.h"

#include <QTemporaryDir>
#include <QTest>

using namespace history_testing;
using namespace std::chrono_literals;

class HistoryRecorderTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aDayReadsBackAfterRestart()
    {
        QTemporaryDir dir;
        MonitoredDay day;
        const QDateTime start = day.rig.time->now();
        const auto clock = [&day] { return day.rig.time->now(); };
        {
            HistoryStore store(dir.path(), &day.rig.log, clock);
            day.run(&store);
        }
        const int steps = day.rig.engine->tick();
        HistoryStore store(dir.path(), nullptr, clock);
        const QDateTime end = day.rig.time->now().addSecs(1);

        const QList<OutageRecord> outages = store.outages(start, end);
        QCOMPARE(outages.size(), 1);
        QVERIFY(outages[0].end.has_value());
        // The duration the log reported is the one kept.
        QCOMPARE(day.rig.linesContaining(QStringLiteral("Connection restored after %1s.").arg(outages[0].durationSec())),
                 1);
        QVERIFY(outages[0].durationSec() >= 7 * 60 && outages[0].durationSec() < 8 * 60);

        const QList<StateChangeRecord> changes = store.stateChanges(start, end);
        QVERIFY(changes.size() >= 5);
        QCOMPARE(changes.first().from, NetState::stopped);
        QCOMPARE(changes.first().reason, QStringLiteral("Monitoring started (Smart Adaptive)."));
        QCOMPARE(changes.last().to, NetState::stopped);
        QCOMPARE(changes.last().reason, QStringLiteral("Monitoring stopped. No further requests will be sent."));
        int lost = 0;
        int unstable = 0;
        for (const StateChangeRecord &change : changes) {
            if (change.to == NetState::offline) {
                ++lost;
                QCOMPARE(change.at, outages[0].start);
                QCOMPARE(change.reason, QStringLiteral("Connection lost. Pausing checks to every 10s."));
            }
            // The first lost samples before the outage, then the jittery spell.
            if (change.to == NetState::unstable) {
                ++unstable;
                QVERIFY2(change.reason.startsWith(QLatin1String("State NORMAL -> UNSTABLE (loss ")),
                         qPrintable(change.reason));
            }
        }
        QCOMPARE(lost, 1);
        QCOMPARE(unstable, 2);

        const QList<StepRecord> kept = store.steps(start, end);
        QCOMPARE(kept.size(), steps);
        int lostSamples = 0;
        for (qsizetype i = 0; i < kept.size(); ++i) {
            QVERIFY(kept[i].probed);
            if (i > 0)
                QVERIFY(kept[i - 1].at < kept[i].at);
            lostSamples += kept[i].sampleMs ? 0 : 1;
            if (kept[i].state == NetState::offline)
                QVERIFY(!kept[i].sampleMs);
        }
        // Offline from the third lost sample, every 10 s for about 7 minutes.
        QVERIFY(lostSamples >= 40 && lostSamples <= 50);

        const QList<DiagnosisRecord> diagnoses = store.diagnoses(start, end);
        QVERIFY(!diagnoses.isEmpty());
        QCOMPARE(diagnoses.first().router, QStringLiteral("Router 192.168.1.1: 2.0 ms avg, 0% loss."));
        QCOMPARE(diagnoses.first().dns, QStringLiteral("DNS 192.168.1.1 answered in 20 ms."));
        QVERIFY(diagnoses.first().beyondHomeNetwork);

        const QList<SpeedRecord> speeds = store.speeds(start, end);
        QCOMPARE(speeds.size(), 1);
        QCOMPARE(speeds.first().downMbps, std::optional<double>(93.4));
        QCOMPARE(speeds.first().upMbps, std::optional<double>(18.2));
    }

    // Nothing of a step waits in memory for a later turn of the event loop: a crash
    // right after a step loses nothing of it.
    // The network is kept with the first step on it, again on every change of name or
    // kind and after every start; a range that begins later still knows the one in use.
    void networksAreKeptWhereTheyChange()
    {
        QTemporaryDir dir;
        engine_testing::EngineRig rig;
        HistoryStore store(dir.path(), nullptr, [&rig] { return rig.time->now(); });
        HistoryRecorder recorder(rig.engine.get(), &store);
        NetworkInfo home = unknownInfo();
        home.type = QStringLiteral("wifi");
        home.name = QStringLiteral("Home-5G");
        home.metered = true;
        rig.bridge.info = home;
        rig.answerFn = [](const ProbeTarget &) -> std::optional<double> { return 20.0; };
        const QDateTime start = rig.time->now();
        rig.start();
        rig.runSteps(3);
        NetworkInfo office = unknownInfo();
        office.type = QStringLiteral("ethernet");
        office.name = QStringLiteral("Office");
        rig.bridge.info = office;
        testing_support::awaitVoid(rig.engine->refreshInfo(), 2s);
        rig.runSteps(2);
        const QDateTime beforeRestart = rig.time->now();
        rig.stop();
        rig.start();
        rig.runSteps(1);
        rig.stop();
        rig.answerFn = nullptr;
        store.flush();

        const QDateTime end = rig.time->now().addSecs(1);
        QList<NetworkRecord> seen = store.networks(start, end);
        QCOMPARE(seen.size(), 3);
        QCOMPARE(seen[0].name, QStringLiteral("Home-5G"));
        QCOMPARE(seen[0].type, QStringLiteral("wifi"));
        QCOMPARE(seen[1].name, QStringLiteral("Office"));
        QCOMPARE(seen[1].type, QStringLiteral("ethernet"));
        QCOMPARE(seen[2].name, QStringLiteral("Office"));
        QVERIFY(seen[2].at >= beforeRestart);
        // A range starting between: the network in use when it began comes first.
        seen = store.networks(seen[1].at.addMSecs(1), end);
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen[0].name, QStringLiteral("Office"));
        QCOMPARE(store.range(start, end).networks.size(), 3);
    }

    void eachStepIsCommittedWithIt()
    {
        QTemporaryDir dir;
        engine_testing::EngineRig rig;
        const auto clock = [&rig] { return rig.time->now(); };
        HistoryStore store(dir.path(), nullptr, clock);
        HistoryRecorder recorder(rig.engine.get(), &store);
        HistoryStore reader(dir.path(), nullptr, clock);
        const QDateTime start = rig.time->now();
        rig.start();
        rig.runSteps(3);
        QCOMPARE(reader.steps(start, rig.time->now().addSecs(1)).size(), rig.engine->tick());
        QCOMPARE(reader.stateChanges(start, rig.time->now().addSecs(1)).size(), 1);
    }
};

QTEST_GUILESS_MAIN(HistoryRecorderTest)
#include "history_recorder_test.moc"
