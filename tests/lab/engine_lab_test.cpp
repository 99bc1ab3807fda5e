// The monitoring engine end to end, with nothing simulated: the engine, the Linux bridge
// and the real probes run inside a network namespace of their own ("app"), joined by a
// veth pair to a "router" namespace that holds the probe targets, a real dnsmasq (the
// app namespace's resolver) and a small HTTP server for the connectivity check. The
// scenarios change the real network (link down, random loss, heavy traffic, a portal)
// and check the state the engine reaches and the lines it logs.
//
// The test builds the namespaces, then runs itself again under `ip netns exec` so that
// /proc, /sys and /etc/resolv.conf are the app namespace's; it removes the namespaces
// and stops every process it started, however the inner run ends.
#include "check_servers.h"
#include "coro_wait.h"
#include "lab_net.h"
#include "nginx_launcher.h"
#include "core/models/app_log.h"
#include "net/engine/network_engine.h"
#include "net/engine/recommendations.h"
#include "net/notify/connection_notifier.h"
#include "net/probe/http204.h"
#include "net/speed_test/speed_tester.h"
#include "net/probe/tcp_rtt.h"
#include "platform/bridge/linux_bridge.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr auto kAppAddress = lab::appAddress;
constexpr auto kRouterAddress = lab::routerAddress;
constexpr quint16 kPrimaryPort = 4431;
constexpr quint16 kHttpPort = 80;
constexpr quint16 kTrafficPort = 5001;
constexpr quint16 kSpeedPort = 8443;

QString env(const char *name)
{
    return qEnvironmentVariable(name);
}

// Listens on `server` with a socket made in the router namespace.
bool listenInRouter(QTcpServer &server, const QString &netns, quint16 port)
{
    // A socket stays in the namespace it was created in, so the server accepts connections on the
    // router's side while its events run in this process. A negative descriptor never reaches
    // setSocketDescriptor.
    const int fd = lab::listenInNamespace(netns, QString::fromLatin1(kRouterAddress), port);
    return fd >= 0 && server.setSocketDescriptor(fd);
}

// A steady stream of bytes from the router to the app namespace at a given rate, as
// other programs' traffic would be. Two threads with plain sockets: a sink here and a
// paced sender whose socket was made inside the router namespace.
class TrafficFlow
{
public:
    // Destroying a std::thread that is still joinable ends the program, so both threads are joined
    // here.
    ~TrafficFlow() { stop(); }

    // Sets up the listener, then the sink thread, then the sender's connection and thread. After a
    // false return the listener and the sink thread may still be alive; stop() clears them,
    // whether called directly, by the next start() or by the destructor.
    bool start(const QString &routerNs, int kbps)
    {
        // Must come first: assigning to a running std::thread would end the program. It also
        // leaves m_stop true, hence the reset on the next line.
        stop();
        m_stop = false;
        m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        // Lets a later scenario bind the same port while connections of an earlier flow are still
        // in TIME_WAIT.
        setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in sa = address(kAppAddress);
        if (bind(m_listenFd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) != 0 || listen(m_listenFd, 4) != 0)
            return false;
        // The socket already listens, so the connect below can complete from the backlog even
        // before the sink gets to accept.
        m_sink = std::thread([this] { sink(); });

        const int fd = lab::socketInNamespace(routerNs, SOCK_STREAM);
        sockaddr_in to = address(kAppAddress);
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to) != 0) {
            if (fd >= 0)
                close(fd);
            return false;
        }
        // 200 ms. A send blocked on a full buffer returns after that long, so the sender gets to
        // see m_stop and stop() is not stuck in join.
        const timeval limit{0, 200000};
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        m_sendFd = fd;
        m_sender = std::thread([this, kbps] { send(kbps); });
        return true;
    }

    // Can be called repeatedly, or with nothing started: threads that are not joinable and
    // descriptors of -1 are passed over.
    void stop()
    {
        m_stop = true;
        if (m_sender.joinable())
            m_sender.join();
        if (m_sink.joinable())
            m_sink.join();
        // Closed only after both joins. Otherwise a thread could still use a number that the
        // system has meanwhile given to another descriptor.
        for (int *fd : {&m_sendFd, &m_listenFd}) {
            if (*fd >= 0)
                close(*fd);
            *fd = -1;
        }
    }

private:
    static sockaddr_in address(const char *ip)
    {
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(kTrafficPort);
        inet_pton(AF_INET, ip, &sa.sin_addr);
        return sa;
    }

    // At 300 kbps a chunk is 300 * 1000 / 8 / 100 = 375 bytes, at 20000 kbps it is 25000; tiny
    // rates still send one byte. The result of ::send is ignored, so short or timed-out writes
    // make the real rate lower than the nominal one. MSG_NOSIGNAL keeps a closed peer from killing
    // the test with SIGPIPE.
    void send(int kbps)
    {
        // One chunk every 10 ms.
        const QByteArray chunk(std::max(1, kbps * 1000 / 8 / 100), 'x');
        while (!m_stop) {
            ::send(m_sendFd, chunk.constData(), size_t(chunk.size()), MSG_NOSIGNAL);
            std::this_thread::sleep_for(10ms);
        }
    }

    // Accepts a single connection and throws its bytes away, so that the sender's window stays
    // open. Both loops poll for at most 100 ms at a time, which bounds how long stop() waits for
    // this thread.
    void sink()
    {
        pollfd listening{m_listenFd, POLLIN, 0};
        int fd = -1;
        while (!m_stop && fd < 0) {
            if (poll(&listening, 1, 100) > 0)
                fd = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        }
        char buffer[65536];
        pollfd reading{fd, POLLIN, 0};
        // A poll timeout just goes round again; end of stream or a receive error ends the loop. If
        // stop() came before a connection, fd is still -1 and the loop is skipped.
        while (!m_stop && fd >= 0) {
            if (poll(&reading, 1, 100) > 0 && recv(fd, buffer, sizeof buffer, 0) <= 0)
                break;
        }
        if (fd >= 0)
            close(fd);
    }

    // Written by the test's thread and read by both workers, hence atomic.
    std::atomic<bool> m_stop{false};
    int m_listenFd = -1;
    int m_sendFd = -1;
    std::thread m_sink;
    std::thread m_sender;
};

// Looks through the whole log, not just its latest lines. The pattern may match any part of a
// message unless it carries its own anchors, and without a level an entry of any level counts.
bool hasLine(const AppLog &log, const QRegularExpression &pattern, std::optional<LogLevel> level = std::nullopt)
{
    for (const LogEntry &entry : log.entries()) {
        if (pattern.match(entry.message).hasMatch() && (!level || entry.level == *level))
            return true;
    }
    return false;
}

// Prepending reverses the order in which entries() lists the messages.
QString logText(const AppLog &log)
{
    QStringList lines;
    for (const LogEntry &entry : log.entries())
        lines.prepend(entry.message);
    return lines.join(QLatin1Char('\n'));
}

// One speed test against the lab's server; the tester lives in this frame for its run.
QCoro::Task<SpeedResult> labSpeedTest(SpeedEndpoints endpoints, SpeedLimits limits, qint64 budgetBytes,
                                      std::function<void(qint64)> onBytes, std::function<void(QString)> onPhase)
{
    SpeedTester tester(std::move(endpoints), limits);
    co_return co_await tester.run(budgetBytes, std::move(onBytes), std::move(onPhase));
}

// What the desktop would have shown, with when.
class RecordingSink : public NotificationSink
{
public:
    struct Shown
    {
        qint64 atMs;
        QString title;
    };
    QElapsedTimer clock;
    QList<Shown> shown;
    RecordingSink() { clock.start(); }
    void show(const QString &title, const QString &) override { shown.append({clock.elapsed(), title}); }
    std::optional<qint64> firstAt(const QString &title) const
    {
        for (const Shown &s : shown)
            if (s.title == title)
                return s.atMs;
        return std::nullopt;
    }
};

// The milliseconds from `from` to `at`, or absent.
std::optional<qint64> since(qint64 from, const std::optional<qint64> &at)
{
    return at ? std::optional<qint64>(*at - from) : std::nullopt;
}

// Polls every 10 ms, for up to `limitMs`, until every condition has held once; for each,
// the milliseconds until it first held, or absent.
QList<std::optional<qint64>> msUntilEach(const QList<std::function<bool()>> &conditions, int limitMs)
{
    QList<std::optional<qint64>> first(conditions.size());
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < limitMs) {
        bool all = true;
        for (qsizetype i = 0; i < conditions.size(); ++i) {
            if (!first[i] && conditions[i]())
                first[i] = waited.elapsed();
            all = all && first[i];
        }
        if (all)
            break;
        QTest::qWait(10);
    }
    return first;
}

QString figure(const std::optional<qint64> &ms)
{
    return ms ? QStringLiteral("%1 ms").arg(*ms) : QStringLiteral("never");
}

// Escaping matters for texts such as "(Manual 2s).", whose parentheses and dot would otherwise act
// as pattern syntax.
QRegularExpression exactly(const QString &text)
{
    return QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(text) + QLatin1Char('$'));
}

} // namespace

class EngineLabTest : public QObject
{
    Q_OBJECT

    QString m_routerNs;
    QString m_routerLink;
    std::unique_ptr<QTemporaryDir> m_dir;
    lab::Child m_dnsmasq;
    std::unique_ptr<testing_support::HandshakeServer> m_targets[3]; // the probe targets
    std::unique_ptr<testing_support::NoContentServer> m_check;      // the connectivity check
    TrafficFlow m_traffic;

    std::unique_ptr<AppLog> m_log;
    std::unique_ptr<LinuxBridge> m_bridge;
    // A stopped engine does not wait for a network read it started; the bridge that runs
    // it stays until the end, so the read never resumes on a bridge that is gone.
    std::vector<std::unique_ptr<LinuxBridge>> m_retiredBridges;
    std::unique_ptr<NetworkEngine> m_engine;
    std::unique_ptr<ConnectionNotifier> m_notifier;

    // Callers treat an empty result as success; comparing with QString() puts other text into the
    // test's failure output.
    QString routerCommand(const QStringList &command)
    {
        return lab::runOk(QStringList{QStringLiteral("ip"), QStringLiteral("netns"), QStringLiteral("exec"), m_routerNs}
                          + command);
    }

    // Taking the router's end of the veth pair down removes the carrier from the app's end, much
    // as pulling a cable would.
    QString setRouterLink(bool up)
    {
        return lab::runOk({QStringLiteral("ip"), QStringLiteral("-n"), m_routerNs, QStringLiteral("link"),
                           QStringLiteral("set"), m_routerLink, up ? QStringLiteral("up") : QStringLiteral("down")});
    }

    void startEngine(int intervalSec = 2)
    {
        Settings settings;
        settings.adaptive = false;
        settings.manualIntervalSec = intervalSec;
        startEngineWith(settings);
        QVERIFY(hasLine(*m_log, exactly(QStringLiteral("Monitoring started (Manual %1s).").arg(intervalSec)),
                        LogLevel::good));
    }

    void startEngineWith(const Settings &settings, EngineWiring::SpeedTest speedTest = {})
    {
        EngineWiring wiring = EngineWiring::production();
        const QString router = QString::fromLatin1(kRouterAddress);
        wiring.targets = {ProbeTarget{router, kPrimaryPort}, ProbeTarget{router, kPrimaryPort + 1},
                          ProbeTarget{router, kPrimaryPort + 2}};
        const QUrl checkUrl(QStringLiteral("http://%1:%2/generate_204").arg(router).arg(kHttpPort));
        wiring.httpProbe = [checkUrl] { return httpCheck(checkUrl); };
        wiring.diagnosisDomain = QStringLiteral("router.test");
        if (speedTest)
            wiring.speedTest = std::move(speedTest);

        m_log = std::make_unique<AppLog>();
        m_bridge = std::make_unique<LinuxBridge>();
        m_engine = std::make_unique<NetworkEngine>(m_bridge.get(), m_log.get(), settings, wiring);
        testing_support::awaitVoid(m_engine->start(), 15s);
        QCOMPARE(m_engine->info().type, QStringLiteral("ethernet"));
        QCOMPARE(m_engine->info().gateway, std::optional<QString>(router));
        QCOMPARE(m_engine->info().dnsServers, QStringList{router});
    }

private Q_SLOTS:
    // A skip here makes Qt Test skip the scenarios too. This is what happens when main() could not
    // build the lab.
    void initTestCase()
    {
        if (!lab::insideRoutedLab())
            QSKIP("needs root, iproute2, dnsmasq and iptables to build the lab");
        m_routerNs = env("PELINOR_LAB_ROUTER_NS");
        m_routerLink = env("PELINOR_LAB_ROUTER_LINK");
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());

        for (int i = 0; i < 3; ++i) {
            m_targets[i] = std::make_unique<testing_support::HandshakeServer>();
            QVERIFY(listenInRouter(*m_targets[i], m_routerNs, quint16(kPrimaryPort + i)));
        }
        m_check = std::make_unique<testing_support::NoContentServer>();
        QVERIFY(listenInRouter(*m_check, m_routerNs, kHttpPort));

        // The record defines router.test, the name startEngine() sets as diagnosisDomain. An empty
        // result means the server started; other text becomes the failure message.
        const QString dns = lab::startRouterDns(m_dnsmasq, m_routerNs, m_dir->path(),
                                                QByteArray(kRouterAddress) + " router.test\n");
        QVERIFY2(dns.isEmpty(), qPrintable(dns));
    }

    void cleanupTestCase()
    {
        m_traffic.stop();
        m_dnsmasq.stop();
    }

    void cleanup()
    {
        if (m_engine) {
            testing_support::awaitVoid(m_engine->stop(), 5s);
            // A path trace of the diagnosis ends with the round it is in: its last
            // probes must not reach the next scenario's router.
            QTRY_VERIFY_WITH_TIMEOUT(!m_engine->pathTracing(), 5000);
            m_engine->dispose();
        }
        m_notifier.reset();
        m_engine.reset();
        m_retiredBridges.push_back(std::move(m_bridge));
        m_log.reset();
        // Each scenario starts from a healthy router.
        m_traffic.stop();
        m_check->portal = false;
        m_check->requestLines.clear();
        QCOMPARE(routerCommand({QStringLiteral("iptables"), QStringLiteral("-F"), QStringLiteral("INPUT")}), QString());
        QCOMPARE(setRouterLink(true), QString());
    }

    void healthyLinkIsNormal()
    {
        // Some ordinary use of the link keeps the state out of IDLE.
        QVERIFY(m_traffic.start(m_routerNs, 300));
        startEngine();
        // Four ticks give the latency window several samples, and two traffic readings give a rate
        // to judge.
        QTRY_VERIFY_WITH_TIMEOUT(m_engine->tick() >= 4 && m_engine->downKbps().size() >= 2, 20000);

        QCOMPARE(m_engine->state(), NetState::normal);
        QCOMPARE(m_engine->consecutiveFailures(), 0);
        for (const std::optional<double> &sample : m_engine->window().items())
            QVERIFY(sample && *sample >= 0 && *sample < 500);
        QVERIFY(m_engine->baselineMs());
        // The flow is nominally 300 kbps; the wide bounds allow for pacing, protocol overhead and
        // the probes' own traffic. A missing reading becomes -1 and fails.
        const double traffic = m_engine->trafficNow().value_or(-1);
        QVERIFY2(traffic > 30 && traffic < 800, qPrintable(QString::number(traffic)));
        QVERIFY(m_check->requestLines.contains(QStringLiteral("GET /generate_204 HTTP/1.1")));
        for (const LogEntry &entry : m_log->entries())
            QVERIFY2(entry.level != LogLevel::error && entry.level != LogLevel::warn, qPrintable(logText(*m_log)));
    }

    void lostLinkGoesOfflineAndComesBack()
    {
        startEngine();
        QTRY_VERIFY_WITH_TIMEOUT(m_engine->tick() >= 1 && m_engine->window().size() >= 1, 10000);
        QCOMPARE(m_engine->state(), NetState::normal);

        QCOMPARE(setRouterLink(false), QString());
        QElapsedTimer outage;
        outage.start();
        QTRY_VERIFY_WITH_TIMEOUT(m_engine->state() == NetState::offline, 40000);
        // Manual mode keeps its 2 s pace while offline, and the line says so.
        QVERIFY2(hasLine(*m_log, exactly(QStringLiteral("Connection lost. Pausing checks to every 2s.")), LogLevel::error),
                 qPrintable(logText(*m_log)));
        // The kernel's report of the lost carrier, not three failed steps: the checks
        // that fail meanwhile keep it offline.
        QCOMPARE(m_engine->info().type, QStringLiteral("none"));
        QTRY_VERIFY_WITH_TIMEOUT(m_engine->consecutiveFailures() >= 1, 12000);
        QCOMPARE(m_engine->state(), NetState::offline);

        QCOMPARE(setRouterLink(true), QString());
        const QRegularExpression restored(QStringLiteral("^Connection restored after (\\d+)s\\.$"));
        QTRY_VERIFY_WITH_TIMEOUT(hasLine(*m_log, restored, LogLevel::good), 25000);
        QVERIFY(m_engine->state() != NetState::offline);
        int seconds = -1;
        for (const LogEntry &entry : m_log->entries()) {
            const auto m = restored.match(entry.message);
            if (m.hasMatch())
                seconds = m.captured(1).toInt();
        }
        // Measured from the moment the state became offline, so below the whole outage.
        QVERIFY2(seconds >= 0 && seconds <= outage.elapsed() / 1000, qPrintable(QString::number(seconds)));
        QTRY_COMPARE_WITH_TIMEOUT(m_engine->info().type, QStringLiteral("ethernet"), 10000);
    }

    // A cut link with the default adaptive pace: the kernel's carrier report makes the
    // state offline and tells the user at once, and the link back is checked and told at
    // once. Prints each delay (the README's figures).
    void cutLinkIsToldAtOnce()
    {
        startEngineWith(Settings());
        RecordingSink sink;
        m_notifier = std::make_unique<ConnectionNotifier>(m_engine.get(), &sink, makeSystemTimeSource());
        QTRY_VERIFY_WITH_TIMEOUT(m_engine->tick() >= 2, 15000);
        QCOMPARE(m_engine->state(), NetState::normal);

        QCOMPARE(setRouterLink(false), QString());
        const QList<std::optional<qint64>> cut = msUntilEach(
            {[this] { return m_engine->info().type == QLatin1String("none"); },
             [this] { return m_engine->state() == NetState::offline; },
             [&sink] { return sink.firstAt(QStringLiteral("Connection lost")).has_value(); }},
            40000);
        qInfo("link cut -> \"Disconnected\" %s, offline %s, notification \"Connection lost\" %s",
              qPrintable(figure(cut[0])), qPrintable(figure(cut[1])), qPrintable(figure(cut[2])));
        QVERIFY2(cut[0] && cut[1] && cut[2], qPrintable(logText(*m_log)));
        QVERIFY2(*cut[1] < 2000 && *cut[2] < 2000, qPrintable(logText(*m_log)));
        QVERIFY(hasLine(*m_log, exactly(QStringLiteral("Connection lost. Pausing checks to every 10s.")), LogLevel::error));

        // Back well within the minute of the loss notification, and in the middle of the
        // offline pause.
        QTest::qWait(3000);
        QCOMPARE(setRouterLink(true), QString());
        const QList<std::optional<qint64>> back = msUntilEach(
            {[this] { return m_engine->info().type == QLatin1String("ethernet"); },
             [this] { return m_engine->state() != NetState::offline; },
             [&sink] { return sink.firstAt(QStringLiteral("Connection restored")).has_value(); }},
            70000);
        qInfo("link back -> \"Ethernet\" %s, state %s, notification \"Connection restored\" %s "
              "(%s after \"Connection lost\")",
              qPrintable(figure(back[0])), qPrintable(figure(back[1])), qPrintable(figure(back[2])),
              qPrintable(figure(since(*sink.firstAt(QStringLiteral("Connection lost")),
                                      sink.firstAt(QStringLiteral("Connection restored"))))));
        QVERIFY2(back[0] && back[1] && back[2], qPrintable(logText(*m_log)));
        QVERIFY2(*back[1] < 3000 && *back[2] < 3000, qPrintable(logText(*m_log)));
        QVERIFY(hasLine(*m_log, QRegularExpression(QStringLiteral("^Connection restored after [34]s\\.$")), LogLevel::good));
    }

    // Every second check of the primary target lost on a quiet line (IDLE, 20 s pace):
    // after each step the router drops, or stops dropping, the handshakes to the primary
    // target (the fallbacks answer). Each lost check is followed by one at the unstable
    // pace, so the loss is reported within seconds rather than minutes. Prints the delay.
    void lossOnAQuietLineIsReportedSoon()
    {
        startEngineWith(Settings());
        QTRY_VERIFY_WITH_TIMEOUT(m_engine->state() == NetState::idle, 20000);
        const QStringList dropPrimary{QStringLiteral("INPUT"), QStringLiteral("-p"), QStringLiteral("tcp"),
                                      QStringLiteral("--dport"), QString::number(kPrimaryPort), QStringLiteral("-j"),
                                      QStringLiteral("DROP")};
        bool dropping = true;
        QCOMPARE(routerCommand(QStringList{QStringLiteral("iptables"), QStringLiteral("-A")} + dropPrimary), QString());
        const QMetaObject::Connection toggle =
            connect(m_engine.get(), &NetworkEngine::stepFinished, this, [this, &dropping, dropPrimary] {
                dropping = !dropping;
                routerCommand(QStringList{QStringLiteral("iptables"), dropping ? QStringLiteral("-A") : QStringLiteral("-D")}
                              + dropPrimary);
            });
        const std::optional<qint64> unstable =
            msUntilEach({[this] { return m_engine->state() == NetState::unstable; }}, 60000).constFirst();
        disconnect(toggle);
        QStringList samples;
        for (const auto &sample : m_engine->window().items())
            samples << (sample ? QStringLiteral("%1 ms").arg(*sample, 0, 'f', 1) : QStringLiteral("lost"));
        qInfo("half the checks lost on an idle line -> UNSTABLE %s after the loss began (window: %s)",
              qPrintable(figure(unstable)), qPrintable(samples.join(QStringLiteral(", "))));
        QVERIFY2(unstable, qPrintable(logText(*m_log)));
    }

    // The program's own speed test against a distant server: nginx in a namespace behind
    // the router, over a link that holds every packet 50 ms each way, with both ends of
    // the app's link shaped (tbf, 40 Mbit/s) behind deep queues. When a direction's time
    // is up the test stops counting, but a round trip and a queue of the download are
    // still on their way in, and the system still sends what the upload's connections
    // had taken into their buffers. None of its bytes may show as other programs'
    // traffic, during the test or in the 10 s after it, on a line that is otherwise
    // quiet and checked every 2 s.
    void ownSpeedTestIsNotOtherTraffic()
    {
        const qint64 budget = 40 * 1048576;
        const QString farAddress = QStringLiteral("10.78.0.2");
        lab::removeStaleNamespaces(QStringLiteral("plabF"));
        lab::Namespace far(lab::uniqueName(QStringLiteral("plabF")));
        QVERIFY(far.ok());
        const QString routerEnd = lab::uniqueName(QStringLiteral("plD"));
        const QString farEnd = lab::uniqueName(QStringLiteral("plF"));
        lab::DelayRelay longLink(m_routerNs, routerEnd, far.name(), farEnd, 50, 120);
        QVERIFY(longLink.ok());
        const QList<QStringList> farSteps{
            {QStringLiteral("-n"), m_routerNs, QStringLiteral("addr"), QStringLiteral("add"),
             QStringLiteral("10.78.0.1/24"), QStringLiteral("dev"), routerEnd},
            {QStringLiteral("-n"), far.name(), QStringLiteral("addr"), QStringLiteral("add"), farAddress + QStringLiteral("/24"),
             QStringLiteral("dev"), farEnd},
            {QStringLiteral("-n"), m_routerNs, QStringLiteral("link"), QStringLiteral("set"), routerEnd, QStringLiteral("up")},
            {QStringLiteral("-n"), far.name(), QStringLiteral("link"), QStringLiteral("set"), farEnd, QStringLiteral("up")},
            {QStringLiteral("-n"), far.name(), QStringLiteral("route"), QStringLiteral("add"), QStringLiteral("default"),
             QStringLiteral("via"), QStringLiteral("10.78.0.1")},
        };
        for (const QStringList &step : farSteps)
            QCOMPARE(lab::runOk(QStringList{QStringLiteral("ip")} + step), QString());
        QCOMPARE(routerCommand({QStringLiteral("sysctl"), QStringLiteral("-qw"), QStringLiteral("net.ipv4.ip_forward=1")}),
                 QString());
        const auto noForwarding = qScopeGuard([this] {
            routerCommand({QStringLiteral("sysctl"), QStringLiteral("-qw"), QStringLiteral("net.ipv4.ip_forward=0")});
        });

        testing_support::Nginx nginx({far.name(), farAddress, 8080, kSpeedPort});
        QVERIFY(nginx.ok());
        nginx.allowDownload(SpeedTester::shareOf(budget));
        // Up to 400 ms of data waits in each queue.
        const QString shape = QStringLiteral("tbf rate 40mbit burst 32kb latency 400ms");
        const QString appLink = env("PELINOR_LAB_APP_LINK");
        QCOMPARE(lab::runOk(QStringList{QStringLiteral("tc"), QStringLiteral("qdisc"), QStringLiteral("replace"),
                                        QStringLiteral("dev"), appLink, QStringLiteral("root")}
                            + shape.split(QLatin1Char(' '))),
                 QString());
        QCOMPARE(routerCommand(QStringList{QStringLiteral("tc"), QStringLiteral("qdisc"), QStringLiteral("replace"),
                                           QStringLiteral("dev"), m_routerLink, QStringLiteral("root")}
                               + shape.split(QLatin1Char(' '))),
                 QString());
        const auto unshape = qScopeGuard([this, appLink] {
            lab::run({QStringLiteral("tc"), QStringLiteral("qdisc"), QStringLiteral("del"), QStringLiteral("dev"), appLink,
                      QStringLiteral("root")});
            routerCommand({QStringLiteral("tc"), QStringLiteral("qdisc"), QStringLiteral("del"), QStringLiteral("dev"),
                           m_routerLink, QStringLiteral("root")});
        });

        const SpeedEndpoints endpoints{nginx.url(true, QStringLiteral("/__down")), nginx.url(true, QStringLiteral("/__up")),
                                       QByteArray(), nginx.trust()};
        SpeedLimits limits;
        limits.timeLimit = std::chrono::seconds(3);
        auto speedTest = [endpoints, limits](qint64 budgetBytes, std::function<void(qint64)> onBytes,
                                             std::function<void(QString)> onPhase) {
            return labSpeedTest(endpoints, limits, budgetBytes, std::move(onBytes), std::move(onPhase));
        };
        Settings settings;
        settings.adaptive = false;
        settings.manualIntervalSec = 2;
        settings.speedBudgetMb = 40;
        startEngineWith(settings, speedTest);
        // A quiet line first: the state reads IDLE.
        QTRY_VERIFY_WITH_TIMEOUT(m_engine->state() == NetState::idle, 20000);

        double worst = 0;
        bool busy = false;
        const auto watch = [this, &worst, &busy] {
            worst = std::max(worst, m_engine->trafficNow().value_or(0));
            busy = busy || m_engine->state() == NetState::busy;
        };
        const QMetaObject::Connection watching = connect(m_engine.get(), &NetworkEngine::changed, this, watch);
        const std::optional<std::optional<SpeedResult>> result = testing_support::awaitTask(m_engine->runSpeedTest(), 30s);
        QVERIFY(result && *result);
        const SpeedResult &speed = **result;
        const double during = worst;
        const int tick = m_engine->tick();
        QElapsedTimer after;
        after.start();
        while (after.elapsed() < 10000) {
            watch();
            QTest::qWait(100);
        }
        disconnect(watching);
        qInfo("speed test down %.1f Mbps, up %.1f Mbps, %lld bytes; other traffic at most %.0f kbps during it, "
              "%.0f kbps in the 10 s after (%d checks); state after: %s",
              speed.downMbps.value_or(-1), speed.upMbps.value_or(-1), speed.bytesUsed, during, worst,
              m_engine->tick() - tick, qPrintable(label(m_engine->state())));
        QVERIFY2(speed.downMbps && speed.upMbps, qPrintable(speed.error.value_or(QString())));
        // The states after the test were decided afresh.
        QVERIFY(m_engine->tick() >= tick + 3);
        QVERIFY2(!busy, qPrintable(logText(*m_log)));
        // The probes and checks of the engine are taken off too: nothing is left.
        QVERIFY2(worst < 30, qPrintable(QString::number(worst)));
        QCOMPARE(m_engine->state(), NetState::idle);
    }

    // The link goes without carrier for 3 s between two probes: no probe fails, and the
    // bytes the link carried before (all of them, to a reading after a spell without
    // counters) are not taken for traffic of the moment.
    void briefLinkCutIsNoTraffic()
    {
        QVERIFY(m_traffic.start(m_routerNs, 20000));
        QTest::qWait(1000);
        QVERIFY(m_traffic.start(m_routerNs, 200));
        startEngine(4);
        QTRY_VERIFY_WITH_TIMEOUT(m_engine->tick() >= 2, 10000);
        const int tick = m_engine->tick();
        QTRY_VERIFY_WITH_TIMEOUT(m_engine->tick() > tick, 10000);
        QVERIFY(!m_engine->downKbps().isEmpty());

        QCOMPARE(setRouterLink(false), QString());
        QTest::qWait(3000);
        QCOMPARE(setRouterLink(true), QString());
        const int after = m_engine->tick();
        QTRY_VERIFY_WITH_TIMEOUT(m_engine->tick() >= after + 2, 20000);

        QVERIFY2(!hasLine(*m_log, QRegularExpression(QStringLiteral("BUSY|unavailable"))), qPrintable(logText(*m_log)));
        QCOMPARE(m_engine->state(), NetState::normal);
        QCOMPARE(m_engine->consecutiveFailures(), 0);
        for (const double kbps : m_engine->downKbps().items())
            QVERIFY2(kbps < 800, qPrintable(QString::number(kbps)));
    }

    void randomLossIsUnstableAndDiagnosed()
    {
        // Drops on the primary target only: the fallbacks still answer, so the link is
        // lossy but never offline, and the router ping and DNS are untouched.
        QCOMPARE(routerCommand({QStringLiteral("iptables"), QStringLiteral("-A"), QStringLiteral("INPUT"), QStringLiteral("-p"),
                                QStringLiteral("tcp"), QStringLiteral("--dport"), QString::number(kPrimaryPort),
                                QStringLiteral("-m"), QStringLiteral("statistic"), QStringLiteral("--mode"),
                                QStringLiteral("random"), QStringLiteral("--probability"), QStringLiteral("0.7"),
                                QStringLiteral("-j"), QStringLiteral("DROP")}),
                 QString());
        startEngine();
        QTRY_VERIFY_WITH_TIMEOUT(m_engine->state() == NetState::unstable, 60000);
        QVERIFY2(hasLine(*m_log, QRegularExpression(QStringLiteral("^State \\w+ -> UNSTABLE \\(loss \\d+%, jitter (\\d+ ms|N/A)\\)\\.$")),
                         LogLevel::warn),
                 qPrintable(logText(*m_log)));
        QCOMPARE(m_engine->consecutiveFailures(), 0);

        QTRY_VERIFY_WITH_TIMEOUT(hasLine(*m_log, QRegularExpression(QStringLiteral("^DNS "))), 15000);
        QVERIFY(hasLine(*m_log, exactly(QStringLiteral("Running diagnostics: router ping + DNS response time.")), LogLevel::warn));
        QVERIFY2(hasLine(*m_log, QRegularExpression(QStringLiteral("^Router 10\\.77\\.0\\.2: \\d+\\.\\d ms avg, 0% loss\\.$")),
                         LogLevel::info),
                 qPrintable(logText(*m_log)));
        QVERIFY2(hasLine(*m_log, QRegularExpression(QStringLiteral("^DNS 10\\.77\\.0\\.2 answered in \\d+ ms\\.$")), LogLevel::info),
                 qPrintable(logText(*m_log)));
        QVERIFY(m_engine->gatewayPing());
        QCOMPARE(m_engine->gatewayPing()->timesMs.size(), 4);
    }

    // The router drops the first SYN of every connection (every other SYN, and each probe
    // sends two): each handshake completes only after the client's second SYN, about a
    // second later, and that wait is what the probe must read.
    void secondSynIsTimedFromTheFirst()
    {
        QCOMPARE(routerCommand({QStringLiteral("iptables"), QStringLiteral("-A"), QStringLiteral("INPUT"),
                                QStringLiteral("-p"), QStringLiteral("tcp"), QStringLiteral("--dport"),
                                QString::number(kPrimaryPort), QStringLiteral("--syn"), QStringLiteral("-m"),
                                QStringLiteral("statistic"), QStringLiteral("--mode"), QStringLiteral("nth"),
                                QStringLiteral("--every"), QStringLiteral("2"), QStringLiteral("--packet"),
                                QStringLiteral("0"), QStringLiteral("-j"), QStringLiteral("DROP")}),
                 QString());
        const QString router = QString::fromLatin1(kRouterAddress);
        for (int i = 0; i < 3; ++i) {
            const auto ms = testing_support::awaitTask(tcpRtt({router, kPrimaryPort}), 5s);
            QVERIFY2(ms && *ms > 900 && *ms < 2000, qPrintable(ms ? QString::number(*ms) : QStringLiteral("absent")));
        }
        // A target whose SYNs all pass reads as the link.
        const auto clean = testing_support::awaitTask(tcpRtt({router, quint16(kPrimaryPort + 1)}), 5s);
        QVERIFY2(clean && *clean < 100, qPrintable(clean ? QString::number(*clean) : QStringLiteral("absent")));
        // Exactly the first SYN of each of the three was dropped.
        const QString counts = QString::fromLocal8Bit(
            lab::run({QStringLiteral("ip"), QStringLiteral("netns"), QStringLiteral("exec"), m_routerNs,
                      QStringLiteral("iptables"), QStringLiteral("-L"), QStringLiteral("INPUT"), QStringLiteral("-v"),
                      QStringLiteral("-n"), QStringLiteral("-x")})
                .standardOutput);
        QVERIFY2(counts.contains(QRegularExpression(QStringLiteral("\\n\\s*3\\s+\\d+\\s+DROP"))), qPrintable(counts));
    }

    void heavyTrafficIsBusy()
    {
        startEngine();
        // Started after the engine, so that the move to BUSY happens under monitoring and is
        // logged as a state change.
        QVERIFY(m_traffic.start(m_routerNs, 20000));
        QTRY_VERIFY_WITH_TIMEOUT(m_engine->state() == NetState::busy, 20000);
        QVERIFY2(hasLine(*m_log, QRegularExpression(QStringLiteral("^State \\w+ -> BUSY \\(traffic \\d+ kbps\\)\\.$")), LogLevel::info),
                 qPrintable(logText(*m_log)));
        // Half of the nominal 20000 kbps is enough, since the paced sender falls somewhat short of
        // its target.
        QVERIFY(m_engine->trafficNow().value_or(0) > 10000);
    }

    // The check redirected to a sign-in page: the network wants a sign-in, with the
    // portal's address, told once; the check answering 204 again ends it. So too where
    // the portal drops everything else, the probes included: that is no outage.
    void portalAnswerIsReported_data()
    {
        QTest::addColumn<bool>("probesBlocked");
        QTest::newRow("probes answer") << false;
        QTest::newRow("probes blocked") << true;
    }
    void portalAnswerIsReported()
    {
        QFETCH(bool, probesBlocked);
        const QStringList blockProbes{QStringLiteral("iptables"), QStringLiteral("-A"), QStringLiteral("INPUT"),
                                      QStringLiteral("-p"), QStringLiteral("tcp"), QStringLiteral("--dport"),
                                      QStringLiteral("%1:%2").arg(kPrimaryPort).arg(kPrimaryPort + 2),
                                      QStringLiteral("-j"), QStringLiteral("DROP")};
        if (probesBlocked)
            QCOMPARE(routerCommand(blockProbes), QString());
        m_check->portal = true;
        startEngine();
        RecordingSink sink;
        m_notifier = std::make_unique<ConnectionNotifier>(m_engine.get(), &sink, makeSystemTimeSource());
        QList<NetState> states;
        const QMetaObject::Connection following = connect(
            m_engine.get(), &NetworkEngine::stateChanged, this,
            [&states](const StateChangeRecord &change) { states.append(change.to); });
        // Gone before `states` is: the engine still changes state when it stops.
        const auto unfollow = qScopeGuard([following] { disconnect(following); });
        QTRY_VERIFY_WITH_TIMEOUT(hasLine(*m_log, exactly(QStringLiteral("Captive portal detected: sign in to this network.")),
                                         LogLevel::warn),
                                 15000);
        QVERIFY(m_check->requestLines.contains(QStringLiteral("GET /generate_204 HTTP/1.1")));
        QVERIFY(m_engine->signInWanted());
        QCOMPARE(m_engine->signInPage(), QUrl(QStringLiteral("http://portal.test/login")));
        QCOMPARE(m_engine->recommendations().value(0), signInAdvice());

        // Signed in: the next step's check answers 204 (and the probes pass).
        const qsizetype asked = m_check->requestLines.size();
        QTRY_VERIFY_WITH_TIMEOUT(m_check->requestLines.size() > asked, 15000);
        QVERIFY(m_engine->signInWanted());
        QCOMPARE(m_engine->recommendations().value(0), signInAdvice());
        m_check->portal = false;
        if (probesBlocked)
            QCOMPARE(routerCommand({QStringLiteral("iptables"), QStringLiteral("-F"), QStringLiteral("INPUT")}), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!m_engine->signInWanted(), 15000);
        QVERIFY(hasLine(*m_log, exactly(QStringLiteral("Sign-in page gone: the network answers the check normally again.")),
                        LogLevel::good));
        QCOMPARE(sink.shown.size(), 1);
        QCOMPARE(sink.shown[0].title, QStringLiteral("Sign-in needed"));
        // Never read as a lost or troubled connection.
        QVERIFY2(!states.contains(NetState::offline) && !states.contains(NetState::unstable), qPrintable(logText(*m_log)));
        QVERIFY2(!hasLine(*m_log, QRegularExpression(QStringLiteral("^Connection lost"))), qPrintable(logText(*m_log)));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool inside = lab::insideRoutedLab();
    const bool canBuild = lab::isRoot() && lab::haveProgram(QStringLiteral("ip")) && lab::haveProgram(QStringLiteral("dnsmasq"))
                          && lab::haveProgram(QStringLiteral("iptables")) && lab::haveProgram(QStringLiteral("dig"));
    if (!inside && canBuild)
        return lab::runInRoutedLab(argc, argv);
    EngineLabTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "engine_lab_test.moc"
