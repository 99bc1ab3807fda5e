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
#include "core/models/app_log.h"
#include "net/engine/network_engine.h"
#include "net/probe/http204.h"
#include "platform/bridge/linux_bridge.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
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
#include <memory>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr auto kAppAddress = lab::appAddress;
constexpr auto kRouterAddress = lab::routerAddress;
constexpr quint16 kPrimaryPort = 4431;
constexpr quint16 kHttpPort = 80;
constexpr quint16 kTrafficPort = 5001;

QString env(const char *name)
{
    return qEnvironmentVariable(name);
}

// Listens on `server` with a socket made in the router namespace.
bool listenInRouter(QTcpServer &server, const QString &netns, quint16 port)
{
    const int fd = lab::listenInNamespace(netns, QString::fromLatin1(kRouterAddress), port);
    return fd >= 0 && server.setSocketDescriptor(fd);
}

// A steady stream of bytes from the router to the app namespace at a given rate, as
// other programs' traffic would be. Two threads with plain sockets: a sink here and a
// paced sender whose socket was made inside the router namespace.
class TrafficFlow
{
public:
    ~TrafficFlow() { stop(); }

    bool start(const QString &routerNs, int kbps)
    {
        stop();
        m_stop = false;
        m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in sa = address(kAppAddress);
        if (bind(m_listenFd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) != 0 || listen(m_listenFd, 4) != 0)
            return false;
        m_sink = std::thread([this] { sink(); });

        const int fd = lab::socketInNamespace(routerNs, SOCK_STREAM);
        sockaddr_in to = address(kAppAddress);
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to) != 0) {
            if (fd >= 0)
                close(fd);
            return false;
        }
        const timeval limit{0, 200000};
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        m_sendFd = fd;
        m_sender = std::thread([this, kbps] { send(kbps); });
        return true;
    }

    void stop()
    {
        m_stop = true;
        if (m_sender.joinable())
            m_sender.join();
        if (m_sink.joinable())
            m_sink.join();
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

    void send(int kbps)
    {
        // One chunk every 10 ms.
        const QByteArray chunk(std::max(1, kbps * 1000 / 8 / 100), 'x');
        while (!m_stop) {
            ::send(m_sendFd, chunk.constData(), size_t(chunk.size()), MSG_NOSIGNAL);
            std::this_thread::sleep_for(10ms);
        }
    }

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
        while (!m_stop && fd >= 0) {
            if (poll(&reading, 1, 100) > 0 && recv(fd, buffer, sizeof buffer, 0) <= 0)
                break;
        }
        if (fd >= 0)
            close(fd);
    }

    std::atomic<bool> m_stop{false};
    int m_listenFd = -1;
    int m_sendFd = -1;
    std::thread m_sink;
    std::thread m_sender;
};

bool hasLine(const AppLog &log, const QRegularExpression &pattern, std::optional<LogLevel> level = std::nullopt)
{
    for (const LogEntry &entry : log.entries()) {
        if (pattern.match(entry.message).hasMatch() && (!level || entry.level == *level))
            return true;
    }
    return false;
}

QString logText(const AppLog &log)
{
    QStringList lines;
    for (const LogEntry &entry : log.entries())
        lines.prepend(entry.message);
    return lines.join(QLatin1Char('\n'));
}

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
    std::unique_ptr<NetworkEngine> m_engine;

    QString routerCommand(const QStringList &command)
    {
        return lab::runOk(QStringList{QStringLiteral("ip"), QStringLiteral("netns"), QStringLiteral("exec"), m_routerNs}
                          + command);
    }

    QString setRouterLink(bool up)
    {
        return lab::runOk({QStringLiteral("ip"), QStringLiteral("-n"), m_routerNs, QStringLiteral("link"),
                           QStringLiteral("set"), m_routerLink, up ? QStringLiteral("up") : QStringLiteral("down")});
    }

    void startEngine()
    {
        Settings settings;
        settings.adaptive = false;
        settings.manualIntervalSec = 2;

        EngineWiring wiring = EngineWiring::production();
        const QString router = QString::fromLatin1(kRouterAddress);
        wiring.targets = {ProbeTarget{router, kPrimaryPort}, ProbeTarget{router, kPrimaryPort + 1},
                          ProbeTarget{router, kPrimaryPort + 2}};
        const QUrl checkUrl(QStringLiteral("http://%1:%2/generate_204").arg(router).arg(kHttpPort));
        wiring.httpProbe = [checkUrl] { return http204(checkUrl); };
        wiring.diagnosisDomain = QStringLiteral("router.test");

        m_log = std::make_unique<AppLog>();
        m_bridge = std::make_unique<LinuxBridge>();
        m_engine = std::make_unique<NetworkEngine>(m_bridge.get(), m_log.get(), settings, wiring);
        testing_support::awaitVoid(m_engine->start(), 15s);
        QCOMPARE(m_engine->info().type, QStringLiteral("ethernet"));
        QCOMPARE(m_engine->info().gateway, std::optional<QString>(router));
        QCOMPARE(m_engine->info().dnsServers, QStringList{router});
        QVERIFY(hasLine(*m_log, exactly(QStringLiteral("Monitoring started (Manual 2s).")), LogLevel::good));
    }

private Q_SLOTS:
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
            m_engine->dispose();
        }
        m_engine.reset();
        m_bridge.reset();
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
        QTRY_VERIFY_WITH_TIMEOUT(m_engine->tick() >= 4 && m_engine->downKbps().size() >= 2, 20000);

        QCOMPARE(m_engine->state(), NetState::normal);
        QCOMPARE(m_engine->consecutiveFailures(), 0);
        for (const std::optional<double> &sample : m_engine->window().items())
            QVERIFY(sample && *sample >= 0 && *sample < 500);
        QVERIFY(m_engine->baselineMs());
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
        // Three failed steps in a row, no fewer.
        const QList<std::optional<double>> samples = m_engine->latencyHistory().items();
        QVERIFY(samples.size() >= 4);
        QVERIFY(!samples[samples.size() - 1] && !samples[samples.size() - 2] && !samples[samples.size() - 3]);
        QCOMPARE(m_engine->consecutiveFailures(), 3);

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

    void heavyTrafficIsBusy()
    {
        startEngine();
        QVERIFY(m_traffic.start(m_routerNs, 20000));
        QTRY_VERIFY_WITH_TIMEOUT(m_engine->state() == NetState::busy, 20000);
        QVERIFY2(hasLine(*m_log, QRegularExpression(QStringLiteral("^State \\w+ -> BUSY \\(traffic \\d+ kbps\\)\\.$")), LogLevel::info),
                 qPrintable(logText(*m_log)));
        QVERIFY(m_engine->trafficNow().value_or(0) > 10000);
    }

    void portalAnswerIsReported()
    {
        m_check->portal = true;
        startEngine();
        QTRY_VERIFY_WITH_TIMEOUT(hasLine(*m_log, exactly(QStringLiteral("Captive portal detected: sign in to this network.")),
                                         LogLevel::warn),
                                 10000);
        QVERIFY(m_check->requestLines.contains(QStringLiteral("GET /generate_204 HTTP/1.1")));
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
