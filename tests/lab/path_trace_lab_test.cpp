// The path trace over a real chain of routers: app -> home router -> the
// provider's access router -> the provider's edge -> a far router -> target,
// each a network namespace that forwards and answers expired probes by itself.
// Faults are made with the routers' own packet filter, a delay with a relay in
// place of one link; the trace runs from the app namespace and its verdict must
// name the hop the fault was put at, or clear the hop that only answers slowly.
#include "coro_wait.h"
#include "lab_net.h"
#include "net/engine/path_verdict.h"
#include "fake_bridge.h"
#include "core/models/app_log.h"
#include "net/engine/network_engine.h"
#include "net/probe/path_trace.h"

#include <QDir>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <cstdio>
#include <tuple>

using namespace std::chrono_literals;

namespace {

// The documentation blocks stand in for the provider's and the far side's
// public addresses; like the rest they exist only inside the chain.
const QStringList subnets{"10.80.1", "100.64.80", "198.51.100", "203.0.113", "192.0.2"};
constexpr quint16 targetPort = 4431;
constexpr int samples = 16;

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

} // namespace

class PathTraceLabTest : public QObject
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
    }
    void cleanupTestCase() { m_chain.reset(); }
    void cleanup()
    {
        if (!m_chain)
            return;
        for (int node = 1; node < m_chain->nodes(); ++node) {
            m_chain->iptables(node, {QStringLiteral("-F")});
            m_chain->iptables(node, {QStringLiteral("-t"), QStringLiteral("raw"), QStringLiteral("-F")});
        }
    }

    void cleanPathShowsEveryHop_data()
    {
        QTest::addColumn<int>("method");
        QTest::newRow("tcp") << int(TraceOptions::Method::tcp);
        QTest::newRow("udp") << int(TraceOptions::Method::udp);
    }
    void cleanPathShowsEveryHop()
    {
        QFETCH(int, method);
        const int before = openDescriptors();
        const PathTrace trace = run(TraceOptions::Method(method));
        QVERIFY(trace.reached);
        QCOMPARE(trace.hops.size(), 5);
        for (int hop = 1; hop <= 5; ++hop) {
            const TraceHop &h = trace.hops[hop - 1];
            QCOMPARE(h.hop, hop);
            QCOMPARE(h.address.value_or(QString()), m_chain->hopAddress(hop));
            QCOMPARE(h.sent, samples);
            QCOMPARE(h.replies(), samples);
            QCOMPARE(h.target, hop == 5);
            QVERIFY(h.medianMs().value() < 50);
        }
        QVERIFY(trace.probesSent >= 5 * samples);
        QVERIFY(trace.bytesSent >= 5 * samples * 40);
        QVERIFY(trace.bytesReceived > 0);
        const PathVerdict verdict = judgePath(trace, std::nullopt, std::nullopt, WindowStats{});
        QCOMPARE(verdict.finding, PathVerdict::Finding::clean);
        // Every socket of the trace is closed by the time it completes.
        QCOMPARE(openDescriptors(), before);
    }

    // The lossy stretch starts where the filter is: after the provider's access
    // router forwards towards its edge (hop 3), nothing it forwards gets through
    // reliably.
    void lossAtTheProvidersEdge()
    {
        QVERIFY2(m_chain
                     ->iptables(2,
                                {"-A", "FORWARD", "-o", m_chain->outwardLink(2), "-m", "statistic", "--mode", "random",
                                 "--probability", "0.6", "-j", "DROP"})
                     .isEmpty(),
                 "iptables");
        const PathTrace trace = run();
        const PathVerdict verdict = judgePath(trace, std::nullopt, std::nullopt, WindowStats{});
        QCOMPARE(verdict.finding, PathVerdict::Finding::loss);
        QCOMPARE(verdict.hop, 3);
        QCOMPARE(verdict.part, PathPart::provider);
        QVERIFY2(verdict.sentence.contains(QStringLiteral("start in your provider's network (hop 3)")),
                 qPrintable(verdict.sentence));
        QCOMPARE(trace.hops[0].replies(), samples);
        QCOMPARE(trace.hops[1].replies(), samples);
    }

    // A router that drops most of the "time exceeded" it sends itself but
    // forwards everything: slow to answer, not the culprit.
    void middleHopSlowToAnswer()
    {
        QVERIFY(m_chain
                    ->iptables(2,
                               {"-A", "OUTPUT", "-p", "icmp", "--icmp-type", "time-exceeded", "-m", "statistic",
                                "--mode", "random", "--probability", "0.6", "-j", "DROP"})
                    .isEmpty());
        const PathTrace trace = run();
        QVERIFY(trace.reached);
        QVERIFY(trace.hops[1].replies() <= samples - 2);
        const PathVerdict verdict = judgePath(trace, std::nullopt, std::nullopt, WindowStats{});
        QCOMPARE(verdict.finding, PathVerdict::Finding::clean);
        QCOMPARE(verdict.slowHops, QList<int>{2});
        QVERIFY(!verdict.hop);
        QVERIFY2(verdict.sentence.contains(QStringLiteral("Hop 2 is slow to answer pings")),
                 qPrintable(verdict.sentence));
    }

    // The home router loses what comes in from the app's side, its own answers
    // included.
    void lossAtTheHomeRouter()
    {
        QVERIFY(m_chain
                    ->iptables(1,
                               {"-t", "raw", "-A", "PREROUTING", "-i", m_chain->inwardLink(1), "-m", "statistic",
                                "--mode", "random", "--probability", "0.6", "-j", "DROP"})
                    .isEmpty());
        const PathTrace trace = run();
        const PathVerdict verdict = judgePath(trace, std::nullopt, std::nullopt, WindowStats{});
        QCOMPARE(verdict.finding, PathVerdict::Finding::loss);
        QCOMPARE(verdict.hop, 1);
        QCOMPARE(verdict.part, PathPart::router);
        QVERIFY2(verdict.sentence.contains(QStringLiteral("local network")), qPrintable(verdict.sentence));
    }

    // A router that never answers expired probes: the trace goes past it to the
    // target.
    void silentHopIsPassed()
    {
        QVERIFY(m_chain->iptables(3, {"-A", "OUTPUT", "-p", "icmp", "--icmp-type", "time-exceeded", "-j", "DROP"})
                    .isEmpty());
        const PathTrace trace = run();
        QVERIFY(trace.reached);
        QCOMPARE(trace.hops.size(), 5);
        QVERIFY(!trace.hops[2].address);
        QCOMPARE(trace.hops[2].replies(), 0);
        QCOMPARE(trace.hops[4].address.value_or(QString()), m_chain->targetAddress());
        const PathVerdict verdict = judgePath(trace, std::nullopt, std::nullopt, WindowStats{});
        QCOMPARE(verdict.finding, PathVerdict::Finding::clean);
        QCOMPARE(verdict.silentHops, QList<int>{3});
    }

    // Cancelled after the first round: what was measured comes back at once.
    void cancelKeepsWhatWasMeasured()
    {
        TraceOptions options = fast();
        options.roundInterval = 2s;
        options.cancelled = std::make_shared<bool>(false);
        QTimer::singleShot(300ms, [flag = options.cancelled] { *flag = true; });
        QElapsedTimer clock;
        clock.start();
        const PathTrace trace =
            testing_support::awaitTask(tracePath(ProbeTarget{m_chain->targetAddress(), targetPort}, options), 10s);
        QVERIFY(clock.elapsed() < 1500);
        QVERIFY(trace.reached);
        QCOMPARE(trace.hops.size(), 5);
        QCOMPARE(trace.hops[0].sent, 1);
    }

    // The whole diagnosis over the chain, with a healthy home router and loss beyond it:
    // the real checks turn the connection unstable, the real router ping finds the router
    // fine, the trace finds where the loss starts, and the advice says so instead of
    // telling the user to reconnect.
    void diagnosisNamesTheProvidersHop()
    {
        // 70%: the checks' handshakes send their SYN again within their limit, so they
        // lose about half; the trace's probes, sent once, lose 70%.
        QVERIFY(m_chain->iptables(2, {"-A", "FORWARD", "-o", m_chain->outwardLink(2), "-m", "statistic", "--mode",
                                      "random", "--probability", "0.7", "-j", "DROP"})
                    .isEmpty());
        // The checks need a listener that completes the handshake: at the target and at
        // the access router.
        QTcpServer atTarget, atAccess;
        for (auto [server, node, address] : {std::tuple{&atTarget, m_chain->nodes() - 1, m_chain->targetAddress()},
                                             std::tuple{&atAccess, 2, m_chain->hopAddress(2)}}) {
            const int fd = lab::listenInNamespace(m_chain->node(node).name(), address, targetPort);
            QVERIFY(fd >= 0 && server->setSocketDescriptor(fd));
            QObject::connect(server, &QTcpServer::newConnection, server, [server] {
                while (QTcpSocket *socket = server->nextPendingConnection())
                    socket->deleteLater();
            });
        }
        testing_support::FakeBridge bridge;
        bridge.info = unknownInfo();
        bridge.info.type = QStringLiteral("ethernet");
        bridge.info.gateway = m_chain->hopAddress(1);
        bridge.info.dnsServers = {m_chain->hopAddress(1)};
        AppLog log;
        // PELINOR_LAB_LOG=1 shows what the engine logged.
        log.setConsoleWriter([](const QByteArray &line) {
            if (qEnvironmentVariableIsSet("PELINOR_LAB_LOG"))
                std::fprintf(stderr, "%s", line.constData());
        });
        Settings settings;
        settings.adaptive = false;
        settings.manualIntervalSec = 2;
        EngineWiring wiring = EngineWiring::production();
        // The target beyond the lossy hop; the fallback, the access router, always answers.
        wiring.targets = {ProbeTarget{m_chain->targetAddress(), targetPort},
                          ProbeTarget{m_chain->hopAddress(2), targetPort}};
        wiring.targets6 = wiring.targets;
        wiring.httpProbe = []() -> QCoro::Task<HttpCheckResult> { co_return HttpCheckResult(HttpCheck::ok); };
        wiring.dnsLookup = [](QString, QString) -> QCoro::Task<std::optional<double>> { co_return 3.0; };
        wiring.dnsLookup6 = wiring.dnsLookup;
        wiring.pathTrace = [](ProbeTarget target, std::shared_ptr<bool>) -> QCoro::Task<std::optional<PathTrace>> {
            TraceOptions options = fast();
            co_return co_await tracePath(std::move(target), options);
        };
        NetworkEngine engine(&bridge, &log, settings, wiring);
        QSignalSpy diagnosed(&engine, &NetworkEngine::diagnosed);
        testing_support::awaitVoid(engine.start(), 10s);
        // Usually about 20 s: five steps to see the loss, the router ping, the trace.
        QTRY_VERIFY_WITH_TIMEOUT(diagnosed.count() >= 1, 90000);
        testing_support::awaitVoid(engine.stop(), 10s);

        QVERIFY(engine.gatewayPing() && engine.gatewayPing()->lossPct() == 0);
        QVERIFY(engine.pathVerdict());
        QVERIFY2(engine.pathVerdict()->sentence.startsWith(
                     QStringLiteral("The losses start in your provider's network (hop 3)")),
                 qPrintable(engine.pathVerdict()->sentence));
        const QStringList advice = diagnosed.first().first().value<DiagnosisRecord>().recommendations;
        QVERIFY2(advice.contains(QStringLiteral("Your router is fine; the losses start in your provider's network (hop "
                                                "3). Save a report for your provider from History.")),
                 qPrintable(advice.join(QLatin1Char('|'))));
        for (const QString &text : advice)
            QVERIFY2(!text.contains(QStringLiteral("reconnect")), qPrintable(text));
        bool logged = false;
        for (const LogEntry &entry : log.entries())
            logged = logged || entry.message == engine.pathVerdict()->sentence;
        QVERIFY(logged);
    }

    // 20 ms each way on the link from the provider's access router to its edge: every hop
    // from 3 on answers 40 ms later, and the delay is placed there. Last: it rebuilds the
    // chain with that link.
    void delayAtTheProvidersEdge()
    {
        m_chain.reset();
        m_chain = std::make_unique<lab::RouterChain>(subnets, 2, 20);
        QVERIFY2(m_chain->ok(), qPrintable(m_chain->error()));
        QVERIFY(m_chain->enterApp());
        const PathTrace trace = run();
        QVERIFY(trace.reached);
        QCOMPARE(trace.hops.size(), 5);
        QVERIFY(trace.hops[1].medianMs().value() < 5);
        for (int hop = 3; hop <= 5; ++hop) {
            const double median = trace.hops[hop - 1].medianMs().value();
            QVERIFY2(median >= 40 && median < 50, qPrintable(QString::number(median)));
        }
        const PathVerdict verdict = judgePath(trace, std::nullopt, std::nullopt, WindowStats{});
        QCOMPARE(verdict.finding, PathVerdict::Finding::delay);
        QCOMPARE(verdict.hop, 3);
        QCOMPARE(verdict.part, PathPart::provider);
        QVERIFY2(verdict.sentence.contains(QStringLiteral("The delay starts in your provider's network (hop 3)")),
                 qPrintable(verdict.sentence));
    }

private:
    static TraceOptions fast()
    {
        TraceOptions options;
        // Enough samples that a hop losing 60% shows as lossy, and not as silent, every time.
        options.samples = samples;
        options.roundInterval = 30ms;
        options.probeTimeout = 250ms;
        return options;
    }
    PathTrace run(TraceOptions::Method method = TraceOptions::Method::tcp)
    {
        TraceOptions options = fast();
        options.method = method;
        return testing_support::awaitTask(tracePath(ProbeTarget{m_chain->targetAddress(), targetPort}, options), 30s);
    }

    std::unique_ptr<lab::RouterChain> m_chain;
};

QTEST_GUILESS_MAIN(PathTraceLabTest)
#include "path_trace_lab_test.moc"
