// The Linux bridge against a fixture root (its /proc, /sys and /etc) and real child
// processes: small shell scripts on PATH stand in for iw, nmcli, resolvectl and pkexec.
#include "platform/bridge/linux_bridge.h"

#include "coro_wait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using testing_support::awaitTask;
using testing_support::awaitVoid;

namespace {
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(content);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QByteArray kRouteHeader = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
const QByteArray kDevHeader =
    "Inter-|   Receive                                                |  Transmit\n"
    " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs drop fifo colls carrier compressed\n";
} // namespace

class LinuxBridgeTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<QTemporaryDir> m_bin;
    QByteArray m_savedPath;

    QString root(const QString &relative) const { return m_root->filePath(relative); }
    QString callLog() const { return m_bin->filePath(QStringLiteral("calls.log")); }

    // A device as the kernel shows it under /sys/class/net.
    void addDevice(const QString &name, int index, const QByteArray &operstate, const QByteArray &type = "1",
                   const QByteArray &uevent = {}, const QByteArray &speed = "1000")
    {
        const QString dir = root(QStringLiteral("sys/class/net/") + name + QLatin1Char('/'));
        writeFile(dir + QStringLiteral("ifindex"), QByteArray::number(index) + '\n');
        writeFile(dir + QStringLiteral("operstate"), operstate + '\n');
        writeFile(dir + QStringLiteral("flags"), "0x1003\n");
        writeFile(dir + QStringLiteral("carrier"), "1\n");
        writeFile(dir + QStringLiteral("type"), type + '\n');
        writeFile(dir + QStringLiteral("uevent"), "INTERFACE=" + name.toUtf8() + '\n' + uevent);
        writeFile(dir + QStringLiteral("speed"), speed + '\n');
    }

    void setRoutes(const QByteArray &lines) { writeFile(root(QStringLiteral("proc/net/route")), kRouteHeader + lines); }

    // A program on PATH whose body is shell; every call appends its arguments to the log.
    void addProgram(const QString &name, const QByteArray &body)
    {
        const QString path = m_bin->filePath(name);
        writeFile(path, "#!/bin/sh\nprintf '" + name.toUtf8() + "' >> '" + callLog().toUtf8()
                            + "'\nprintf ' [%s]' \"$@\" >> '" + callLog().toUtf8() + "'\necho >> '"
                            + callLog().toUtf8() + "'\n" + body + '\n');
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    std::unique_ptr<LinuxBridge> bridge(std::chrono::milliseconds readLimit = std::chrono::seconds(10))
    {
        LinuxBridgeHooks hooks;
        hooks.ipv4Of = [](const QString &name) -> std::optional<QString> {
            if (name == QLatin1String("eth0"))
                return QStringLiteral("192.0.2.10");
            return std::nullopt;
        };
        hooks.readLimit = readLimit;
        return std::make_unique<LinuxBridge>(makeProcessRunner(), m_root->path(), hooks);
    }

    NetworkInfo readInfo(std::chrono::milliseconds readLimit = std::chrono::seconds(10))
    {
        auto b = bridge(readLimit);
        return awaitTask(b->networkInfo());
    }

private Q_SLOTS:
    void initTestCase() { m_savedPath = qgetenv("PATH"); }
    void cleanupTestCase() { qputenv("PATH", m_savedPath); }

    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        m_bin = std::make_unique<QTemporaryDir>();
        QVERIFY(m_root->isValid() && m_bin->isValid());
        // Only the stand-ins are found: the machine's own tools must not answer.
        qputenv("PATH", m_bin->path().toUtf8());
        addDevice(QStringLiteral("lo"), 1, "unknown", "772");
        addDevice(QStringLiteral("eth0"), 2, "up");
        writeFile(root(QStringLiteral("etc/resolv.conf")), "nameserver 192.0.2.53\nnameserver 2001:db8::53\n");
        setRoutes("eth0\t00000000\t010200C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
                  "eth0\t000200C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n");
    }

    void ethernetConnection()
    {
        QDir().mkpath(root(QStringLiteral("sys/class/net/eth0/device")));
        QVERIFY(QFile::link(QStringLiteral("../../../bus/pci/drivers/e1000e"),
                            root(QStringLiteral("sys/class/net/eth0/device/driver"))));

        const NetworkInfo info = readInfo();
        QCOMPARE(info.type, QStringLiteral("ethernet"));
        QCOMPARE(info.name, QStringLiteral("eth0"));
        QCOMPARE(info.details, QStringLiteral("e1000e"));
        QCOMPARE(info.linkMbps, 1000.0);
        QCOMPARE(info.gateway, QStringLiteral("192.0.2.1"));
        QCOMPARE(info.localIp, QStringLiteral("192.0.2.10"));
        QCOMPARE(info.interfaceIndex, 2);
        QCOMPARE(info.dnsServers, QStringList{QStringLiteral("192.0.2.53")});
        QCOMPARE(info.signalPct, std::nullopt);
        // No NetworkManager here: nothing is claimed about static DNS or internet access.
        QCOMPARE(info.staticDns, std::nullopt);
        QCOMPARE(info.osInternet, std::nullopt);
    }

    void routeChoice_data()
    {
        QTest::addColumn<QByteArray>("routes");
        QTest::addColumn<QByteArray>("eth1State");
        QTest::addColumn<QString>("expectedType");
        QTest::addColumn<std::optional<QString>>("expectedName");
        const QByteArray both = "eth0\t00000000\t010200C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
                                "eth1\t00000000\t0164A8C0\t0003\t0\t0\t50\t00000000\t0\t0\t0\n";
        QTest::newRow("lowest metric wins") << both << QByteArray("up") << QStringLiteral("ethernet")
                                            << std::optional<QString>(QStringLiteral("eth1"));
        QTest::newRow("down interface skipped") << both << QByteArray("down") << QStringLiteral("ethernet")
                                                << std::optional<QString>(QStringLiteral("eth0"));
        QTest::newRow("no default route")
            << QByteArray("eth0\t000200C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n") << QByteArray("up")
            << QStringLiteral("none") << std::optional<QString>();
        QTest::newRow("default only on a down interface")
            << QByteArray("eth1\t00000000\t0164A8C0\t0003\t0\t0\t50\t00000000\t0\t0\t0\n") << QByteArray("lowerlayerdown")
            << QStringLiteral("none") << std::optional<QString>();
        QTest::newRow("interface unknown to /sys")
            << QByteArray("ghost\t00000000\t0164A8C0\t0003\t0\t0\t50\t00000000\t0\t0\t0\n") << QByteArray("up")
            << QStringLiteral("none") << std::optional<QString>();
        QTest::newRow("path-like interface name")
            << QByteArray("..\t00000000\t0164A8C0\t0003\t0\t0\t50\t00000000\t0\t0\t0\n") << QByteArray("up")
            << QStringLiteral("none") << std::optional<QString>();
    }
    void routeChoice()
    {
        QFETCH(QByteArray, routes);
        QFETCH(QByteArray, eth1State);
        QFETCH(QString, expectedType);
        QFETCH(std::optional<QString>, expectedName);
        addDevice(QStringLiteral("eth1"), 3, eth1State);
        setRoutes(routes);
        const NetworkInfo info = readInfo();
        QCOMPARE(info.type, expectedType);
        QCOMPARE(info.name, expectedName);
        if (expectedType == QLatin1String("none"))
            QCOMPARE(info, noneInfo());
    }

    void unreadableRouteTableIsUnknown_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("present");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("garbage") << QByteArray("\x01\x02 not a table\n") << true;
        QTest::newRow("cut off line") << kRouteHeader + "eth0\t00000000\t0102" << true;
    }
    void unreadableRouteTableIsUnknown()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, present);
        QFile::remove(root(QStringLiteral("proc/net/route")));
        if (present)
            writeFile(root(QStringLiteral("proc/net/route")), content);
        QCOMPARE(readInfo(), unknownInfo());
    }

    void pointToPointHasNoGatewayAndUnknownOperstateCounts()
    {
        addDevice(QStringLiteral("wwan0"), 4, "unknown", "1", "DEVTYPE=wwan\n", "-1");
        setRoutes("wwan0\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n");
        const NetworkInfo info = readInfo();
        QCOMPARE(info.type, QStringLiteral("cellular"));
        QCOMPARE(info.gateway, std::nullopt);
        QCOMPARE(info.linkMbps, std::nullopt);
        QCOMPARE(info.localIp, std::nullopt);
        QCOMPARE(info.interfaceIndex, 4);
    }

    void wifiFromIw()
    {
        addDevice(QStringLiteral("wlan0"), 3, "up", "1", "DEVTYPE=wlan\n", "");
        QDir().mkpath(root(QStringLiteral("sys/class/net/wlan0/wireless")));
        setRoutes("wlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n");
        addProgram(QStringLiteral("iw"), "printf 'Connected to 00:11:22:33:44:55 (on wlan0)\\n\\tSSID: Home\\n\\tfreq: 5180\\n"
                                         "\\tsignal: -57 dBm\\n\\trx bitrate: 866.7 MBit/s VHT-MCS 9 80MHz\\n'");
        const NetworkInfo info = readInfo();
        QCOMPARE(info.type, QStringLiteral("wifi"));
        QCOMPARE(info.name, QStringLiteral("Home"));
        QCOMPARE(info.details, QStringLiteral("802.11ac \u00B7 5 GHz"));
        QCOMPARE(info.signalPct, 86);
        QCOMPARE(info.linkMbps, 866.7);
        QCOMPARE(info.gateway, QStringLiteral("192.168.1.1"));
        QVERIFY(readFile(callLog()).contains("iw [dev] [wlan0] [link]"));
    }

    void wifiWithoutUsableIw_data()
    {
        QTest::addColumn<QByteArray>("iwBody");
        QTest::newRow("iw missing") << QByteArray();
        QTest::newRow("iw fails") << QByteArray("echo 'command failed: No such device (-19)' >&2; exit 237");
        QTest::newRow("iw hangs") << QByteArray("exec /bin/sleep 30");
        QTest::newRow("not connected") << QByteArray("echo 'Not connected.'");
    }
    void wifiWithoutUsableIw()
    {
        QFETCH(QByteArray, iwBody);
        addDevice(QStringLiteral("wlan0"), 3, "up", "1", {}, "");
        QDir().mkpath(root(QStringLiteral("sys/class/net/wlan0/phy80211")));
        setRoutes("wlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n");
        if (!iwBody.isEmpty())
            addProgram(QStringLiteral("iw"), iwBody);

        QElapsedTimer clock;
        clock.start();
        const NetworkInfo info = readInfo(std::chrono::milliseconds(500));
        QVERIFY2(clock.elapsed() < 5000, "a hung iw must not hold the read");
        QCOMPARE(info.type, QStringLiteral("wifi"));
        QCOMPARE(info.name, QStringLiteral("wlan0"));
        QCOMPARE(info.signalPct, std::nullopt);
        QCOMPARE(info.linkMbps, std::nullopt);
    }

    void resolvedLinkServers_data()
    {
        QTest::addColumn<QByteArray>("resolvectlBody");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("per-link servers") << QByteArray("echo 'Link 2 (eth0): 198.51.100.1 198.51.100.2'")
                                          << QStringList{QStringLiteral("198.51.100.1"), QStringLiteral("198.51.100.2")};
        QTest::newRow("resolved not answering") << QByteArray("echo 'Failed to get global data' >&2; exit 1")
                                                << QStringList{QStringLiteral("127.0.0.53")};
        QTest::newRow("link has none") << QByteArray("echo 'Link 2 (eth0):'") << QStringList{QStringLiteral("127.0.0.53")};
    }
    void resolvedLinkServers()
    {
        QFETCH(QByteArray, resolvectlBody);
        QFETCH(QStringList, expected);
        QDir().mkpath(root(QStringLiteral("run/systemd/resolve")));
        writeFile(root(QStringLiteral("etc/resolv.conf")), "nameserver 127.0.0.53\noptions edns0 trust-ad\n");
        addProgram(QStringLiteral("resolvectl"), resolvectlBody);
        QCOMPARE(readInfo().dnsServers, expected);
        QVERIFY(readFile(callLog()).contains("resolvectl [dns] [eth0]"));
    }

    void networkManagerFacts_data()
    {
        QTest::addColumn<QByteArray>("general");
        QTest::addColumn<QByteArray>("dns");
        QTest::addColumn<std::optional<bool>>("osInternet");
        QTest::addColumn<std::optional<bool>>("staticDns");
        QTest::newRow("full, manual DNS") << QByteArray("running:full") << QByteArray("1.1.1.1,9.9.9.9")
                                          << std::optional<bool>(true) << std::optional<bool>(true);
        QTest::newRow("portal, automatic DNS") << QByteArray("running:portal") << QByteArray("")
                                               << std::optional<bool>(false) << std::optional<bool>(false);
        QTest::newRow("check off") << QByteArray("running:unknown") << QByteArray("")
                                   << std::optional<bool>() << std::optional<bool>(false);
    }
    void networkManagerFacts()
    {
        QFETCH(QByteArray, general);
        QFETCH(QByteArray, dns);
        QFETCH(std::optional<bool>, osInternet);
        QFETCH(std::optional<bool>, staticDns);
        addProgram(QStringLiteral("nmcli"), "case \"$*\" in\n"
                                            "  '-t -f RUNNING,CONNECTIVITY general') echo '" + general + "';;\n"
                                            "  '-g GENERAL.CON-UUID device show eth0') echo 2b4c1a0e-6f3d-4c55-9f0a-1b2c3d4e5f60;;\n"
                                            "  '-g ipv4.dns connection show uuid 2b4c1a0e-6f3d-4c55-9f0a-1b2c3d4e5f60') echo '" + dns + "';;\n"
                                            "  *) exit 2;;\n"
                                            "esac");
        const NetworkInfo info = readInfo();
        QCOMPARE(info.osInternet, osInternet);
        QCOMPARE(info.staticDns, staticDns);
    }

    void networkManagerNotRunning()
    {
        addProgram(QStringLiteral("nmcli"), "echo 'Error: NetworkManager is not running.' >&2; exit 8");
        const NetworkInfo info = readInfo();
        QCOMPARE(info.type, QStringLiteral("ethernet"));
        QCOMPARE(info.osInternet, std::nullopt);
        QCOMPARE(info.staticDns, std::nullopt);
        // One question is enough to learn it does not run.
        QCOMPARE(readFile(callLog()).count("nmcli"), 1);
    }

    void trafficCounters_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("content");
        QTest::addColumn<std::optional<CounterPair>>("expected");
        QTest::newRow("sums without loopback")
            << std::optional<QByteArray>(kDevHeader + "    lo: 700 1 0 0 0 0 0 0 700 1 0 0 0 0 0 0\n"
                                                      "  eth0: 500 1 0 0 0 0 0 0 70 1 0 0 0 0 0 0\n"
                                                      "  eth1: 5 1 0 0 0 0 0 0 3 1 0 0 0 0 0 0\n")
            << std::optional<CounterPair>(CounterPair{505, 73});
        QTest::newRow("missing") << std::optional<QByteArray>() << std::optional<CounterPair>();
        QTest::newRow("garbage") << std::optional<QByteArray>(QByteArray("nonsense")) << std::optional<CounterPair>();
    }
    void trafficCounters()
    {
        QFETCH(std::optional<QByteArray>, content);
        QFETCH(std::optional<CounterPair>, expected);
        if (content)
            writeFile(root(QStringLiteral("proc/net/dev")), *content);
        auto b = bridge();
        QCOMPARE(awaitTask(b->trafficCounters()), expected);
    }

    void setDnsCommand_data()
    {
        QTest::addColumn<QStringList>("servers");
        QTest::addColumn<int>("pkexecExit");
        QTest::addColumn<std::optional<QString>>("outcome");
        QTest::addColumn<QByteArray>("expectedCall");
        const QByteArray call = "pkexec [BIN/resolvectl] [dns] [eth0] [1.1.1.1] [1.0.0.1]";
        QTest::newRow("two servers") << QStringList{QStringLiteral("1.1.1.1"), QStringLiteral("1.0.0.1")} << 0
                                     << std::optional<QString>() << call;
        QTest::newRow("invalid entries dropped")
            << QStringList{QStringLiteral("1.1.1.1"), QStringLiteral("1.1.1.1; reboot"), QStringLiteral("--help"),
                           QStringLiteral("fe80::1%eth0"), QStringLiteral("1.0.0.1")}
            << 0 << std::optional<QString>() << call;
        QTest::newRow("IPv6 literal kept")
            << QStringList{QStringLiteral("2606:4700::1111"), QStringLiteral("1.1.1.1")} << 0
            << std::optional<QString>() << QByteArray("pkexec [BIN/resolvectl] [dns] [eth0] [2606:4700::1111] [1.1.1.1]");
        QTest::newRow("prompt dismissed") << QStringList{QStringLiteral("1.1.1.1"), QStringLiteral("1.0.0.1")} << 126
                                          << std::optional<QString>(QStringLiteral("Administrator permission was declined."))
                                          << call;
        QTest::newRow("not authorized") << QStringList{QStringLiteral("1.1.1.1"), QStringLiteral("1.0.0.1")} << 127
                                        << std::optional<QString>(QStringLiteral("Administrator permission was declined."))
                                        << call;
        QTest::newRow("command failed") << QStringList{QStringLiteral("1.1.1.1"), QStringLiteral("1.0.0.1")} << 1
                                        << std::optional<QString>(QStringLiteral("Command failed (exit 1).")) << call;
    }
    void setDnsCommand()
    {
        QFETCH(QStringList, servers);
        QFETCH(int, pkexecExit);
        QFETCH(std::optional<QString>, outcome);
        QFETCH(QByteArray, expectedCall);
        addProgram(QStringLiteral("resolvectl"), "exit 0");
        addProgram(QStringLiteral("pkexec"), "exit " + QByteArray::number(pkexecExit));
        auto b = bridge();
        QCOMPARE(awaitTask(b->setDns(2, servers)), outcome);
        QCOMPARE(readFile(callLog()).trimmed(), expectedCall.replace("BIN", m_bin->path().toUtf8()));
    }

    void setDnsRefusedBeforeAnythingStarts_data()
    {
        QTest::addColumn<QStringList>("servers");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("withResolvectl");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty list") << QStringList{} << 2 << true << QStringLiteral("No valid DNS servers.");
        QTest::newRow("only invalid") << QStringList{QStringLiteral("dns.test"), QStringLiteral("1.1.1.1 "), QString()} << 2
                                      << true << QStringLiteral("No valid DNS servers.");
        QTest::newRow("unknown index") << QStringList{QStringLiteral("1.1.1.1")} << 99 << true
                                       << QStringLiteral("No network interface has index 99.");
        QTest::newRow("resolvectl missing") << QStringList{QStringLiteral("1.1.1.1")} << 2 << false
                                            << QStringLiteral("resolvectl was not found: changing DNS servers needs systemd-resolved.");
    }
    void setDnsRefusedBeforeAnythingStarts()
    {
        QFETCH(QStringList, servers);
        QFETCH(int, index);
        QFETCH(bool, withResolvectl);
        QFETCH(QString, message);
        if (withResolvectl)
            addProgram(QStringLiteral("resolvectl"), "exit 0");
        addProgram(QStringLiteral("pkexec"), "exit 0");
        auto b = bridge();
        QCOMPARE(awaitTask(b->setDns(index, servers)), std::optional<QString>(message));
        QVERIFY(!readFile(callLog()).contains("pkexec"));
    }

    void resetDnsNamesTheKernelInterface()
    {
        addDevice(QStringLiteral("enp7s0"), 7, "up");
        addProgram(QStringLiteral("resolvectl"), "exit 0");
        addProgram(QStringLiteral("pkexec"), "exit 0");
        auto b = bridge();
        QCOMPARE(awaitTask(b->resetDns(7)), std::nullopt);
        QCOMPARE(readFile(callLog()).trimmed(), "pkexec [" + m_bin->filePath(QStringLiteral("resolvectl")).toUtf8() + "] [revert] [enp7s0]");
    }

    void missingPkexecIsAnError()
    {
        addProgram(QStringLiteral("resolvectl"), "exit 0");
        auto b = bridge();
        QVERIFY_THROWS_EXCEPTION(BridgeError, awaitTask(b->setDns(2, QStringList{QStringLiteral("1.1.1.1")})));
        QVERIFY_THROWS_EXCEPTION(BridgeError, awaitTask(b->resetDns(2)));
    }

    void flushDns()
    {
        auto b = bridge(std::chrono::milliseconds(500));
        QVERIFY_THROWS_EXCEPTION(BridgeError, awaitTask(b->flushDns()));

        addProgram(QStringLiteral("resolvectl"), "exit 0");
        QCOMPARE(awaitTask(b->flushDns()), std::nullopt);
        QVERIFY(readFile(callLog()).contains("resolvectl [flush-caches]"));

        addProgram(QStringLiteral("resolvectl"), "exit 1");
        QCOMPARE(awaitTask(b->flushDns()), std::optional<QString>(QStringLiteral("resolvectl flush-caches failed")));
        addProgram(QStringLiteral("resolvectl"), "exec /bin/sleep 30");
        QCOMPARE(awaitTask(b->flushDns()), std::optional<QString>(QStringLiteral("resolvectl flush-caches failed")));
    }

    void openNetworkSettings()
    {
        auto b = bridge();
        QVERIFY_THROWS_EXCEPTION(BridgeError, awaitVoid(b->openNetworkSettings()));

        addProgram(QStringLiteral("nm-connection-editor"), "exit 0");
        addProgram(QStringLiteral("gnome-control-center"), "exit 0");
        awaitVoid(b->openNetworkSettings());
        QTRY_VERIFY_WITH_TIMEOUT(readFile(callLog()).contains("gnome-control-center [network]"), 5000);
        QVERIFY(!readFile(callLog()).contains("nm-connection-editor"));
    }

    void backgroundNotificationDoesNothing()
    {
        auto b = bridge();
        awaitVoid(b->startBackgroundNotification(), std::chrono::milliseconds(100));
        awaitVoid(b->stopBackgroundNotification(), std::chrono::milliseconds(100));
        QVERIFY(!QFile::exists(callLog()));
    }
};

QTEST_GUILESS_MAIN(LinuxBridgeTest)
#include "linux_bridge_test.moc"
