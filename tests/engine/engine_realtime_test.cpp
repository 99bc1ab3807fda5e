// The program's own wiring (real handshake probe, real HTTP check, Qt timers, the local
// clock) monitoring loopback servers in real time with a short manual interval.
#include "engine_rig.h"

#include "check_servers.h"
#include "loopback_ports.h"

#include "net/probe/http204.h"

#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace engine_testing;
using testing_support::HandshakeServer;
using testing_support::NoContentServer;
using namespace std::chrono_literals;

namespace {

// The manual interval applies whatever the state or a lost check, so a step comes about every
// second and the waits in the tests below stay short.
Settings everySecond()
{
    Settings s;
    s.adaptive = false;
    s.manualIntervalSec = 1;
    return s;
}

// The program's clock and timers, with a count of the timers still waiting to fire: once
// it is zero, nothing the engine scheduled can send anything more.
class WatchedTimeSource : public TimeSource
{
public:
    explicit WatchedTimeSource(std::shared_ptr<TimeSource> inner) : m_inner(std::move(inner)) {}

    QDateTime now() const override { return m_inner->now(); }
    TimerId start(std::chrono::milliseconds interval, bool repeating, std::function<void()> callback) override
    {
        // The callback holds the set itself rather than `this`, so a timer that fires after the
        // wrapper is gone still touches valid memory.
        const std::shared_ptr<QSet<TimerId>> waiting = m_waiting;
        // The id exists only once the inner start() has returned, yet the callback needs it; the
        // shared box is filled in afterwards. This relies on the inner source not running the
        // callback inside start().
        const auto id = std::make_shared<TimerId>(0);
        *id = m_inner->start(interval, repeating, [waiting, id, repeating, callback] {
            // A one-shot leaves the set before its callback runs, so a callback that starts the
            // next timer never shows as two waiting. A repeating timer stays in the set until it
            // is cancelled.
            if (!repeating)
                waiting->remove(*id);
            callback();
        });
        m_waiting->insert(*id);
        return *id;
    }
    void cancel(TimerId id) override
    {
        // Removing an id that is not in the set does nothing, so cancelling a one-shot that has
        // already fired leaves the count right.
        m_waiting->remove(id);
        m_inner->cancel(id);
    }
    int waiting() const { return int(m_waiting->size()); }

private:
    std::shared_ptr<TimeSource> m_inner;
    std::shared_ptr<QSet<TimerId>> m_waiting = std::make_shared<QSet<TimerId>>();
};

EngineWiring loopbackWiring(QList<ProbeTarget> targets, quint16 httpPort)
{
    // Whatever is not replaced below, such as the handshake probe and the time source, stays the
    // production one.
    EngineWiring wiring = EngineWiring::production();
    wiring.targets = std::move(targets);
    const QUrl checkUrl(QStringLiteral("http://127.0.0.1:%1/generate_204").arg(httpPort));
    // The URL is captured by value because the engine calls this long after the function has
    // returned.
    wiring.httpProbe = [checkUrl] { return httpCheck(checkUrl); };
    // A lost primary makes the window unstable after five steps, and the diagnosis would
    // then ping the gateway and ask the public resolver: neither may leave loopback.
    wiring.ping = [](QString, int) -> QCoro::Task<std::optional<PingResult>> { co_return std::nullopt; };
    wiring.dnsLookup = [](QString, QString) -> QCoro::Task<std::optional<double>> { co_return std::nullopt; };
    return wiring;
}

} // namespace

class EngineRealtimeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void monitorsLoopbackServers()
    {
        HandshakeServer target;
        NoContentServer check;
        QVERIFY(target.listen(QHostAddress::LocalHost));
        QVERIFY(check.listen(QHostAddress::LocalHost));

        FakeBridge bridge;
        bridge.trafficSteps = {modestTraffic};
        bridge.info = unknownInfo();
        bridge.info.type = QStringLiteral("ethernet");
        AppLog log;
        // An empty writer keeps the engine's log lines out of the test output.
        log.setConsoleWriter([](const QByteArray &) {});
        EngineWiring wiring = loopbackWiring({{QStringLiteral("127.0.0.1"), target.serverPort()}}, check.serverPort());
        // The wrapper has to be in the wiring before the engine takes it over; the local pointer
        // stays behind for counting timers at the end.
        const auto time = std::make_shared<WatchedTimeSource>(wiring.time);
        wiring.time = time;
        NetworkEngine engine(&bridge, &log, everySecond(), std::move(wiring));

        testing_support::awaitVoid(engine.start(), 5s);
        QTRY_VERIFY_WITH_TIMEOUT(engine.window().size() >= 3, 8000);
        QCOMPARE(engine.state(), NetState::normal);
        for (const auto &sample : engine.window().items()) {
            QVERIFY(sample.has_value());
            QVERIFY(*sample >= 0 && *sample < 1000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(check.requestLines.size() == 1, 2000);
        QCOMPARE(check.requestLines.first(), QStringLiteral("GET /generate_204 HTTP/1.1"));

        // Stopping first freezes the counters, so the sums below compare numbers that no longer
        // move.
        testing_support::awaitVoid(engine.stop(), 2s);
        const qint64 checks = engine.checksSent();
        // checksSent() counts handshakes and the one HTTP check together. With three handshakes it
        // is 4, and the bytes are 400 * 3 + 900 = 2100.
        QCOMPARE(engine.bytesUsed(), 400 * (checks - 1) + 900);
        // Retried, since the server shares this thread's event loop and may count a connection
        // later than the engine does.
        QTRY_COMPARE_WITH_TIMEOUT(target.accepted, int(checks - 1), 2000);
        // Nothing more goes out once stopped: no timer of the engine is left to fire.
        QTRY_COMPARE_WITH_TIMEOUT(time->waiting(), 0, 2000);
        // Delivers events that are already queued, so a late connection would show up in the
        // repeated comparisons below.
        QCoreApplication::processEvents();
        QCOMPARE(target.accepted, int(checks - 1));
        QCOMPARE(engine.checksSent(), checks);
        QCOMPARE(check.requestLines.size(), 1);
    }

    // The first target is a port obtained from freePort() with no server started on it, the second
    // a listening server. Each step has to try both, and the fallback's answer must not pass for
    // the primary's.
    void refusedPrimaryFallsBack()
    {
        HandshakeServer fallback;
        NoContentServer check;
        QVERIFY(fallback.listen(QHostAddress::LocalHost));
        QVERIFY(check.listen(QHostAddress::LocalHost));

        FakeBridge bridge;
        bridge.trafficSteps = {modestTraffic};
        AppLog log;
        log.setConsoleWriter([](const QByteArray &) {});
        NetworkEngine engine(&bridge, &log, everySecond(),
                             loopbackWiring({{QStringLiteral("127.0.0.1"), testing_support::freePort()},
                                             {QStringLiteral("127.0.0.1"), fallback.serverPort()}},
                                            check.serverPort()));

        testing_support::awaitVoid(engine.start(), 5s);
        QTRY_VERIFY_WITH_TIMEOUT(engine.window().size() >= 2, 8000);
        testing_support::awaitVoid(engine.stop(), 2s);
        const int steps = int(engine.latencyHistory().size());
        // Each step costs two attempts of 400 bytes, the refused one included; two steps and the
        // HTTP check make 800 * 2 + 900 = 2500.
        QCOMPARE(engine.bytesUsed(), 800 * steps + 900);
        // One answering target is enough for a step not to count as a failure, while the
        // statistics still see the primary's sample as lost.
        QCOMPARE(engine.consecutiveFailures(), 0);
        QCOMPARE(engine.stats().answered, 0);
        QTRY_COMPARE_WITH_TIMEOUT(fallback.accepted, steps, 2000);
    }
};

QTEST_GUILESS_MAIN(EngineRealtimeTest)
#include "engine_realtime_test.moc"
