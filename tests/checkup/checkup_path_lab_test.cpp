// The checkup's path check over a real chain of routers (app -> home router -> the
// provider's access router -> its edge -> a far router -> target, each a namespace that
// forwards and answers expired probes itself), with the engine's own trace.
#include "net/checkup/path_check.h"

#include "coro_wait.h"
#include "fake_bridge.h"
#include "lab_net.h"
#include "core/models/app_log.h"
#include "net/engine/network_engine.h"
#include "net/probe/path_trace.h"

#include <QElapsedTimer>
#include <QTest>

using namespace std::chrono_literals;

namespace {

const QStringList subnets{"10.80.1", "100.64.80", "198.51.100", "203.0.113", "192.0.2"};
constexpr quint16 targetPort = 4431;

// Many quick rounds: a hop that loses 60% shows as lossy every time.
QCoro::Task<std::optional<PathTrace>> quickTrace(ProbeTarget target, std::shared_ptr<bool> cancelled)
{
    TraceOptions options;
    options.samples = 16;
    options.roundInterval = 30ms;
    options.probeTimeout = 250ms;
    options.cancelled = std::move(cancelled);
    co_return co_await tracePath(std::move(target), options);
}

} // namespace

class CheckupPathLabTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (!lab::isRoot() || !lab::haveProgram(QStringLiteral("ip")) || !lab::haveProgram(QStringLiteral("iptables")))
            QSKIP("needs root, ip and iptables to build the chain of namespaces");
        m_chain = std::make_unique<lab::RouterChain>(subnets);
        QVERIFY2(m_chain->ok(), qPrintable(m_chain->error()));
        QVERIFY(m_chain->enterApp());
        m_bridge.info = unknownInfo();
        m_bridge.info.type = QStringLiteral("ethernet");
        m_bridge.info.gateway = m_chain->hopAddress(1);
    }
    void cleanupTestCase() { m_chain.reset(); }
    void cleanup()
    {
        for (int node = 1; m_chain && node < m_chain->nodes(); ++node)
            m_chain->iptables(node, {QStringLiteral("-F")});
    }

    // The provider's access router loses 60% of what it forwards to its edge: the check
    // names hop 3, in the provider's network, and says what to do, and the trace's
    // probes count once in the engine and in the checkup.
    void lossInAMiddleHopIsNamed()
    {
        QVERIFY(m_chain->iptables(2, {"-A", "FORWARD", "-o", m_chain->outwardLink(2), "-m", "statistic", "--mode",
                                      "random", "--probability", "0.6", "-j", "DROP"})
                    .isEmpty());
        EngineWiring wiring = labWiring();
        wiring.pathTrace = quickTrace;
        NetworkEngine engine(&m_bridge, &m_log, Settings{}, wiring);
        auto counter = std::make_shared<CheckCounter>();
        const CheckFinding finding = testing_support::awaitTask(checkPath(&engine, counter, 10s), 30s);
        QCOMPARE(finding.kind, CheckKind::path);
        QCOMPARE(finding.status, CheckStatus::problem);
        QVERIFY2(finding.finding.startsWith(QStringLiteral("The losses start in your provider's network (hop 3) and "
                                                           "carry on to the end of the path (")),
                 qPrintable(finding.finding));
        QVERIFY2(!finding.finding.contains(QStringLiteral(". ")), qPrintable(finding.finding));
        QCOMPARE(finding.advice, QStringLiteral("Save a report for your provider from History."));
        QVERIFY(engine.lastTrace());
        QCOMPARE(counter->packets(), engine.lastTrace()->probesSent);
        QCOMPARE(engine.checksSent(), counter->packets());
        QCOMPARE(engine.bytesUsed(), counter->bytes());
        QCOMPARE(checkupSummary({finding}), finding.finding + u' ' + finding.advice);
    }

    // The program's own trace, one round a second: with the check's time the verdict is
    // firm and the check ends within its limit; with a few seconds only, too few rounds
    // name nothing and the check says it could not check, in that time.
    void theProgramsTraceKeepsTheChecksTime_data()
    {
        QTest::addColumn<int>("traceMs");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("finding");
        QTest::newRow("the checkup's time") << 9200 << int(CheckStatus::fine)
                                            << QStringLiteral("No loss or delay that carries on along the path to "
                                                              "192.0.2.2 (5 hops).");
        // Three rounds (at 0, 1 and 2 s), give or take one on a busy machine.
        QTest::newRow("too short for a verdict") << 2500 << int(CheckStatus::couldNotCheck)
                                                 << QStringLiteral("Too few answers to say where the trouble starts (");
    }
    void theProgramsTraceKeepsTheChecksTime()
    {
        QFETCH(int, traceMs);
        QFETCH(int, status);
        QFETCH(QString, finding);
        EngineWiring wiring = labWiring();
        wiring.pathTrace = EngineWiring::production().pathTrace;
        NetworkEngine engine(&m_bridge, &m_log, Settings{}, wiring);
        QElapsedTimer clock;
        clock.start();
        const CheckFinding found = testing_support::awaitTask(
            checkPath(&engine, std::make_shared<CheckCounter>(), std::chrono::milliseconds(traceMs)), 30s);
        QVERIFY2(clock.elapsed() < traceMs + 1500, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(found.finding.startsWith(finding), qPrintable(found.finding));
        QCOMPARE(int(found.status), status);
        QVERIFY(found.advice.isEmpty());
        QVERIFY(!engine.pathTracing());
    }

private:
    EngineWiring labWiring() const
    {
        EngineWiring wiring = EngineWiring::production();
        wiring.targets = {ProbeTarget{m_chain->targetAddress(), targetPort}};
        wiring.targets6 = wiring.targets;
        return wiring;
    }

    std::unique_ptr<lab::RouterChain> m_chain;
    testing_support::FakeBridge m_bridge;
    AppLog m_log;
};

QTEST_GUILESS_MAIN(CheckupPathLabTest)
#include "checkup_path_lab_test.moc"
