// The monitoring engine on simulated time: lifecycle, the loop and its waits, the probe
// sequence and byte accounting, state changes and their log lines, diagnosis, traffic
// sampling, network refresh and the on-demand tests.
#include "engine_rig.h"
#include "core/stats/load_grade.h"
#include "sample_networks.h"

#include "net/engine/recommendations.h"
#include "services/app_services.h"

#include <QFile>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace engine_testing;
using namespace std::chrono_literals;

// The data-driven tests below carry these enums in table columns, alone (NetState in
// probeSequence) or inside a list (LogLevel in diagnosisLines). QTest keeps each column by its
// meta type, so QFETCH must ask for exactly the type the column was added with.
Q_DECLARE_METATYPE(NetState)
Q_DECLARE_METATYPE(LogLevel)

namespace {

// Fixes the loop's pace so that a test can predict when each step falls. With adaptive off the
// wait no longer follows the state, so manual(3) puts one step on every 3 s traffic sample and
// manual(7) makes a changed wait easy to tell from the normal 5 s.
Settings manual(int seconds)
{
    Settings s;
    s.adaptive = false;
    s.manualIntervalSec = seconds;
    return s;
}

// Starts from the unknown description and fills in three fields, so anything a test does not name,
// such as the local address, stays as unknownInfo() leaves it. A test that needs more sets it
// afterwards on the bridge's copy.
NetworkInfo infoOf(const QString &type, std::optional<QString> gateway = std::nullopt,
                   QStringList dnsServers = QStringList())
{
    NetworkInfo info = unknownInfo();
    info.type = type;
    info.gateway = std::move(gateway);
    info.dnsServers = std::move(dnsServers);
    return info;
}

// Returns the resident memory of the test process in kB as the Linux kernel reports it, or 0 when
// the status file cannot be opened or has no VmRSS line. Where it gives 0 for both readings, the
// growth measured by the simulated day is 0 as well.
long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The six characters of the label are cut off, the padding trimmed and the text before the
    // next blank converted, so a line such as "VmRSS:   51234 kB" gives 51234.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

} // namespace

// Each test builds its own EngineRig, so no state passes between tests. Time moves only when a
// test advances the simulated clock. start() already runs the first step, so start() plus
// runSteps(4) makes five. log.entries() has the newest entry first, while rig.console grows at its
// end. A gate is a Completion that holds one call open until the test completes it. QTRY_ macros
// appear where the engine defers work to a later turn of the real event loop, which the simulated
// clock does not drive.
class EngineTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The rows cross the pace with the passive switch. The manual row sets no interval of its own,
    // so its "10s" also pins the default of manualIntervalSec.
    void startLine_data()
    {
        QTest::addColumn<bool>("adaptive");
        QTest::addColumn<bool>("backgroundChecks");
        QTest::addColumn<QString>("line");
        QTest::newRow("adaptive") << true << true << "Monitoring started (Smart Adaptive).";
        QTest::newRow("manual") << false << true << "Monitoring started (Manual 10s).";
        QTest::newRow("passive") << true << false << "Monitoring started (Smart Adaptive, passive: no outbound checks).";
    }
    // Both settings must be in place before the rig is built, because the line is written during
    // start() from the settings the engine holds then.
    void startLine()
    {
        QFETCH(bool, adaptive);
        QFETCH(bool, backgroundChecks);
        QFETCH(QString, line);
        Settings settings;
        settings.adaptive = adaptive;
        settings.backgroundChecks = backgroundChecks;
        EngineRig rig(settings);
        rig.start();
        QVERIFY(rig.hasEntry(line, LogLevel::good));
    }

    // Pins what the first step costs and when the HTTP check returns. Later tests build on these
    // numbers: an answered probe adds 400 bytes and the HTTP check 900, which makes the 1300 here,
    // and each of the two counts as one check.
    void startRunsFirstStepWithHttpCheck()
    {
        EngineRig rig;
        rig.bridge.info = infoOf(QStringLiteral("ethernet"));
        // The spy is attached before start() so that it sees the notifications sent during the
        // start as well as the one from the first step.
        QSignalSpy changes(rig.engine.get(), &NetworkEngine::changed);
        rig.start();
        rig.start(); // already running: nothing

        QCOMPARE(rig.linesContaining(QStringLiteral("Monitoring started")), 1);
        QCOMPARE(rig.bridge.backgroundStarts, 1);
        QCOMPARE(rig.engine->state(), NetState::normal);
        QCOMPARE(rig.engine->info().type, QStringLiteral("ethernet"));
        QVERIFY(rig.engine->trafficTimerRunning());
        // The first step ran at once: one probe and the HTTP check.
        QCOMPARE(rig.probed, QStringList{primary.host});
        QCOMPARE(rig.httpChecks, 1);
        QCOMPARE(rig.engine->bytesUsed(), 1300);
        QCOMPARE(rig.engine->checksSent(), 2);
        // A single sample of 20 ms fills the window's first place and is also the baseline, so a
        // baseline exists from the first answer on.
        QCOMPARE(rig.engine->window().items(), (QList<std::optional<double>>{20.0}));
        QCOMPARE(rig.engine->baselineMs(), std::optional<double>(20.0));
        QVERIFY(changes.count() >= 2);

        // The HTTP check comes back on ticks 13, 25, ...
        rig.runSteps(11);
        QCOMPARE(rig.httpChecks, 1);
        rig.runSteps(1);
        QCOMPARE(rig.httpChecks, 2);
        QCOMPARE(rig.engine->tick(), 13);
    }

    // Tests the wait on both sides of its edge: 4999 ms after the first step nothing has been
    // probed, and the next millisecond completes the 5 s of the normal state.
    void loopWaitsTheStateInterval()
    {
        EngineRig rig;
        rig.start();
        QCOMPARE(rig.probed.size(), 1);
        rig.time->advance(4999ms);
        QCOMPARE(rig.probed.size(), 1);
        rig.time->advance(1ms);
        QCOMPARE(rig.probed.size(), 2);
    }

    // A background notification that cannot be started costs a warning line and nothing else. The
    // state still becomes normal and the first probe still goes out, so start() must not give up
    // when the bridge fails here.
    void failedBackgroundStartIsAWarning()
    {
        EngineRig rig;
        rig.bridge.failBackgroundStart = true;
        rig.start();
        QVERIFY(rig.hasEntry(QStringLiteral("Could not start background notification: notifier missing"),
                             LogLevel::warn));
        QCOMPARE(rig.engine->state(), NetState::normal);
        QCOMPARE(rig.probed.size(), 1);
    }

    // Stopping during the wait must cancel the wait and the traffic timer, not just mark the
    // engine as stopped. The hour advanced afterwards would fire any timer left behind, and the
    // probe and byte counts would then move.
    void stopWhileWaiting()
    {
        EngineRig rig;
        rig.start();
        const int probesBefore = int(rig.probed.size());
        const qint64 bytesBefore = rig.engine->bytesUsed();
        // Attached after start(), so the single change counted below is the one from stop().
        QSignalSpy changes(rig.engine.get(), &NetworkEngine::changed);

        rig.stop();
        QCOMPARE(rig.engine->state(), NetState::stopped);
        QVERIFY(!rig.engine->trafficTimerRunning());
        // The wait ended at once: nothing is left scheduled.
        QCOMPARE(rig.time->pendingTimers(), 0);
        QCOMPARE(rig.log.entries().first().message,
                 QStringLiteral("Monitoring stopped. No further requests will be sent."));
        QCOMPARE(rig.log.entries().first().level, LogLevel::info);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(rig.bridge.backgroundStops, 1);

        rig.time->advance(1h);
        QCOMPARE(rig.probed.size(), probesBefore);
        QCOMPARE(rig.engine->bytesUsed(), bytesBefore);

        rig.stop(); // already stopped: nothing
        QCOMPARE(rig.linesContaining(QStringLiteral("Monitoring stopped")), 1);
    }

    // Two runs overlap here: the first is stuck in its probe when the engine is stopped and
    // started again. The late answer may add to the data use, which really was spent, but must not
    // reach the window, the history, the tick or the log of the new run.
    void stopThenStartWithOutstandingProbe()
    {
        EngineRig rig;
        rig.probeGate = std::make_shared<Completion>();
        // The test keeps its own reference because it has to complete this gate after the restart.
        // The second run's probe is not held by it, as the check on probesInFlight after the
        // restart shows.
        const std::shared_ptr<Completion> oldProbe = rig.probeGate;
        rig.start();
        QCOMPARE(rig.probesInFlight, 1);

        rig.stop();
        rig.start();
        // The new run's first step is done; the old run's probe is still out.
        QCOMPARE(rig.probesInFlight, 1);
        // These two are the new run's probe and HTTP check. The old probe is not counted until it
        // returns, which is why the total becomes 3 below.
        QCOMPARE(rig.engine->checksSent(), 2);
        const auto windowBefore = rig.engine->window().items();
        const auto historyBefore = rig.engine->latencyHistory().items();
        const int linesBefore = int(rig.console.size());

        oldProbe->complete();
        QCOMPARE(rig.probesInFlight, 0);
        // Its 400 bytes are counted, nothing else is touched.
        QCOMPARE(rig.engine->bytesUsed(), 400 + 1300);
        QCOMPARE(rig.engine->checksSent(), 3);
        QCOMPARE(rig.engine->window().items(), windowBefore);
        QCOMPARE(rig.engine->latencyHistory().items(), historyBefore);
        QCOMPARE(rig.engine->tick(), 1);
        QCOMPARE(rig.console.size(), linesBefore);
        // The old run must not carry on to its HTTP check after its probe returns. The one check
        // counted here belongs to the new run.
        QCOMPARE(rig.httpChecks, 1);

        // The new run goes on normally.
        rig.runSteps(2);
        QCOMPARE(rig.engine->tick(), 3);
        QCOMPARE(rig.engine->window().size(), 3);
        QCOMPARE(rig.engine->state(), NetState::normal);
    }

    // A settings change cuts the current wait short instead of letting it run out. It arrives 1 s
    // into a 5 s wait, and the second probe appears without the simulated clock moving.
    void updateSettingsWakesTheLoop()
    {
        EngineRig rig;
        rig.start();
        rig.time->advance(1s);
        QCOMPARE(rig.probed.size(), 1);
        rig.engine->updateSettings(manual(7));
        // Not inside the call: the caller's own log lines come first.
        QCOMPARE(rig.probed.size(), 1);
        // The next step runs at the next turn of the event loop, and the wait after it is
        // the new one.
        QTRY_COMPARE(rig.probed.size(), 2);
        rig.time->advance(6999ms);
        QCOMPARE(rig.probed.size(), 2);
        rig.time->advance(1ms);
        QCOMPARE(rig.probed.size(), 3);
    }

    // What the caller logs right after changing the settings comes before what the step
    // that follows logs.
    void logOrderAfterASettingsChange()
    {
        EngineRig rig;
        // Alternating 10 and 100 ms: jitter 90 ms, unstable.
        int n = 0;
        // The counter is raised before the test, so the answers run 10, 100, 10, 100, 10. Five
        // samples are the fewest the engine judges, hence start() and four steps to reach
        // unstable.
        rig.answerFn = [&n](const ProbeTarget &) { return std::optional<double>(++n % 2 ? 10.0 : 100.0); };
        rig.start();
        rig.runSteps(4);
        QCOMPARE(rig.engine->state(), NetState::unstable);
        Settings passive;
        passive.backgroundChecks = false;
        rig.engine->updateSettings(passive);
        rig.log.add(QStringLiteral("caller's line"));
        // Marks where the console stood when the caller's line had been added. The search below
        // begins there, so a state line from before the change cannot be taken for the one the new
        // settings cause.
        const qsizetype before = rig.console.size();
        // Gives the index of the first line that leaves UNSTABLE, or -1 while there is none, so
        // the same lambda serves as the condition to wait for and as the position to compare with.
        const auto changeAt = [&] {
            for (qsizetype i = before; i < rig.console.size(); ++i)
                if (rig.console[i].contains(QStringLiteral("State UNSTABLE ->")))
                    return i;
            return qsizetype(-1);
        };
        QTRY_VERIFY2(changeAt() >= 0, qPrintable(rig.console.join(QLatin1Char('\n'))));
        QVERIFY(rig.console.indexOf(QStringLiteral("[info] caller's line")) < changeAt());
    }

    // dispose() differs from stop(): the state stays what it was, and no log line or signal is
    // sent. It raises the generation by one and leaves no timer pending, and a settings change
    // made afterwards wakes nothing and notifies nobody.
    void disposeEndsEverythingQuietly()
    {
        EngineRig rig;
        rig.start();
        QSignalSpy changes(rig.engine.get(), &NetworkEngine::changed);
        const int lines = int(rig.console.size());
        const int generation = rig.engine->generation();
        rig.engine->dispose();
        QCOMPARE(rig.engine->generation(), generation + 1);
        QCOMPARE(rig.engine->state(), NetState::normal);
        QCOMPARE(rig.time->pendingTimers(), 0);
        rig.time->advance(1h);
        QCOMPARE(rig.probed.size(), 1);
        rig.engine->updateSettings(Settings());
        QCOMPARE(changes.count(), 0);
        QCOMPARE(rig.console.size(), lines);
    }

    // The engine goes away while one of its steps is suspended in a probe. Completing the gate
    // resumes that step without an engine, so the code after the wait must not touch it. The
    // minute advanced at the end would fire any timer the engine had left.
    void destroyingWhileAProbeIsOutIsSafe()
    {
        EngineRig rig;
        rig.probeGate = std::make_shared<Completion>();
        const std::shared_ptr<Completion> gate = rig.probeGate;
        rig.start();
        rig.engine.reset();
        gate->complete();
        QCOMPARE(rig.probesInFlight, 0);
        rig.time->advance(1min);
    }

    // Which targets answer decides what one step costs and where the state goes.
    void probeSequence_data()
    {
        // bytesPerStep follows from 400 bytes for each probe tried, answered or not: 400, 800 and
        // 1200. The last row adds the 900 bytes of the HTTP check to three silent probes, which
        // makes 2100.
        QTest::addColumn<bool>("primaryUp");
        QTest::addColumn<bool>("fallbackAUp");
        QTest::addColumn<bool>("fallbackBUp");
        QTest::addColumn<int>("bytesPerStep");
        QTest::addColumn<int>("checksPerStep");
        // A fallback's answer keeps the state from going offline but counts as a loss for latency.
        // Those rows are therefore still normal after three steps, with too few samples to judge,
        // and unstable by the twentieth.
        QTest::addColumn<NetState>("afterThree");
        QTest::addColumn<NetState>("afterTwenty");

        QTest::newRow("primary answers") << true << false << false << 400 << 1 << NetState::normal << NetState::normal;
        QTest::newRow("primary blocked, 8.8.8.8 answers")
            << false << true << false << 800 << 2 << NetState::normal << NetState::unstable;
        QTest::newRow("only 9.9.9.9 answers")
            << false << false << true << 1200 << 3 << NetState::normal << NetState::unstable;
        QTest::newRow("nothing reachable")
            << false << false << false << 2100 << 3 << NetState::offline << NetState::offline;
    }
    void probeSequence()
    {
        QFETCH(bool, primaryUp);
        QFETCH(bool, fallbackAUp);
        QFETCH(bool, fallbackBUp);
        QFETCH(int, bytesPerStep);
        QFETCH(int, checksPerStep);
        QFETCH(NetState, afterThree);
        QFETCH(NetState, afterTwenty);

        EngineRig rig;
        rig.answers = {{primary.host, primaryUp ? std::optional<double>(20) : std::nullopt},
                       {fallbackA.host, fallbackAUp ? std::optional<double>(30) : std::nullopt},
                       {fallbackB.host, fallbackBUp ? std::optional<double>(40) : std::nullopt}};
        const bool reachable = primaryUp || fallbackAUp || fallbackBUp;
        // Nothing answers at all: neither does the HTTP check.
        if (!reachable)
            rig.httpOutcome = HttpCheck::failed;
        rig.start();
        // The first step's HTTP check; a step that reaches no target asks it anyway.
        QCOMPARE(rig.engine->bytesUsed(), bytesPerStep + (reachable ? 900 : 0));

        // The second step is passed over so that the third is measured alone. It is neither tick 1
        // nor tick 13, so no regular HTTP check falls into it, and with three samples no diagnosis
        // can start and add its own cost.
        rig.runSteps(1);
        const qint64 bytes = rig.engine->bytesUsed();
        const qint64 checks = rig.engine->checksSent();
        rig.runSteps(1);
        QCOMPARE(rig.engine->state(), afterThree);
        // The offline row is left out because its checksPerStep counts only the three probes,
        // while a step that reaches nothing also runs the HTTP check.
        if (afterThree != NetState::offline) {
            QCOMPARE(rig.engine->bytesUsed() - bytes, bytesPerStep);
            QCOMPARE(rig.engine->checksSent() - checks, checksPerStep);
        }
        // Targets are tried in order and stop at the first answer.
        const QStringList order{primary.host, fallbackA.host, fallbackB.host};
        QCOMPARE(rig.probed.mid(0, checksPerStep), order.mid(0, checksPerStep));

        // Remembers whether offline was ever reached in the steps that follow, since comparing the
        // final state alone would miss a short visit. Seventeen more steps bring the total to
        // twenty.
        bool everOffline = rig.engine->state() == NetState::offline;
        for (int i = 0; i < 17; ++i) {
            rig.runSteps(1);
            everOffline = everOffline || rig.engine->state() == NetState::offline;
        }
        QCOMPARE(rig.engine->state(), afterTwenty);
        QCOMPARE(everOffline, !reachable);
        // In the unreachable row each of the twenty steps counts as a failure. In the other rows
        // one answer, even from a fallback, is enough to keep the count at 0.
        QCOMPARE(rig.engine->consecutiveFailures(), reachable ? 0 : 20);
        // A fallback answer proves reachability, never latency.
        QCOMPARE(rig.engine->stats().answered, primaryUp ? 10 : 0);
        QCOMPARE(rig.engine->latencyHistory().size(), 20);
    }

    // The primary has no entry in the answers and so stays silent. Each step then records a lost
    // sample while the fallback proves the link is up. The fifth sample makes the loss count, and
    // with no answered sample there is no jitter to give, hence N/A.
    void fallbackLossBecomesUnstableAtThreshold()
    {
        EngineRig rig;
        rig.answers = {{fallbackA.host, 30.0}};
        rig.start();
        rig.runSteps(3);
        QCOMPARE(rig.engine->state(), NetState::normal); // 4 samples: too few to judge
        rig.runSteps(1);
        QCOMPARE(rig.engine->state(), NetState::unstable);
        QVERIFY(rig.hasEntry(QStringLiteral("State NORMAL -> UNSTABLE (loss 100%, jitter N/A)."), LogLevel::warn));
    }

    // The loss line names the pace the checks really go on at: Manual mode keeps its own.
    void lossLineNamesTheRealPace_data()
    {
        // Both rows share offlineSec 90 and manualIntervalSec 5. The two numbers differ so that
        // the line shows which of them the engine took.
        QTest::addColumn<bool>("adaptive");
        QTest::addColumn<QString>("line");
        QTest::newRow("adaptive") << true << QStringLiteral("Connection lost. Pausing checks to every 90s.");
        QTest::newRow("manual") << false << QStringLiteral("Connection lost. Pausing checks to every 5s.");
    }
    void lossLineNamesTheRealPace()
    {
        QFETCH(bool, adaptive);
        QFETCH(QString, line);
        Settings settings;
        settings.offlineSec = 90;
        settings.adaptive = adaptive;
        settings.manualIntervalSec = 5;
        EngineRig rig(settings);
        rig.answers.clear();
        rig.start();
        // With start() this is the third step in a row that reaches nothing, which is where the
        // state turns offline.
        rig.runSteps(2);
        QCOMPARE(rig.engine->state(), NetState::offline);
        QVERIFY(rig.hasEntry(line, LogLevel::error));
    }

    // Follows one outage from the loss to the return, including the length in the closing line,
    // the fresh read of the network and the cleared window. Going offline and coming back have
    // their own log lines, so no "State" line may appear beside them.
    void offlineAndRestored()
    {
        Settings settings;
        settings.offlineSec = 90;
        EngineRig rig(settings);
        rig.answers.clear();
        rig.httpOutcome = HttpCheck::failed;
        rig.start();
        rig.runSteps(2);
        QCOMPARE(rig.engine->state(), NetState::offline);
        QVERIFY(rig.hasEntry(QStringLiteral("Connection lost. Pausing checks to every 90s."), LogLevel::error));
        QCOMPARE(rig.linesContaining(QStringLiteral("State ")), 0);
        const QDateTime lostAt = *rig.engine->offlineSince();
        // Simulated probes answer without taking time unless probeDelay is set, so the moment of
        // loss is exactly the current time.
        QCOMPARE(lostAt, rig.time->now());
        // Each step that reached no target asked whether a portal holds the probes.
        QCOMPARE(rig.httpChecks, 3);
        rig.httpOutcome = HttpCheck::ok;

        // The next step's probe takes 5.7 s and answers 95.7 s after the loss.
        rig.answers = {{primary.host, 25.0}};
        rig.probeDelay = 5700ms;
        // The 90 s are the offline wait and the 5.7 s the probe's own delay. The line reports 95 s
        // for an outage of 95.7 s, so the length is cut down to whole seconds, not rounded.
        rig.time->advance(90s + 5700ms);
        QCOMPARE(lostAt.msecsTo(rig.time->now()), 95700);
        QCOMPARE(rig.engine->state(), NetState::normal);
        QCOMPARE(rig.log.entries().first().message, QStringLiteral("Connection restored after 95s."));
        QCOMPARE(rig.log.entries().first().level, LogLevel::good);
        QCOMPARE(rig.linesContaining(QStringLiteral("State ")), 0);
        QVERIFY(rig.engine->window().isEmpty());
        // Leaving offline reads the network again (the step's own read was 5.7 s earlier).
        QCOMPARE(rig.engine->infoAt(), std::optional<QDateTime>(rig.time->now()));
        // In offline every answering step runs the HTTP check.
        QCOMPARE(rig.httpChecks, 4);
    }

    void longOutageLeavesStraightToNormal()
    {
        // The lost samples of a long outage do not count against the restored link: the
        // step that reaches the network again is judged on its own sample.
        EngineRig rig;
        rig.answers.clear();
        rig.start();
        // Eight steps in all: the third turns the state offline and the next five add further lost
        // samples. They are 10 s apart, so the step that gets through comes six waits after the
        // loss, which is the 60 s in the restored line.
        rig.runSteps(7);
        QCOMPARE(rig.engine->state(), NetState::offline);
        QVERIFY(rig.engine->window().size() >= 5); // enough lost samples to judge unstable
        rig.answers = {{primary.host, 25.0}};
        rig.runSteps(1);
        QCOMPARE(rig.engine->state(), NetState::normal);
        QCOMPARE(rig.linesContaining(QStringLiteral("Running diagnostics")), 0);
        QCOMPARE(rig.linesContaining(QStringLiteral("State ")), 0);
        QVERIFY(rig.hasEntry(QStringLiteral("Connection restored after 60s."), LogLevel::good));
        // Leaving offline empties the window, so the answer that ended the outage is kept in the
        // latency history but not in the window. The step after it puts in the first new sample.
        QVERIFY(rig.engine->window().isEmpty());
        QCOMPARE(rig.engine->latencyHistory().lastOrNull(), std::optional<double>(25.0));
        rig.runSteps(1);
        QCOMPARE(rig.engine->state(), NetState::normal);
        QCOMPARE(rig.engine->window().size(), 1);
    }

    // Loss on a quiet line: every lost check is followed by one at the unstable pace,
    // so half the checks lost turn the state unstable within half a minute, not after
    // minutes at the idle pace.
    void halfTheChecksLostOnAQuietLine()
    {
        EngineRig rig;
        // Without scripted traffic the counters stand still, and that quiet is what lets the
        // engine become idle.
        rig.bridge.trafficSteps.clear();
        rig.start();
        QVERIFY(rig.stepUntil(NetState::idle));
        QCOMPARE(rig.engine->nextInterval(), 20s);

        int n = 0;
        // Only calls for the primary advance the counter, so its checks go lost, answered, lost,
        // answered. The fallback always answers, which keeps the state from turning offline.
        rig.answerFn = [&n](const ProbeTarget &target) -> std::optional<double> {
            if (target.host != primary.host)
                return 30.0;
            return n++ % 2 ? std::optional<double>(20.0) : std::nullopt;
        };
        // One loss alone does not change the state; it only shortens the next wait from 20 s to 3
        // s. With 20 s between all checks the second loss would come 40 s after the first, beyond
        // the 30 s allowed below.
        rig.runSteps(1);
        QVERIFY(rig.engine->lastCheckLost());
        QCOMPARE(rig.engine->state(), NetState::idle);
        QCOMPARE(rig.engine->nextInterval(), 3s);
        const QDateTime firstLoss = rig.time->now();
        QVERIFY(rig.stepUntil(NetState::unstable));
        QVERIFY2(firstLoss.secsTo(rig.time->now()) <= 30, qPrintable(QString::number(firstLoss.secsTo(rig.time->now()))));
    }

    // The system reporting that no network is up turns the state offline at once; the
    // network reported back ends the offline pause, and the next check runs at once.
    void reportedLinkDownIsOfflineAtOnce()
    {
        EngineRig rig;
        rig.bridge.info = infoOf(QStringLiteral("ethernet"), QStringLiteral("10.0.0.1"));
        rig.start();
        rig.runSteps(2);
        QCOMPARE(rig.engine->state(), NetState::normal);

        rig.answers.clear();
        rig.bridge.info = noneInfo();
        const QDateTime cutAt = rig.time->now();
        // Calls the function the engine placed in the bridge when it started. The engine then
        // reads the network again, finds none and turns offline without waiting for three failed
        // steps. The clock is not advanced, which the comparison with cutAt confirms.
        rig.bridge.networkChanged();
        QTRY_COMPARE(rig.engine->state(), NetState::offline);
        QCOMPARE(rig.time->now(), cutAt);
        QCOMPARE(rig.log.entries().first().message, QStringLiteral("Connection lost. Pausing checks to every 10s."));
        QCOMPARE(*rig.engine->offlineSince(), cutAt);

        // One failed check does not bring it back while the system reports no network.
        rig.time->advance(5s);
        // This offline state rests on the system's report, not on counted failures. One failure is
        // below the three that would cause it, and that low count must not be read as a reason to
        // leave it.
        QCOMPARE(rig.engine->consecutiveFailures(), 1);
        QCOMPARE(rig.engine->state(), NetState::offline);
        QCOMPARE(rig.engine->nextInterval(), 10s);

        rig.time->advance(2s);
        const int probes = rig.probed.size();
        rig.answers = {{primary.host, 20.0}};
        rig.bridge.info = infoOf(QStringLiteral("ethernet"), QStringLiteral("10.0.0.1"));
        rig.bridge.networkChanged();
        // The clock stands 7 s after the cut, in the middle of the 10 s pause. The return to
        // normal with exactly one more probe shows that the report itself woke the loop.
        QTRY_COMPARE(rig.engine->state(), NetState::normal);
        QCOMPARE(rig.probed.size(), probes + 1);
        QVERIFY(rig.hasEntry(QStringLiteral("Connection restored after 7s."), LogLevel::good));
    }

    // A step under way when the system reports the network gone found the network
    // before the report: it does not restore what the report said.
    void stepUnderWayDoesNotUndoAReportedLoss()
    {
        EngineRig rig;
        rig.bridge.info = infoOf(QStringLiteral("ethernet"), QStringLiteral("10.0.0.1"));
        rig.start();
        rig.runSteps(1);
        auto gate = std::make_shared<Completion>();
        // The gate is set just before the step, so this step's probe is the one held. The answers
        // stay as they were, so when the gate opens the probe succeeds, and that late success is
        // what must not end the reported outage.
        rig.probeGate = gate;
        rig.runSteps(1);
        QCOMPARE(rig.probesInFlight, 1);
        rig.bridge.info = noneInfo();
        rig.bridge.networkChanged();
        QTRY_COMPARE(rig.engine->state(), NetState::offline);
        gate->complete();
        QTRY_COMPARE(rig.probesInFlight, 0);
        QCOMPARE(rig.engine->state(), NetState::offline);
        QCOMPARE(rig.linesContaining(QStringLiteral("Connection restored")), 0);
    }

    // The probe is answered as usual here. The warning comes from the HTTP check of the first step
    // alone, so a portal is noticed even when the probes pass.
    void captivePortalIsLogged()
    {
        EngineRig rig;
        rig.httpOutcome = HttpCheck::captivePortal;
        rig.start();
        QVERIFY(rig.hasEntry(QStringLiteral("Captive portal detected: sign in to this network."), LogLevel::warn));
    }

    // A portal answering the check makes the network want a sign-in, with the portal's
    // address when it is a web address; while it lasts every step checks again, and the
    // check answering 204 again ends it with a line in the log.
    void signInWantedUntilTheCheckAnswersAgain_data()
    {
        // location is what the portal sent with its redirect and page is what the engine should
        // offer. Only the http and https addresses are kept. For other schemes, or no redirect at
        // all, a sign-in is still wanted but the page stays empty.
        QTest::addColumn<QUrl>("location");
        QTest::addColumn<QUrl>("page");
        const QUrl portal(QStringLiteral("http://portal.test/login"));
        QTest::newRow("redirect") << portal << portal;
        QTest::newRow("https redirect") << QUrl(QStringLiteral("https://portal.test/a?b=c")) << QUrl(QStringLiteral("https://portal.test/a?b=c"));
        QTest::newRow("no redirect") << QUrl() << QUrl();
        QTest::newRow("file address not kept") << QUrl(QStringLiteral("file:///etc/passwd")) << QUrl();
        QTest::newRow("script address not kept") << QUrl(QStringLiteral("javascript:alert(1)")) << QUrl();
    }
    void signInWantedUntilTheCheckAnswersAgain()
    {
        QFETCH(QUrl, location);
        QFETCH(QUrl, page);
        EngineRig rig;
        QSignalSpy changes(rig.engine.get(), &NetworkEngine::signInChanged);
        rig.httpOutcome = HttpCheck::captivePortal;
        rig.httpLocation = location;
        rig.start();
        QVERIFY(rig.engine->signInWanted());
        QCOMPARE(rig.engine->signInPage(), page);
        QCOMPARE(rig.engine->recommendations().value(0), signInAdvice());
        QCOMPARE(changes.size(), 1);

        // While the portal lasts, three steps mean three checks instead of one in twelve. The
        // signal stays at one because nothing about the sign-in changes between them.
        const int checks = rig.httpChecks;
        rig.runSteps(3);
        QCOMPARE(rig.httpChecks, checks + 3);
        QCOMPARE(changes.size(), 1);

        rig.httpOutcome = HttpCheck::ok;
        rig.runSteps(1);
        QVERIFY(!rig.engine->signInWanted());
        QVERIFY(rig.engine->signInPage().isEmpty());
        QCOMPARE(rig.log.entries().first().message,
                 QStringLiteral("Sign-in page gone: the network answers the check normally again."));
        QCOMPARE(rig.log.entries().first().level, LogLevel::good);
        QVERIFY(!rig.engine->recommendations().contains(signInAdvice()));
        QCOMPARE(changes.size(), 2);
        // Back to one check in twelve steps.
        rig.runSteps(5);
        QCOMPARE(rig.httpChecks, checks + 4);
    }

    // A portal that lets nothing through but its sign-in page: every probe fails, but
    // the check is redirected. The network wants a sign-in; it is neither offline nor
    // unstable (the probes are held, not lost), and the portal's end is seen at the
    // next step. A real outage after it is offline as ever.
    void portalHoldingEveryProbeIsNoOutage()
    {
        EngineRig rig;
        rig.answers.clear();
        rig.httpOutcome = HttpCheck::captivePortal;
        rig.httpLocation = QUrl(QStringLiteral("http://portal.test/login"));
        rig.start();
        // Twelve steps in all, each with an HTTP check, since no probe reaches a target. That is
        // well past the three failures that mean offline and the five samples that allow unstable,
        // yet neither may happen: held probes leave both the failure count and the window
        // untouched.
        rig.runSteps(11);
        QCOMPARE(rig.engine->state(), NetState::normal);
        QVERIFY(rig.engine->signInWanted());
        QCOMPARE(rig.engine->signInPage(), rig.httpLocation);
        QCOMPARE(rig.engine->recommendations().value(0), signInAdvice());
        QCOMPARE(rig.engine->consecutiveFailures(), 0);
        QVERIFY(rig.engine->window().isEmpty());
        QCOMPARE(rig.linesContaining(QStringLiteral("Connection lost")), 0);
        QCOMPARE(rig.linesContaining(QStringLiteral("UNSTABLE")), 0);
        // The portal is found again at each of the twelve steps but logged when it first appears.
        QCOMPARE(rig.linesContaining(QStringLiteral("Captive portal detected")), 1);
        QCOMPARE(rig.httpChecks, 12);

        // Signed in: the check answers 204 and the probes pass.
        rig.httpOutcome = HttpCheck::ok;
        rig.answers = {{primary.host, 20.0}};
        rig.runSteps(1);
        QVERIFY(!rig.engine->signInWanted());
        QCOMPARE(rig.engine->state(), NetState::normal);

        // Then the link really goes: nothing answers, the check neither.
        rig.answers.clear();
        rig.httpOutcome = HttpCheck::failed;
        // Counting starts afresh after the portal, so the usual three failed steps are needed
        // before the state is offline.
        rig.runSteps(3);
        QCOMPARE(rig.engine->state(), NetState::offline);
    }

    // An exception inside a step ends that step, not the loop. The error is logged with its text,
    // the step counts no check, and the next one comes after the normal wait.
    void stepErrorIsRecovered()
    {
        EngineRig rig;
        rig.probeThrows = QStringLiteral("probe exploded");
        rig.start();
        QVERIFY(rig.hasEntry(QStringLiteral("Engine error (recovered): probe exploded"), LogLevel::error));
        QCOMPARE(rig.engine->checksSent(), 0);
        // The loop goes on with its normal wait.
        rig.runSteps(1);
        // One check and not two: this is tick 2, so the HTTP check that belonged to the failed
        // first step is not made up for.
        QCOMPARE(rig.engine->checksSent(), 1);
        QCOMPARE(rig.engine->window().size(), 1);
        QCOMPARE(rig.linesContaining(QStringLiteral("Engine error")), 1);
    }

    // The very first read of the network throws during start(). The error is logged, and the
    // traffic timer and the loop must run all the same, or one failed read would leave the engine
    // standing still.
    void failedFirstReadStillStartsTheLoop()
    {
        EngineRig rig;
        rig.bridge.failInfoRead = true;
        rig.start();
        QVERIFY(rig.hasEntry(QStringLiteral("Engine error (recovered): info read exploded"), LogLevel::error));
        QVERIFY(rig.engine->trafficTimerRunning());
        QCOMPARE(rig.engine->state(), NetState::normal);
        rig.bridge.failInfoRead = false;
        // At 5 s a step, 65 s bring more samples than the window can hold, so its size stands at
        // its limit of 10. The time also crosses one 60 s refresh: the failed read and this one
        // make the two reads counted below.
        rig.time->advance(65s);
        QCOMPARE(rig.engine->window().size(), 10);
        QCOMPARE(rig.bridge.infoReads, 2);
        QCOMPARE(rig.linesContaining(QStringLiteral("Engine error")), 1);
    }

    // Switching background checks off in a running engine must stop probes and HTTP checks, while
    // the loop keeps turning and keeps reading the network description. The samples gathered
    // before the switch stay in the window and no new ones join them.
    void passiveModeSendsNothing()
    {
        EngineRig rig;
        rig.bridge.info = infoOf(QStringLiteral("wifi"));
        rig.bridge.trafficSteps.clear();
        rig.start();
        rig.runSteps(3);
        const auto windowBefore = rig.engine->window().items();
        const qint64 checksBefore = rig.engine->checksSent();
        const int probesBefore = int(rig.probed.size());
        const int httpBefore = rig.httpChecks;

        Settings passive;
        passive.backgroundChecks = false;
        rig.engine->updateSettings(passive);
        const int readsBefore = rig.bridge.infoReads;
        // Counters that barely move: idle, 20 s steps.
        rig.time->advance(10min);
        QCOMPARE(rig.probed.size(), probesBefore);
        QCOMPARE(rig.httpChecks, httpBefore);
        QCOMPARE(rig.engine->checksSent(), checksBefore);
        QCOMPARE(rig.engine->window().items(), windowBefore);
        QCOMPARE(rig.engine->state(), NetState::idle);
        QCOMPARE(rig.engine->consecutiveFailures(), 0);
        // The network description is still read at least every 60 s.
        QVERIFY(rig.bridge.infoReads - readsBefore >= 9);
        // A refresh is due after 60 s but happens on a step, and idle steps are 20 s apart, so a
        // description can be almost 80 s old before it is read again.
        QVERIFY(rig.engine->infoAt()->secsTo(rig.time->now()) < 80);

        // No active adapter: offline without a single probe.
        rig.bridge.info = noneInfo();
        // Two minutes are enough for a refresh to find that no network is up. In passive mode that
        // description is what decides offline, since there are no failed probes to count.
        rig.time->advance(2min);
        QCOMPARE(rig.engine->state(), NetState::offline);
        QCOMPARE(rig.probed.size(), probesBefore);
        QVERIFY(rig.hasEntry(QStringLiteral("Network changed: Wi-Fi -> Disconnected."), LogLevel::info));
    }

    // Drives the state by traffic alone. Passive mode keeps the engine's own bytes out of the
    // figures, so the rates follow directly from what the test adds to the counters.
    void trafficLines()
    {
        Settings passive;
        passive.backgroundChecks = false;
        EngineRig rig(passive);
        rig.bridge.counters = CounterPair{1000, 1000};
        rig.bridge.trafficSteps.clear();
        rig.start();
        // Moves the received counter by `bytes` before each of `samples` traffic samples.
        const auto feed = [&rig](qint64 bytes, int samples) {
            for (int i = 0; i < samples; ++i) {
                rig.bridge.counters->received += bytes;
                rig.time->advance(3s);
            }
        };

        // 462900 bytes per 3 s: 1234.4 kbit/s.
        feed(462900, 4);
        QCOMPARE(*rig.engine->trafficNow(), 1234.4);
        QCOMPARE(rig.engine->state(), NetState::busy);
        QVERIFY(rig.hasEntry(QStringLiteral("State NORMAL -> BUSY (traffic 1234 kbps)."), LogLevel::info));

        // 100 kbit/s: back to normal, a line without detail.
        feed(37500, 12);
        QCOMPARE(rig.engine->state(), NetState::normal);
        QCOMPARE(rig.log.entries().first().message, QStringLiteral("State BUSY -> NORMAL."));
        QCOMPARE(rig.log.entries().first().level, LogLevel::info);

        // A quiet machine: idle, with its traffic figure.
        feed(0, 20);
        QCOMPARE(rig.engine->state(), NetState::idle);
        QVERIFY(rig.hasEntry(QStringLiteral("State NORMAL -> IDLE (traffic 0 kbps)."), LogLevel::info));
    }

    // A step that leaves the state alone still emits changed, because its new sample has to reach
    // listeners. The log stays silent, or it would gain a line every few seconds.
    void sameStateNotifiesWithoutALine()
    {
        EngineRig rig;
        rig.start();
        QSignalSpy changes(rig.engine.get(), &NetworkEngine::changed);
        const int lines = int(rig.console.size());
        rig.runSteps(1);
        QCOMPARE(rig.engine->state(), NetState::normal);
        QVERIFY(changes.count() >= 1);
        QCOMPARE(rig.console.size(), lines);
    }

    // The counters include what the engine itself sends and receives, so each sample takes the
    // engine's own bytes off before it works out a rate.
    void trafficSampleSubtractsOwnChecks()
    {
        // Nothing reachable and a 3 s manual interval: each step adds exactly 2100 own
        // bytes (three probes and the HTTP check), and each sample sees the step of 3 s
        // before.
        EngineRig rig(manual(3));
        rig.answers.clear();
        rig.httpOutcome = HttpCheck::failed;
        rig.bridge.counters = CounterPair{1000, 1000};
        rig.bridge.trafficSteps.clear();
        rig.start();
        rig.time->advance(3s); // first sample: reference only
        QVERIFY(rig.engine->downKbps().isEmpty());
        QCOMPARE(rig.engine->lastCounters(), std::optional<CounterPair>(CounterPair{1000, 1000}));

        // Half of the 2100 own bytes is taken off each direction. Down: (3000000 - 1050) * 8 / 3 s
        // = 7997.2 kbit/s. Up: (600000 - 1050) * 8 / 3 s = 1597.2 kbit/s. trafficNow() is their
        // sum, 9594.4.
        rig.bridge.counters = CounterPair{1000 + 3000000, 1000 + 600000};
        rig.time->advance(3s);
        QCOMPARE(rig.engine->downKbps().size(), 1);
        QCOMPARE(*rig.engine->downKbps().lastOrNull(), 7997.2);
        QCOMPARE(*rig.engine->upKbps().lastOrNull(), 1597.2);
        QCOMPARE(*rig.engine->trafficNow(), 9594.4);
    }

    // A counter lower than at the last reading gives no usable difference. The sample is dropped
    // for both directions, though the sent counter did not fall, and the new reading becomes the
    // reference. The next 3000 bytes over 3 s then read as 8.0 kbit/s.
    void counterResetSkipsOneSample()
    {
        Settings passive;
        passive.backgroundChecks = false;
        EngineRig rig(passive);
        rig.bridge.counters = CounterPair{5000000, 5000000};
        rig.bridge.trafficSteps.clear();
        rig.start();
        rig.time->advance(3s);
        rig.bridge.counters = CounterPair{100, 5000000}; // the received counter was reset
        rig.time->advance(3s);
        QVERIFY(rig.engine->downKbps().isEmpty());
        QCOMPARE(rig.engine->lastCounters()->received, 100);
        rig.bridge.counters = CounterPair{100 + 3000, 5000000};
        rig.time->advance(3s);
        QCOMPARE(rig.engine->downKbps().items(), QList<double>{8.0});
        QCOMPARE(rig.engine->upKbps().items(), QList<double>{0.0});
    }

    // Whatever the counters did while they could not be followed is no rate: after a spell
    // without counters (a link without carrier), a change of interfaces or a long pause,
    // the next reading only sets the reference, and sampling goes on from there.
    void breakInCountersStartsNewReference_data()
    {
        QTest::addColumn<QString>("gap");
        QTest::newRow("counters gone for a while") << "absent";
        QTest::newRow("another set of interfaces") << "interfaces";
        QTest::newRow("reading long after the last") << "late";
    }
    void breakInCountersStartsNewReference()
    {
        QFETCH(QString, gap);
        Settings passive;
        passive.backgroundChecks = false;
        EngineRig rig(passive);
        const QStringList card{QStringLiteral("eth0")};
        // The third member names the interfaces the counters were summed over. Sums over different
        // sets cannot be subtracted from each other, which is what the "interfaces" row relies on.
        rig.bridge.counters = CounterPair{1000, 1000, card};
        rig.bridge.trafficSteps.clear();
        rig.start();
        rig.time->advance(3s);

        // A terabyte in one sample would come out as billions of kbit/s if it were taken as a
        // rate. Any sample that wrongly spans the break would therefore show up in downKbps and as
        // a BUSY line.
        const qint64 flood = 1000000000000;
        CounterPair after{1000 + flood, 1000 + flood, card};
        if (gap == QLatin1String("absent")) {
            // One sample passes with no counters at all. They had worked before, so this must not
            // bring the "unavailable" warning that the last check looks for.
            rig.bridge.counters = std::nullopt;
            rig.time->advance(3s);
        } else if (gap == QLatin1String("interfaces")) {
            after.interfaces.append(QStringLiteral("wlan0"));
        } else {
            // The clock is set 40 s ahead, so the next reading lies far more than one 3 s interval
            // after the last.
            rig.time->jumpTo(rig.time->now().addSecs(40));
        }
        rig.bridge.counters = after;
        rig.time->advance(3s);
        QVERIFY(rig.engine->downKbps().isEmpty());
        QCOMPARE(rig.engine->trafficNow(), std::nullopt);

        // 3000 bytes in 3 s are 8.0 kbit/s. The list must hold this one value, which shows that
        // the sample before it set the reference and added nothing.
        rig.bridge.counters->received += 3000;
        rig.time->advance(3s);
        QCOMPARE(rig.engine->downKbps().items(), QList<double>{8.0});
        QVERIFY(rig.engine->countersAvailable());
        QCOMPARE(rig.linesContaining(QStringLiteral("BUSY")), 0);
        QCOMPARE(rig.linesContaining(QStringLiteral("unavailable")), 0);
    }

    // The warning belongs to the engine's whole life, not to a run: stopping and starting again
    // must not repeat it. Without a traffic figure the engine can judge neither busy nor idle, so
    // neither state may appear.
    void countersUnavailableWarnOnce()
    {
        EngineRig rig;
        rig.bridge.counters = std::nullopt;
        rig.start();
        for (int i = 0; i < 2; ++i) {
            // Samples are 3 s apart, so half an hour brings about 600 reads and both rounds
            // together pass the 1000 checked below.
            rig.time->advance(30min);
            rig.stop();
            rig.start();
        }
        QVERIFY(rig.bridge.counterReads > 1000);
        QCOMPARE(rig.linesContaining(QStringLiteral("System traffic counters unavailable: busy/idle detection disabled.")),
                 1);
        QVERIFY(!rig.engine->countersAvailable());
        QVERIFY(!rig.engine->trafficNow().has_value());
        QCOMPARE(rig.linesContaining(QStringLiteral("BUSY")) + rig.linesContaining(QStringLiteral("IDLE")), 0);
    }

    // An empty line means that nothing may be logged. Leaving "unknown" is silent, because
    // learning the type for the first time is no change, while going from a known type to unknown
    // is reported.
    void networkChangeLines_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("line");
        QTest::newRow("unknown to wifi: silent") << "unknown" << "wifi" << "";
        QTest::newRow("wifi to ethernet") << "wifi" << "ethernet" << "Network changed: Wi-Fi -> Ethernet.";
        QTest::newRow("ethernet to none") << "ethernet" << "none" << "Network changed: Ethernet -> Disconnected.";
        QTest::newRow("cellular to unknown") << "cellular" << "unknown" << "Network changed: Mobile data -> Unknown.";
        QTest::newRow("same type: silent") << "wifi" << "wifi" << "";
    }
    // The engine is never started, so the two refreshes are the only things that can log or
    // notify. The first sets up the "from" type and the second is the one measured. It emits
    // changed once even when the type stays the same, because other fields such as the gateway may
    // be new.
    void networkChangeLines()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, line);
        EngineRig rig;
        rig.bridge.info = infoOf(from);
        testing_support::awaitVoid(rig.engine->refreshInfo(), 1s);
        const int lines = int(rig.console.size());
        rig.bridge.info = infoOf(to, QStringLiteral("10.0.0.1"));
        QSignalSpy changes(rig.engine.get(), &NetworkEngine::changed);
        testing_support::awaitVoid(rig.engine->refreshInfo(), 1s);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(rig.engine->info().gateway, std::optional<QString>(QStringLiteral("10.0.0.1")));
        QCOMPARE(rig.engine->infoAt(), std::optional<QDateTime>(rig.time->now()));
        if (line.isEmpty()) {
            QCOMPARE(rig.console.size(), lines);
        } else {
            QCOMPARE(rig.console.size(), lines + 1);
            QVERIFY(rig.hasEntry(line, LogLevel::info));
        }
    }

    // Two refreshes are started while Wi-Fi is still the known type, and both come back with
    // Ethernet. If each compared its result with the type known when it began, both would report
    // the change. The second to finish must see what the first has already stored.
    void overlappingRefreshesReportAChangeOnce()
    {
        EngineRig rig;
        rig.bridge.info = infoOf(QStringLiteral("wifi"));
        testing_support::awaitVoid(rig.engine->refreshInfo(), 1s);
        const auto first = std::make_shared<Completion>();
        const auto second = std::make_shared<Completion>();
        // One gate for each read, in order, so both reads are under way before either may finish.
        rig.bridge.infoGates = {first, second};
        rig.bridge.info = infoOf(QStringLiteral("ethernet"));
        auto a = rig.engine->refreshInfo();
        auto b = rig.engine->refreshInfo();
        first->complete();
        second->complete();
        testing_support::awaitVoid(std::move(a), 1s);
        testing_support::awaitVoid(std::move(b), 1s);
        QCOMPARE(rig.linesContaining(QStringLiteral("Network changed: Wi-Fi -> Ethernet.")), 1);
    }

    // Covers the bridge's change report over the engine's life: taken while running, withdrawn by
    // stop(), taken again at the next start, and harmless once the engine is destroyed.
    void reportedNetworkChangeIsReadAtOnce()
    {
        EngineRig rig(manual(5));
        rig.bridge.info = infoOf(QStringLiteral("wifi"));
        rig.start();
        QVERIFY(rig.bridge.networkChanged);
        const int reads = rig.bridge.infoReads;

        // No simulated time passes: the minute's refresh cannot be what reads it.
        rig.bridge.info = infoOf(QStringLiteral("ethernet"), QStringLiteral("10.0.0.1"));
        rig.bridge.networkChanged();
        QTRY_COMPARE(rig.bridge.infoReads, reads + 1);
        QCOMPARE(rig.engine->info().type, QStringLiteral("ethernet"));
        QVERIFY(rig.hasEntry(QStringLiteral("Network changed: Wi-Fi -> Ethernet."), LogLevel::info));

        // Stopped, the engine takes no more reports; a report kept by the bridge after
        // the engine is gone reaches nothing.
        const std::function<void()> kept = rig.bridge.networkChanged;
        rig.stop();
        QVERIFY(!rig.bridge.networkChanged);
        kept();
        QCOMPARE(rig.bridge.infoReads, reads + 1);
        rig.start();
        QVERIFY(rig.bridge.networkChanged);
        rig.engine.reset();
        kept();
        rig.bridge.networkChanged();
        // The one read added since the stop is that of the second start(). Neither call made after
        // the engine was destroyed led to another.
        QCOMPARE(rig.bridge.infoReads, reads + 2);
    }

    // Without IPv4 the probes, the diagnosis lookup and the DNS test use the providers'
    // IPv6 addresses under the same rules; with IPv4, or when the address is unknown,
    // nothing changes.
    void networkWithoutIpv4UsesIpv6Addresses_data()
    {
        QTest::addColumn<QString>("localIp");
        QTest::addColumn<QStringList>("dnsServers");
        QTest::addColumn<bool>("ipv6");
        QTest::addColumn<QString>("diagnosisServer");
        // Offering a server of each family shows which one the diagnosis picks. When only an IPv6
        // address is present and no IPv6 server is listed, the lookup goes to the primary IPv6
        // target instead of an IPv4 server that cannot be reached.
        const QStringList both{QStringLiteral("192.0.2.53"), QStringLiteral("2001:db8::53")};
        QTest::newRow("IPv4 address") << "192.0.2.10" << both << false << "192.0.2.53";
        QTest::newRow("IPv6 address only") << "2001:db8::10" << both << true << "2001:db8::53";
        QTest::newRow("IPv6 only, no IPv6 server known") << "2001:db8::10" << QStringList{QStringLiteral("192.0.2.53")}
                                                       << true << "2606:4700:4700::1111";
        // A mapped address is an IPv4 address in IPv6 notation and so counts as having IPv4. In
        // the next row 169.254.x.x is what a machine gives itself when it gets no address, so it
        // does not count.
        QTest::newRow("IPv4-mapped address") << "::ffff:192.0.2.10" << both << false << "192.0.2.53";
        QTest::newRow("self-assigned IPv4 address") << "169.254.7.7" << both << true << "2001:db8::53";
        QTest::newRow("address unknown") << "" << both << false << "192.0.2.53";
    }
    void networkWithoutIpv4UsesIpv6Addresses()
    {
        QFETCH(QString, localIp);
        QFETCH(QStringList, dnsServers);
        QFETCH(bool, ipv6);
        QFETCH(QString, diagnosisServer);
        EngineRig rig;
        const ProbeTarget primary6{QStringLiteral("2606:4700:4700::1111"), 443};
        const ProbeTarget fallback6{QStringLiteral("2001:4860:4860::8888"), 443};
        int lookups6 = 0;
        int benchmarks6 = 0;
        // The rig's own engine is replaced by one with an IPv6 side. The added functions count
        // their calls and pass them on to the rig, so rig.dnsAsked and rig.benchmarkServers record
        // both families and the counters tell which path was used.
        EngineWiring wiring = rig.wiring();
        wiring.targets6 = {primary6, fallback6};
        wiring.dnsLookup6 = [&rig, &lookups6](QString server, QString name) {
            ++lookups6;
            return rig.dns(std::move(server), std::move(name));
        };
        wiring.dnsBenchmark6 = [&rig, &benchmarks6](QStringList servers) {
            ++benchmarks6;
            return rig.benchmark(std::move(servers));
        };
        rig.engine = std::make_unique<NetworkEngine>(&rig.bridge, &rig.log, Settings(), wiring);
        // Must be set before start(), because the first step already chooses its targets from this
        // description.
        rig.bridge.info = infoOf(QStringLiteral("ethernet"), QStringLiteral("fe80::1"), dnsServers);
        if (!localIp.isEmpty())
            rig.bridge.info.localIp = localIp;
        // The primary of each family stays silent, so the loss makes the step unstable
        // and the diagnosis runs; a fallback answers.
        rig.answers = {{fallbackA.host, 30.0}, {fallback6.host, 30.0}};

        rig.start();
        rig.runSteps(4);
        QCOMPARE(rig.engine->state(), NetState::unstable);
        const QStringList expectedProbes = ipv6 ? QStringList{primary6.host, fallback6.host}
                                                : QStringList{primary.host, fallbackA.host};
        QCOMPARE(rig.probed.mid(0, 2), expectedProbes);
        // As sets, the probes of all five steps must match too, so no step may have tried a target
        // of the other family.
        QCOMPARE(QSet<QString>(rig.probed.begin(), rig.probed.end()), QSet<QString>(expectedProbes.begin(), expectedProbes.end()));
        QCOMPARE(rig.dnsAsked, QStringList{diagnosisServer});
        QCOMPARE(lookups6, ipv6 ? 1 : 0);
        // The same log texts on either family.
        QCOMPARE(rig.linesContaining(QStringLiteral("Running diagnostics: router ping + DNS response time.")), 1);

        testing_support::awaitTask(rig.engine->runDnsTest(), 1s);
        // The benchmark gets the whole server list, both families included. What changes with the
        // family is which of the two benchmark functions is called.
        QCOMPARE(rig.benchmarkServers, QList<QStringList>{dnsServers});
        QCOMPARE(benchmarks6, ipv6 ? 1 : 0);
    }

    // An unstable connection is traced along the checks' path: the verdict is logged as one
    // sentence, counted in the program's own data use, and the advice follows it instead
    // of telling the user to reconnect. The trace runs at most every 5 minutes.
    void diagnosisTracesThePath()
    {
        EngineRig rig;
        rig.bridge.info = infoOf(QStringLiteral("ethernet"), QStringLiteral("10.0.0.1"), {QStringLiteral("10.0.0.53")});
        rig.answers = {{fallbackA.host, 30.0}};
        // A path whose losses begin at hop 3, past the router. The sentence and the advice checked
        // below both follow from that hop number.
        rig.traceResult = samples::lossyPath(3);
        qint64 checksAtTrace = 0, bytesAtTrace = 0;
        // Notes the totals when the trace begins. The handler for traced compares them again, so
        // the trace's 50 checks and 7400 bytes (148 for each) must be booked before the signal
        // goes out.
        rig.onTrace = [&] {
            checksAtTrace = rig.engine->checksSent();
            bytesAtTrace = rig.engine->bytesUsed();
        };
        QList<TraceRecord> records;
        QObject::connect(rig.engine.get(), &NetworkEngine::traced, [&](const TraceRecord &r) {
            records << r;
            QCOMPARE(rig.engine->checksSent() - checksAtTrace, 50);
            QCOMPARE(rig.engine->bytesUsed() - bytesAtTrace, 7400);
        });
        QList<DiagnosisRecord> diagnoses;
        QObject::connect(rig.engine.get(), &NetworkEngine::diagnosed,
                         [&](const DiagnosisRecord &d) { diagnoses << d; });

        rig.start();
        rig.runSteps(4);
        QCOMPARE(rig.engine->state(), NetState::unstable);
        QCOMPARE(rig.traced, QList<ProbeTarget>{primary});
        QCOMPARE(records.size(), 1);
        // The record carries the time of the diagnosis that asked for the trace, so the two can be
        // matched later.
        QCOMPARE(records.first().at, rig.engine->lastDiagnosisAt().value());
        const QString sentence = QStringLiteral(
            "The losses start in your provider's network (hop 3) and carry on to the end of the path (50% lost at "
            "the end).");
        QCOMPARE(records.first().verdict, sentence);
        QVERIFY(rig.hasEntry(sentence, LogLevel::warn));

        const QString advice = QStringLiteral("Your router is fine; the losses start in your provider's network (hop "
                                              "3). Save a report for your provider from History.");
        QVERIFY2(rig.engine->recommendations().contains(advice), qPrintable(rig.engine->recommendations().join('|')));
        for (const QString &text : rig.engine->recommendations())
            QVERIFY2(!text.contains(QStringLiteral("reconnect")), qPrintable(text));
        QCOMPARE(diagnoses.size(), 1);
        QVERIFY(diagnoses.first().recommendations.contains(advice));

        // The next diagnosis a minute later asks the router and DNS again, but does not trace.
        rig.time->advance(65s);
        QCOMPARE(rig.linesContaining(QStringLiteral("Running diagnostics")), 2);
        QCOMPARE(rig.traced.size(), 1);
        // The first diagnosis 5 minutes after the trace traces again, and only that one.
        rig.time->advance(400s);
        QVERIFY(rig.linesContaining(QStringLiteral("Running diagnostics")) >= 6);
        QCOMPARE(rig.traced.size(), 2);
        QCOMPARE(records.size(), 2);
    }

    // Loss that starts at the router keeps the advice to reconnect and says what to try.
    void tracedLossAtTheRouter()
    {
        EngineRig rig;
        rig.bridge.info = infoOf(QStringLiteral("ethernet"), QStringLiteral("10.0.0.1"), {QStringLiteral("10.0.0.53")});
        rig.answers = {{fallbackA.host, 30.0}};
        // Same setup as the test above, but the losses begin at hop 1, the router itself. The
        // general loss advice, dropped when the provider is at fault, stays first here and the
        // router advice follows it.
        rig.traceResult = samples::lossyPath(1);
        rig.start();
        rig.runSteps(4);
        const QStringList texts = rig.engine->recommendations();
        QVERIFY(texts.size() >= 2);
        QVERIFY(texts[0].startsWith(QStringLiteral("Packet loss is")));
        QVERIFY(texts[1].startsWith(QStringLiteral("The losses start at your router (hop 1). Restart the router")));
        QVERIFY(rig.hasEntry(QStringLiteral("The losses start at your router (hop 1) and carry on to the end of the "
                                            "path (50% lost at the end). The problem is on your local network."),
                             LogLevel::warn));
    }

    // Separates the two rhythms of an unstable connection: steps every few seconds and a diagnosis
    // at most once in 60 s.
    void oneDiagnosisPerMinute()
    {
        Settings settings;
        // Unstable steps 5 s apart divide the minute evenly, so one of them falls exactly 60 s
        // after the first diagnosis and the limit can be tested at its edge.
        settings.unstableSec = 5;
        EngineRig rig(settings);
        rig.bridge.info = infoOf(QStringLiteral("ethernet"), QStringLiteral("10.0.0.1"), {QStringLiteral("10.0.0.53")});
        // Alternating 10 and 100 ms: jitter 90 ms.
        int n = 0;
        rig.answerFn = [&n](const ProbeTarget &) { return std::optional<double>(++n % 2 ? 10.0 : 100.0); };
        rig.start();
        rig.runSteps(4);
        QCOMPARE(rig.engine->state(), NetState::unstable);
        QVERIFY(rig.hasEntry(QStringLiteral("State NORMAL -> UNSTABLE (loss 0%, jitter 90 ms)."), LogLevel::warn));
        QCOMPARE(rig.linesContaining(QStringLiteral("Running diagnostics")), 1);
        const QDateTime firstAt = rig.time->now();
        QCOMPARE(rig.engine->lastDiagnosisAt(), std::optional<QDateTime>(firstAt));

        // Another unstable step 5 s later starts none, nor does any within the minute.
        rig.runSteps(1);
        QCOMPARE(rig.engine->state(), NetState::unstable);
        QCOMPARE(rig.linesContaining(QStringLiteral("Running diagnostics")), 1);
        rig.time->advance(50s);
        QCOMPARE(firstAt.secsTo(rig.time->now()), 55);
        QCOMPARE(rig.linesContaining(QStringLiteral("Running diagnostics")), 1);
        // The step 60 s after the first diagnosis starts the next one.
        rig.time->advance(5s);
        QCOMPARE(rig.linesContaining(QStringLiteral("Running diagnostics")), 2);
        QCOMPARE(firstAt.secsTo(*rig.engine->lastDiagnosisAt()), 60);

        // Two diagnoses, so two pings of the gateway, each with four echoes. The DNS lookup goes
        // to the first server in the network description.
        QCOMPARE(rig.pinged, (QStringList{QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.1")}));
        QCOMPARE(rig.pingCounts.first(), 4);
        QCOMPARE(rig.dnsAsked.first(), QStringLiteral("10.0.0.53"));
        // The step that turned unstable counts as the first, and the twelve steps from 5 s to 60 s
        // after it make thirteen.
        QCOMPARE(rig.engine->unstableTicks(), 13);
    }

    // The 3 s pace of an unstable connection is meant for a short spell. At the twentieth unstable
    // step the wait grows to the normal 5 s, so a line that stays bad does not cost the faster
    // rate for ever. The state itself remains unstable.
    void longUnstableSpellSlowsToNormalPace()
    {
        EngineRig rig;
        rig.answers = {{fallbackA.host, 30.0}};
        rig.start();
        rig.runSteps(4);
        QCOMPARE(rig.engine->state(), NetState::unstable);
        QCOMPARE(rig.currentInterval(), 3s);
        rig.runSteps(18);
        QCOMPARE(rig.engine->unstableTicks(), 19);
        QCOMPARE(rig.currentInterval(), 3s);
        rig.runSteps(1);
        QCOMPARE(rig.engine->unstableTicks(), 20);
        QCOMPARE(rig.currentInterval(), 5s);
        const int probes = int(rig.probed.size());
        rig.time->advance(4999ms);
        QCOMPARE(rig.probed.size(), probes);
        rig.time->advance(1ms);
        // Compared with "more than" because one step here sends two probes: the silent primary and
        // then the fallback.
        QVERIFY(rig.probed.size() > probes);
    }

    // Each row gives what the router and the DNS server answer, and the lines, levels and bytes
    // that must follow. A ping costs 592 bytes and a lookup 160, which makes 752. Without a
    // gateway only the lookup is left.
    void diagnosisLines_data()
    {
        QTest::addColumn<std::optional<QString>>("gateway");
        // Two kinds of silence are kept apart. An empty optional means the ping could not run at
        // all, while a PingResult with no times means that it ran and nothing came back. Each has
        // its own log text.
        QTest::addColumn<std::optional<PingResult>>("ping");
        QTest::addColumn<QStringList>("dnsServers");
        QTest::addColumn<std::optional<double>>("dnsMs");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<LogLevel>>("levels");
        QTest::addColumn<int>("bytes");

        const std::optional<QString> gw = QStringLiteral("192.168.1.1");
        const QStringList dns{QStringLiteral("192.168.1.53")};
        const QString running = QStringLiteral("Running diagnostics: router ping + DNS response time.");
        using Levels = QList<LogLevel>;

        QTest::newRow("router fine, DNS fine")
            << gw << std::optional<PingResult>(PingResult{4, {12.3, 12.3, 12.3, 12.3}}) << dns
            << std::optional<double>(23.5)
            << QStringList{running, QStringLiteral("Router 192.168.1.1: 12.3 ms avg, 0% loss."),
                           QStringLiteral("DNS 192.168.1.53 answered in 24 ms.")}
            << Levels{LogLevel::warn, LogLevel::info, LogLevel::info} << 752;
        // Three answers to four echoes are 25% loss, which makes the router line a warning even at
        // 10 ms. For DNS the limit lies just above 150 ms: 150.5 warns here, while 150.0 in the
        // next row does not.
        QTest::newRow("router loses one of four, DNS slow")
            << gw << std::optional<PingResult>(PingResult{4, {10, 10, 10}}) << dns << std::optional<double>(150.5)
            << QStringList{running, QStringLiteral("Router 192.168.1.1: 10.0 ms avg, 25% loss."),
                           QStringLiteral("DNS 192.168.1.53 answered in 151 ms.")}
            << Levels{LogLevel::warn, LogLevel::warn, LogLevel::warn} << 752;
        QTest::newRow("router slow on average")
            << gw << std::optional<PingResult>(PingResult{4, {30.2, 30.2, 30.2, 30.2}}) << dns
            << std::optional<double>(150.0)
            << QStringList{running, QStringLiteral("Router 192.168.1.1: 30.2 ms avg, 0% loss."),
                           QStringLiteral("DNS 192.168.1.53 answered in 150 ms.")}
            << Levels{LogLevel::warn, LogLevel::warn, LogLevel::info} << 752;
        QTest::newRow("router silent, DNS silent")
            << gw << std::optional<PingResult>(PingResult{4, {}}) << dns << std::optional<double>()
            << QStringList{running,
                           QStringLiteral("Router 192.168.1.1 did not answer ping (many routers block it; not proof of "
                                          "a fault)."),
                           QStringLiteral("DNS 192.168.1.53 did not answer within 2 s.")}
            << Levels{LogLevel::warn, LogLevel::info, LogLevel::warn} << 752;
        // The bytes stay at 752 although no ping ran, so the cost is booked for the attempt and
        // not for its result.
        QTest::newRow("ping cannot run")
            << gw << std::optional<PingResult>() << dns << std::optional<double>(5.0)
            << QStringList{running, QStringLiteral("Router ping unavailable on this device."),
                           QStringLiteral("DNS 192.168.1.53 answered in 5 ms.")}
            << Levels{LogLevel::warn, LogLevel::info, LogLevel::info} << 752;
        QTest::newRow("no gateway, no DNS servers: 1.1.1.1 is timed")
            << std::optional<QString>() << std::optional<PingResult>() << QStringList() << std::optional<double>(9.0)
            << QStringList{running, QStringLiteral("DNS 1.1.1.1 answered in 9 ms.")}
            << Levels{LogLevel::warn, LogLevel::info} << 160;
    }
    // The first four steps only fill the window. Their cost is set aside, so that the fifth step
    // and the diagnosis it starts are measured by themselves.
    void diagnosisLines()
    {
        QFETCH(std::optional<QString>, gateway);
        QFETCH(std::optional<PingResult>, ping);
        QFETCH(QStringList, dnsServers);
        QFETCH(std::optional<double>, dnsMs);
        QFETCH(QStringList, lines);
        QFETCH(QList<LogLevel>, levels);
        QFETCH(int, bytes);

        EngineRig rig;
        rig.bridge.info = infoOf(QStringLiteral("ethernet"), gateway, dnsServers);
        rig.pingResult = ping;
        rig.dnsAnswerMs = dnsMs;
        rig.answers = {{primary.host, std::nullopt}, {fallbackA.host, 30.0}};
        rig.start();
        rig.runSteps(3);
        const qint64 bytesBefore = rig.engine->bytesUsed();
        const qint64 checksBefore = rig.engine->checksSent();
        rig.runSteps(1); // the fifth step: unstable, the diagnosis runs

        QCOMPARE(rig.engine->state(), NetState::unstable);
        // 800 bytes and two checks are the step's own probes, the silent primary and the fallback.
        // The diagnosis adds one check for each line after its heading, so three lines make 2 + 3
        // - 1 = 4.
        QCOMPARE(rig.engine->bytesUsed() - bytesBefore, 800 + bytes);
        QCOMPARE(rig.engine->checksSent() - checksBefore, 2 + lines.size() - 1);
        QCOMPARE(rig.engine->gatewayPing(), gateway ? ping : std::nullopt);
        QStringList newest = rig.newestMessages(int(lines.size()));
        // The newest messages come last line first, so they are reversed to match the order in the
        // table. The level check below reaches the same order by counting its index down instead.
        std::reverse(newest.begin(), newest.end());
        QCOMPARE(newest, lines);
        for (int i = 0; i < levels.size(); ++i)
            QCOMPARE(rig.log.entries().at(int(levels.size()) - 1 - i).level, levels.at(i));
    }

    // Stopping ends the loop but not a diagnosis already under way. The lookup's line is still
    // logged and its 160 bytes still counted, because the request had gone out, and finishing must
    // not bring the state back from stopped.
    void diagnosisRunningAtStopCompletes()
    {
        EngineRig rig;
        rig.answers = {{fallbackA.host, 30.0}};
        rig.dnsAnswerMs = 12.0;
        rig.dnsGate = std::make_shared<Completion>();
        const std::shared_ptr<Completion> slowDns = rig.dnsGate;
        rig.start();
        rig.runSteps(4);
        QCOMPARE(rig.linesContaining(QStringLiteral("Running diagnostics")), 1);
        rig.stop();

        const qint64 bytes = rig.engine->bytesUsed();
        slowDns->complete();
        QVERIFY(rig.hasEntry(QStringLiteral("DNS 1.1.1.1 answered in 12 ms."), LogLevel::info));
        QCOMPARE(rig.engine->bytesUsed(), bytes + 160);
        QCOMPARE(rig.engine->state(), NetState::stopped);
    }

    // The ping the user asks for sends five echoes, where the diagnosis sends four. Its result is
    // stored as the latest gateway ping and returned as well, but it adds nothing to the engine's
    // data use or check count.
    void gatewayPingOnDemand()
    {
        EngineRig rig;
        QSignalSpy changes(rig.engine.get(), &NetworkEngine::changed);
        // No gateway: nothing changes, nobody is told.
        QCOMPARE(testing_support::awaitTask(rig.engine->runGatewayPing(), 1s), std::optional<PingResult>());
        QCOMPARE(changes.count(), 0);
        QVERIFY(rig.pinged.isEmpty());

        rig.bridge.info = infoOf(QStringLiteral("wifi"), QStringLiteral("10.1.1.1"));
        testing_support::awaitVoid(rig.engine->refreshInfo(), 1s);
        rig.pingResult = PingResult{5, {1, 2, 3, 4, 5}};
        changes.clear();
        QCOMPARE(testing_support::awaitTask(rig.engine->runGatewayPing(), 1s), rig.pingResult);
        QCOMPARE(rig.pingCounts, QList<int>{5});
        QCOMPARE(rig.engine->gatewayPing(), rig.pingResult);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(rig.engine->bytesUsed(), 0);
        QCOMPARE(rig.engine->checksSent(), 0);
    }

    // A speed test on a quiet line: its bytes reach the counters beyond what the tester
    // reports (the encryption's share, data still in flight when its streams close), also
    // after the result is in. None of it is other programs' traffic: the state stays IDLE
    // and the traffic figure quiet, during the test and for 10 s after it.
    void ownSpeedTestNeverReadsAsOtherTraffic()
    {
        EngineRig rig;
        rig.bridge.trafficSteps.clear();
        rig.start();
        QVERIFY(rig.stepUntil(NetState::idle));

        double worst = 0;
        bool busy = false;
        // Looked at after every advance, because a wrong busy state or a traffic peak could come
        // and go between two checks. A missing traffic figure counts as 0.
        const auto watch = [&rig, &worst, &busy] {
            worst = std::max(worst, rig.engine->trafficNow().value_or(0));
            busy = busy || rig.engine->state() == NetState::busy;
        };
        rig.speedGate = std::make_shared<Completion>();
        const std::shared_ptr<Completion> gate = rig.speedGate;
        rig.speedResult = SpeedResult{40.0, 38.0, 30000000, std::nullopt, rig.time->now()};
        auto task = rig.engine->runSpeedTest();
        for (int i = 0; i < 3; ++i) {
            // The counters get 12 MB while the tester reports 10 MB. Taking off only what was
            // reported would leave 2 MB in 3 s, about 5333 kbit/s, far above the 1234 kbit/s that
            // counts as busy in trafficLines.
            rig.bridge.counters->received += 12000000;
            rig.speedOnBytes(10000000);
            rig.time->advance(3s);
            watch();
        }
        gate->complete();
        QVERIFY(!rig.engine->speedTesting());
        // What was in flight when the streams closed arrives within the next second.
        rig.time->advance(400ms);
        rig.bridge.counters->received += 2000000;
        // Twenty half seconds after the first 400 ms reach just past the 10 s that belong to the
        // test, so the watch also covers the moment when normal sampling takes over again.
        for (int i = 0; i < 20; ++i) {
            rig.time->advance(500ms);
            watch();
        }
        QVERIFY2(!busy, qPrintable(rig.console.join(QLatin1Char('\n'))));
        QVERIFY2(worst < 30, qPrintable(QString::number(worst)));
        QCOMPARE(rig.engine->state(), NetState::idle);
        // The line's own traffic is read again after the tail.
        QVERIFY(rig.engine->downKbps().size() >= 3);
        QCOMPARE(rig.engine->downKbps().items().constLast(), 0.0);
    }

    // While a speed test runs the engine knows what it has moved and its rate over the
    // last second; a cancel ends it at once, says so and keeps no result.
    void speedTestProgressAndCancel()
    {
        EngineRig rig;
        rig.start();
        rig.speedGate = std::make_shared<Completion>();
        QSignalSpy tested(rig.engine.get(), &NetworkEngine::speedTested);
        // Starts with a value on purpose: only a cancelled run that really hands back an empty
        // result can make it empty.
        std::optional<SpeedResult> outcome{SpeedResult{}};
        bool done = false;
        // The coroutine gets everything as parameters, which are copied into its own frame.
        // Captures would belong to the lambda object instead. A QCoro task starts running when it
        // is called, so the speed test is under way as soon as run() returns.
        auto run = [](NetworkEngine *engine, std::optional<SpeedResult> *out, bool *finished) -> QCoro::Task<> {
            *out = co_await engine->runSpeedTest();
            *finished = true;
        };
        auto task = run(rig.engine.get(), &outcome, &done);
        QCOMPARE(rig.engine->speedBytesSoFar(), 0);
        QCOMPARE(rig.engine->speedRateMbps(), std::optional<double>());
        // 1.25 MB every 100 ms: 100 Mbit/s.
        for (int i = 0; i < 12; ++i) {
            rig.speedOnBytes(1250000);
            rig.time->advance(100ms);
        }
        rig.speedOnBytes(1250000);
        QCOMPARE(rig.engine->speedBytesSoFar(), 13 * 1250000);
        QVERIFY(rig.engine->speedRateMbps());
        QVERIFY2(qAbs(*rig.engine->speedRateMbps() - 100.0) < 0.5, qPrintable(QString::number(*rig.engine->speedRateMbps())));
        // A new phase has no rate until it has run a while.
        rig.speedOnPhase(QStringLiteral("upload"));
        QCOMPARE(rig.engine->speedRateMbps(), std::optional<double>());

        rig.engine->cancelSpeedTest();
        QTRY_VERIFY(done);
        QCOMPARE(rig.speedCancels, 1);
        QCOMPARE(outcome, std::optional<SpeedResult>());
        QVERIFY(!rig.engine->speedTesting());
        QVERIFY(!rig.engine->lastSpeed());
        QVERIFY(rig.engine->speedHistory().isEmpty());
        QCOMPARE(tested.size(), 0);
        // Thirteen pieces of 1250000 bytes are 16250000 bytes, and divided by 1048576 that gives
        // the 15.5 MB shown.
        QCOMPARE(rig.log.entries().first().message, QStringLiteral("Speed test cancelled (used 15.5 MB). No result kept."));
        QCOMPARE(rig.linesContaining(QStringLiteral("Speed: ")), 0);
        // What it moved is still counted.
        QVERIFY(rig.engine->bytesUsed() >= 13 * 1250000);
        // Nothing to cancel now.
        rig.engine->cancelSpeedTest();
        QCOMPARE(rig.speedCancels, 1);
    }

    // A cancelled DNS test keeps no results and says so; the lookups it sent are counted.
    void dnsTestCancel()
    {
        EngineRig rig;
        rig.bridge.info = infoOf(QStringLiteral("wifi"), QStringLiteral("192.168.1.1"), {QStringLiteral("192.168.1.1")});
        rig.start();
        rig.benchmarkResults = {DnsResult{QStringLiteral("Google"), QStringLiteral("8.8.8.8"), {10, 10}}};
        rig.benchmarkGate = std::make_shared<Completion>();
        const std::shared_ptr<Completion> gate = rig.benchmarkGate;
        QSignalSpy tested(rig.engine.get(), &NetworkEngine::dnsTested);
        // Holds an empty list at first, which differs from no result at all, so the comparison
        // below shows that the cancel cleared it.
        std::optional<QList<DnsResult>> outcome{QList<DnsResult>{}};
        bool done = false;
        auto run = [](NetworkEngine *engine, std::optional<QList<DnsResult>> *out, bool *finished) -> QCoro::Task<> {
            *out = co_await engine->runDnsTest();
            *finished = true;
        };
        auto task = run(rig.engine.get(), &outcome, &done);
        QVERIFY(rig.engine->dnsTesting());
        const qint64 bytes = rig.engine->bytesUsed();
        // Unlike the speed test, a DNS test does not end on the cancel itself. Its lookups are
        // already out, so it stays in the cancelling state until they return, and then their
        // result is dropped.
        rig.engine->cancelDnsTest();
        QVERIFY(rig.engine->dnsCancelling());
        gate->complete();
        QTRY_VERIFY(done);
        QCOMPARE(outcome, std::optional<QList<DnsResult>>());
        QVERIFY(!rig.engine->dnsResults());
        QCOMPARE(tested.size(), 0);
        QVERIFY(!rig.engine->dnsTesting() && !rig.engine->dnsCancelling());
        QCOMPARE(rig.log.entries().first().message, QStringLiteral("DNS test cancelled. No result kept."));
        // The one resolver has two samples, so two lookups of 160 bytes are counted although the
        // result is thrown away.
        QCOMPARE(rig.engine->bytesUsed(), bytes + 2 * 160);
    }

    // A speed test fills the line, and a probe sent meanwhile would measure the test instead of
    // the connection. The loop therefore keeps ticking without probing and leaves the state alone
    // until the test has ended.
    void speedTestPausesProbes()
    {
        EngineRig rig;
        rig.start();
        rig.speedGate = std::make_shared<Completion>();
        const std::shared_ptr<Completion> gate = rig.speedGate;
        rig.speedResult = SpeedResult{93.46, std::nullopt, 12897484, QStringLiteral("upload: HTTP 503"), rig.time->now()};
        std::optional<SpeedResult> outcome;
        bool done = false;
        auto run = [](NetworkEngine *engine, std::optional<SpeedResult> *out, bool *finished) -> QCoro::Task<> {
            *out = co_await engine->runSpeedTest();
            *finished = true;
        };
        auto task = run(rig.engine.get(), &outcome, &done);

        QVERIFY(rig.engine->speedTesting());
        QCOMPARE(rig.engine->speedPhase(), std::optional<QString>(QStringLiteral("download")));
        // The tester is given the 40 MB download budget, while the log names the most the whole
        // test may use, half as much again for the upload: 40 * 1.5 = 60.
        QVERIFY(rig.hasEntry(QStringLiteral("Speed test started (budget 60 MB max)."), LogLevel::info));
        QCOMPARE(rig.speedBudgets, QList<qint64>{40 * 1048576LL});
        // A second test while one runs: absent at once.
        QCOMPARE(testing_support::awaitTask(rig.engine->runSpeedTest(), 1s), std::optional<SpeedResult>());

        const int probes = int(rig.probed.size());
        const NetState state = rig.engine->state();
        // Two minutes at 5 s a step are 24 ticks, so the loop is plainly alive while the probe
        // count stands still.
        rig.time->advance(2min);
        QCOMPARE(rig.probed.size(), probes);
        QCOMPARE(rig.engine->state(), state);
        QVERIFY(rig.engine->tick() > 20);

        const qint64 bytes = rig.engine->bytesUsed();
        const qint64 checks = rig.engine->checksSent();
        rig.speedOnPhase(QStringLiteral("upload"));
        QCOMPARE(rig.engine->speedPhase(), std::optional<QString>(QStringLiteral("upload")));
        // Bytes of the running test go straight into the data use. They are neither checks nor
        // part of the own bytes that the next traffic sample takes off.
        rig.speedOnBytes(5000);
        QCOMPARE(rig.engine->bytesUsed(), bytes + 5000);
        QCOMPARE(rig.engine->checksSent(), checks);
        QCOMPARE(rig.engine->ownBytesSinceSample(), 0);

        gate->complete();
        QVERIFY(done);
        QCOMPARE(outcome, std::optional<SpeedResult>(rig.speedResult));
        QVERIFY(!rig.engine->speedTesting());
        QCOMPARE(rig.engine->speedPhase(), std::optional<QString>());
        QCOMPARE(rig.engine->lastSpeed(), outcome);
        QCOMPARE(rig.engine->speedHistory().size(), 1);
        // 12897484 / 1048576 gives 12.3 MB. The upload failed, so the line names the reason and
        // becomes a warning, yet the result is kept because the download was measured.
        QVERIFY(rig.hasEntry(QStringLiteral("Speed: down 93.5 Mbps, up N/A, used 12.3 MB (upload: HTTP 503)."),
                             LogLevel::warn));
        // Probing resumes.
        rig.runSteps(1);
        QCOMPARE(rig.probed.size(), probes + 1);
    }

    // budgetBytes is what the tester may download, and the figure in the line is one and a half
    // times that, rounded up: 1 MB gives 1.5 and shows as 2. The network type selects between the
    // two settings, with mobile data taking the metered one.
    void speedTestBudgetAndHistory_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("budgetMb");
        QTest::addColumn<int>("meteredMb");
        QTest::addColumn<qint64>("budgetBytes");
        QTest::addColumn<QString>("line");
        QTest::newRow("default") << "ethernet" << 40 << 8 << 40 * 1048576LL << "Speed test started (budget 60 MB max).";
        QTest::newRow("mobile data, 1 MB: 1.5 goes up") << "cellular" << 40 << 1 << 1048576LL
                                                         << "Speed test started (budget 2 MB max).";
        QTest::newRow("mobile data default") << "cellular" << 40 << 8 << 8 * 1048576LL
                                             << "Speed test started (budget 12 MB max).";
    }
    // The network is read before the tests because the engine is not started here, and without a
    // known type the mobile rows would not get their metered budget.
    void speedTestBudgetAndHistory()
    {
        QFETCH(QString, type);
        QFETCH(int, budgetMb);
        QFETCH(int, meteredMb);
        QFETCH(qint64, budgetBytes);
        QFETCH(QString, line);
        Settings settings;
        settings.speedBudgetMb = budgetMb;
        settings.meteredBudgetMb = meteredMb;
        EngineRig rig(settings);
        rig.bridge.info = infoOf(type);
        testing_support::awaitVoid(rig.engine->refreshInfo(), 1s);
        QCOMPARE(rig.engine->speedBudgetBytes(), budgetBytes);

        // One run more than the history can hold. The run with 0 Mbps drops out at the front, so
        // the list goes from 1.0 to 30.0 with the newest at the end.
        for (int i = 0; i < 31; ++i) {
            rig.speedResult = SpeedResult{double(i), 1.25, 1048576, std::nullopt, rig.time->now()};
            testing_support::awaitTask(rig.engine->runSpeedTest(), 1s);
        }
        QVERIFY(rig.hasEntry(line, LogLevel::info));
        QVERIFY(rig.hasEntry(QStringLiteral("Speed: down 30.0 Mbps, up 1.3 Mbps, used 1.0 MB."), LogLevel::good));
        QCOMPARE(rig.speedBudgets.first(), budgetBytes);
        QCOMPARE(rig.engine->speedHistory().size(), 30);
        QCOMPARE(rig.engine->speedHistory().first().downMbps, std::optional<double>(1.0));
        QCOMPARE(rig.engine->speedHistory().last().downMbps, std::optional<double>(30.0));
    }

    // The log line says when the upload rate counts what was sent (the system could not
    // say what was acknowledged), and gives no rate where none was measured.
    void speedLogLine_data()
    {
        // An empty upload rate shows as N/A and the line keeps its good level, because no error
        // text came with the result. In speedTestPausesProbes such a text turns the line into a
        // warning.
        QTest::addColumn<std::optional<double>>("up");
        QTest::addColumn<bool>("countedAsSent");
        QTest::addColumn<QString>("line");
        QTest::newRow("acknowledged") << std::optional<double>(1.25) << false
                                      << "Speed: down 30.0 Mbps, up 1.3 Mbps, used 1.0 MB.";
        QTest::newRow("counted as sent") << std::optional<double>(1.25) << true
                                         << "Speed: down 30.0 Mbps, up 1.3 Mbps, used 1.0 MB (upload counted as sent).";
        QTest::newRow("nothing acknowledged in time") << std::optional<double>() << false
                                                      << "Speed: down 30.0 Mbps, up N/A, used 1.0 MB.";
    }
    void speedLogLine()
    {
        QFETCH(std::optional<double>, up);
        QFETCH(bool, countedAsSent);
        QFETCH(QString, line);
        EngineRig rig;
        // The last member says that the upload was counted as sent. It changes only the note at
        // the end of the line; the rate is printed the same way.
        rig.speedResult = SpeedResult{30.0, up, 1048576, std::nullopt, rig.time->now(), countedAsSent};
        const auto outcome = testing_support::awaitTask(rig.engine->runSpeedTest(), 1s);
        QVERIFY(outcome.has_value());
        QCOMPARE(outcome->upMbps, up);
        QVERIFY2(rig.hasEntry(line, LogLevel::good), qPrintable(line));
    }

    // The latency under load follows the result line in the log and goes to the history
    // with the test; a test that sent no latency probe adds no line.
    void speedLatencyLine()
    {
        EngineRig rig;
        SpeedResult result{30.0, 10.0, 1048576, std::nullopt, rig.time->now()};
        // This result carries a count of latency probes, while the second rig below leaves latency
        // at its defaults. That is the difference between a result with a latency line and one
        // without.
        result.latency.probesSent = 30;
        result.latency.idleSent = 5;
        result.latency.idleAnswered = 5;
        result.latency.idleMedianMs = 20.0;
        result.latency.idleJitterMs = 1.0;
        // Ten answers of 200 ms against an idle 20 ms are 180 ms added on download, and eight of
        // 50 ms add 30 on upload. The line names the worse direction. 200 ms for a round trip
        // gives 60000 / 200 = 300 a minute.
        result.latency.down = loadedLatencyOf(QList<std::optional<double>>(10, 200.0), 20.0, 190.0);
        result.latency.up = loadedLatencyOf(QList<std::optional<double>>(8, 50.0), 20.0, std::nullopt);
        // Must come after both directions are filled in, since the grade is worked out from them.
        gradeLatency(result.latency);
        rig.speedResult = result;
        QList<SpeedRecord> kept;
        QObject::connect(rig.engine.get(), &NetworkEngine::speedTested, rig.engine.get(),
                         [&kept](const SpeedRecord &record) { kept.append(record); });
        QVERIFY(testing_support::awaitTask(rig.engine->runSpeedTest(), 1s).has_value());
        const QList<LogEntry> entries = rig.log.entries();
        QVERIFY(entries.size() >= 2);
        // The newest entry comes first, so the latency line at 0 was written after the result line
        // at 1.
        QCOMPARE(entries.at(0).message,
                 QStringLiteral("Latency under load: +180 ms on download (grade C). Video calls may stutter and online "
                                "games lag while something else downloads; streaming copes. A router with smart queue "
                                "management (SQM) or QoS fixes this. Responsiveness: 300 round trips a minute (fair)."));
        QCOMPARE(entries.at(0).level, LogLevel::warn);
        QVERIFY(entries.at(1).message.startsWith(QLatin1String("Speed: down 30.0 Mbps, up 10.0 Mbps")));
        QCOMPARE(kept.size(), 1);
        QVERIFY(kept.first().latency.has_value());
        QCOMPARE(kept.first().latency->grade, std::optional<QString>(QStringLiteral("C")));
        QCOMPARE(kept.first().latency->downAddedMs, std::optional<double>(180.0));
        QCOMPARE(kept.first().latency->downStreamRttMs, std::optional<double>(190.0));
        QCOMPARE(kept.first().latency->rpm, std::optional<int>(300));

        EngineRig quiet;
        quiet.speedResult = SpeedResult{30.0, 10.0, 1048576, std::nullopt, quiet.time->now()};
        QVERIFY(testing_support::awaitTask(quiet.engine->runSpeedTest(), 1s).has_value());
        for (const LogEntry &entry : quiet.log.entries())
            QVERIFY(!entry.message.startsWith(QLatin1String("Latency under load")));
    }

    // Runs the DNS test without starting the engine and follows it from the first network read to
    // the verdict and the advice. It then runs it again with the current resolver in front.
    void dnsTest()
    {
        EngineRig rig;
        rig.bridge.info = infoOf(QStringLiteral("wifi"), std::nullopt, {QStringLiteral("192.168.1.1")});
        rig.benchmarkResults = {
            DnsResult{QStringLiteral("Cloudflare"), QStringLiteral("1.1.1.1"), {10, 12, 11, 13, 12}, 35, true},
            DnsResult{QStringLiteral("Current (system)"), QStringLiteral("192.168.1.1"), {40, 42, 41, 45, 44}},
            DnsResult{QStringLiteral("Quad9"), QStringLiteral("9.9.9.9"), {std::nullopt, std::nullopt, std::nullopt,
                                                                         std::nullopt, std::nullopt}},
        };
        rig.benchmarkGate = std::make_shared<Completion>();
        const std::shared_ptr<Completion> gate = rig.benchmarkGate;
        QSignalSpy changes(rig.engine.get(), &NetworkEngine::changed);

        std::optional<QList<DnsResult>> outcome;
        bool done = false;
        auto run = [](NetworkEngine *engine, std::optional<QList<DnsResult>> *out, bool *finished) -> QCoro::Task<> {
            *out = co_await engine->runDnsTest();
            *finished = true;
        };
        auto task = run(rig.engine.get(), &outcome, &done);
        QVERIFY(rig.engine->dnsTesting());
        // The network was unknown, so it was read first.
        QCOMPARE(rig.bridge.infoReads, 1);
        QCOMPARE(rig.benchmarkServers, QList<QStringList>{{QStringLiteral("192.168.1.1")}});
        // A second call while one runs returns empty at once, without waiting for the gate or
        // asking for another benchmark.
        QCOMPARE(testing_support::awaitTask(rig.engine->runDnsTest(), 1s), std::optional<QList<DnsResult>>());

        gate->complete();
        QVERIFY(done);
        QVERIFY(!rig.engine->dnsTesting());
        QCOMPARE(outcome, std::optional<QList<DnsResult>>(rig.benchmarkResults));
        QCOMPARE(rig.engine->dnsResults(), outcome);
        // Five lookups each, and Cloudflare's fresh name.
        QCOMPARE(rig.engine->bytesUsed(), 160 * 16);
        QCOMPARE(rig.engine->checksSent(), 0);
        QCOMPARE(rig.engine->ownBytesSinceSample(), 0);
        QCOMPARE(changes.count(), 3); // started, refreshed, ended
        QVERIFY(rig.hasEntry(QStringLiteral("DNS test: Cloudflare 12 ms, Current (system) 42 ms, Quad9 N/A. Faster "
                                            "option: Cloudflare."),
                             LogLevel::good));
        QVERIFY(rig.engine->recommendations().contains(
            QStringLiteral("Cloudflare DNS answered in 12 ms, faster than your current DNS. Consider switching (DNS "
                           "only affects lookup time, not download speed).")));

        // The current resolver fastest: it is fine, and no refresh is needed this time.
        std::swap(rig.benchmarkResults[0], rig.benchmarkResults[1]);
        testing_support::awaitTask(rig.engine->runDnsTest(), 1s);
        QCOMPARE(rig.bridge.infoReads, 1);
        QCOMPARE(rig.log.entries().first().message,
                 QStringLiteral("DNS test: Current (system) 42 ms, Cloudflare 12 ms, Quad9 N/A. Current DNS is fine."));
    }

    // A day of monitoring with calm hours, jitter bursts, lost probes, outages and swinging
    // traffic: everything stays bounded and no step ever fails.
    void aSimulatedDayStaysBounded()
    {
        EngineRig rig;
        rig.bridge.info = infoOf(QStringLiteral("wifi"), QStringLiteral("192.168.1.1"), {QStringLiteral("192.168.1.1")});
        quint64 n = 0;
        const SimulatedTimeSource *clock = rig.time.get();
        const QDateTime dayStart = clock->now();
        // A made-up day, decided by the simulated minute and by a counter of all probes. The
        // outage test comes first and silences every target. After it a fallback always answers,
        // so jitter bursts and single losses touch the primary alone.
        rig.answerFn = [&n, clock, dayStart](const ProbeTarget &target) -> std::optional<double> {
            ++n;
            const qint64 minute = dayStart.secsTo(clock->now()) / 60;
            if (minute % 180 < 3)
                return std::nullopt; // a three-minute outage every three hours
            if (target.host != primary.host)
                return 30.0;
            // In a burst the primary answers each time, so a step sends one probe and the
            // counter's parity flips with every step. The samples then swing between 15 and 150
            // ms.
            if (minute % 47 < 4)
                return n % 2 ? 15.0 : 150.0; // jitter bursts
            if (n % 29 == 0)
                return std::nullopt;
            return 18.0 + double(n % 5);
        };
        rig.bridge.trafficSteps.clear();
        rig.start();

        long halfDayRssKb = 0;
        for (int minute = 0; minute < 24 * 60; ++minute) {
            // The first reading is taken after twelve hours, when the histories and the log have
            // had time to fill to their limits. Growth after that would be memory that keeps
            // growing.
            if (minute == 12 * 60)
                halfDayRssKb = residentKb();
            // Heavy downloads for a few minutes of every half hour, otherwise light use.
            rig.bridge.counters->received += (minute % 30 < 4) ? 30000000 : 20000;
            rig.bridge.counters->sent += 60000;
            // Each minute's traffic is added in one piece before the clock moves, so it lands in a
            // single 3 s sample and the rest of the minute reads as quiet.
            rig.time->advance(1min);
        }

        QCOMPARE(dayStart.secsTo(rig.time->now()), 24 * 3600);
        // The second half of the day runs in the memory of the first (a loose bound: the
        // allocator may keep a little more). AddressSanitizer holds freed blocks back on
        // purpose, so there the bound would measure its quarantine, not the engine.
#ifndef __SANITIZE_ADDRESS__
        QVERIFY2(residentKb() - halfDayRssKb < 2048,
                 qPrintable(QStringLiteral("grew %1 kB").arg(residentKb() - halfDayRssKb)));
#else
        Q_UNUSED(halfDayRssKb);
#endif
        QCOMPARE(rig.linesContaining(QStringLiteral("Engine error")), 0);
        // The console keeps every line, while the log the engine writes to holds no more than
        // maxEntries. The first comparison proves that the limit was really passed, without which
        // the second would say little.
        QVERIFY(rig.console.size() > AppLog::maxEntries);
        QCOMPARE(rig.log.entries().size(), AppLog::maxEntries);
        // Every kind of day went by.
        for (const char *seen : {"Connection lost.", "Connection restored", "-> BUSY", "-> UNSTABLE", "Running diagnostics"})
            QVERIFY2(rig.linesContaining(QString::fromLatin1(seen)) > 0, seen);
        // No interval is longer than 30 s.
        QVERIFY(rig.engine->tick() >= 24 * 3600 / 30);
        QCOMPARE(rig.engine->latencyHistory().size(), NetworkEngine::historyCapacity);
        QCOMPARE(rig.engine->window().size(), NetworkEngine::windowCapacity);
        QCOMPARE(rig.engine->downKbps().size(), NetworkEngine::historyCapacity);
        QCOMPARE(rig.engine->upKbps().size(), NetworkEngine::historyCapacity);
        // Only the loop's wait and the traffic timer are scheduled; no probe is left hanging.
        QCOMPARE(rig.time->pendingTimers(), 2);
        QCOMPARE(rig.probesInFlight, 0);
        QVERIFY(rig.engine->state() != NetState::stopped);

        rig.stop();
        QCOMPARE(rig.time->pendingTimers(), 0);
    }

    // The new settings are in force at once (the waiting loop steps, listeners hear of
    // it), and a failed file write reaches the caller without taking them back.
    void saveSettingsAppliesThenWrites_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::newRow("written") << true;
        QTest::newRow("write fails") << false;
    }
    // Saving goes through the services object, which hands the settings to the engine and to the
    // store. Both rows expect the engine to hold the new settings. They differ in whether a file
    // exists afterwards and whether the caller sees an exception.
    void saveSettingsAppliesThenWrites()
    {
        QFETCH(bool, writable);
        QTemporaryDir tmp;
        SettingsStore store(tmp.path());
        if (!writable) // a directory where the temporary file goes makes the write fail
            QVERIFY(QDir().mkpath(store.file() + QStringLiteral(".tmp")));
        EngineRig rig;
        rig.start();
        QCOMPARE(rig.probed.size(), 1);
        QSignalSpy changes(rig.engine.get(), &NetworkEngine::changed);
        const AppServices services{&rig.bridge, &store, &rig.log, rig.engine.get()};

        const Settings next = manual(7);
        if (writable)
            testing_support::awaitVoid(services.saveSettings(next), 2s);
        else
            QVERIFY_THROWS_EXCEPTION(SettingsSaveError, testing_support::awaitVoid(services.saveSettings(next), 2s));

        QCOMPARE(rig.engine->settings(), next);
        // The loop wakes up to them at the next turn of the event loop.
        QTRY_COMPARE(rig.probed.size(), 2);
        QVERIFY(changes.count() >= 1);
        QCOMPARE(QFileInfo::exists(store.file()), writable);
        if (writable)
            QCOMPARE(testing_support::awaitTask(store.load(), 2s), next);
    }

    // The engine passes its own state and network type on to the advice. Offline on mobile data
    // must give the text about mobile data, and the score falls to 0.
    void recommendationsFollowTheEngine()
    {
        EngineRig rig;
        rig.answers.clear();
        rig.bridge.info = infoOf(QStringLiteral("cellular"));
        rig.start();
        rig.runSteps(2);
        QCOMPARE(rig.engine->recommendations(),
                 QStringList{QStringLiteral("No connection. Check that mobile data is on, then try reconnecting or "
                                            "restarting your router.")});
        QCOMPARE(rig.engine->score(), std::optional<int>(0));
        // No test here sets thresholds, so the engine has to report the built-in ones.
        QCOMPARE(rig.engine->thresholds(), Thresholds{});
    }
};

// Supplies a main() with a QCoreApplication, which gives the tests an event loop without needing a
// display. The class is declared in this source file and not in a header, so its moc output has to
// be included right after it.
QTEST_GUILESS_MAIN(EngineTest)
#include "engine_test.moc"
