// The Linux bridge against a fixture root (its /proc, /sys and /etc) and real child
// processes: small shell scripts in a folder of their own stand in for iw, nmcli,
// resolvectl and pkexec.
#include "platform/bridge/linux_bridge.h"

#include "coro_wait.h"

#include <QDBusConnection>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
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

// A file that is missing or cannot be opened reads as empty, so a call log that was never written
// looks the same as one without calls.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The first line of /proc/net/route. The rows that tests add must keep its tab-separated column
// order.
const QByteArray kRouteHeader = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
// The two title lines of /proc/net/dev. Each row has eight receive columns and then eight transmit
// ones, so the byte counts are the first and the ninth number after the name.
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

    // The path must not start with a slash: QTemporaryDir::filePath takes relative names only and
    // returns an empty string for others.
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
        // Carrier and flags are the same for every device, so a test that passes "down" changes
        // operstate alone.
        writeFile(dir + QStringLiteral("carrier"), "1\n");
        writeFile(dir + QStringLiteral("type"), type + '\n');
        // Extra lines, such as "DEVTYPE=wlan\n", follow the interface line and must bring their
        // own line end.
        writeFile(dir + QStringLiteral("uevent"), "INTERFACE=" + name.toUtf8() + '\n' + uevent);
        writeFile(dir + QStringLiteral("speed"), speed + '\n');
    }

    // Replaces the whole table, including the routes that init() wrote; each row needs its own
    // line end.
    void setRoutes(const QByteArray &lines) { writeFile(root(QStringLiteral("proc/net/route")), kRouteHeader + lines); }

    // A stand-in program whose body is shell; every call appends its arguments to the log.
    void addProgram(const QString &name, const QByteArray &body)
    {
        const QString path = m_bin->filePath(name);
        // The shell's printf repeats its format for each argument, so `iw dev wlan0 link` is
        // logged as "iw [dev] [wlan0] [link]". The log is written before the body runs, so a
        // script that fails or hangs is logged as well. Name and log path stand in single quotes
        // and must not contain one.
        writeFile(path, "#!/bin/sh\nprintf '" + name.toUtf8() + "' >> '" + callLog().toUtf8()
                            + "'\nprintf ' [%s]' \"$@\" >> '" + callLog().toUtf8() + "'\necho >> '"
                            + callLog().toUtf8() + "'\n" + body + '\n');
        // Without the execute permission, findExecutable would pass over the script as if it were
        // not installed.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    std::unique_ptr<LinuxBridge> bridge(std::chrono::milliseconds readLimit = std::chrono::seconds(10))
    {
        LinuxBridgeHooks hooks;
        // Only eth0 has an address, so a reading through another interface is expected to have no
        // localIp.
        hooks.ipv4Of = [](const QString &name) -> std::optional<QString> {
            if (name == QLatin1String("eth0"))
                return QStringLiteral("192.0.2.10");
            return std::nullopt;
        };
        // The hanging-program test passes a short limit here so that it does not have to wait the
        // default 10 s.
        hooks.readLimit = readLimit;
        // Only the stand-ins are found: the machine's own tools must not answer.
        const QString bin = m_bin->path();
        // The folder is captured by value because the bridge calls this after the present function
        // has returned.
        hooks.findProgram = [bin](const QString &program) { return QStandardPaths::findExecutable(program, {bin}); };
        // No service answers: the readings come from the fixture tree alone.
        hooks.systemBus = [] {
            return QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("none"));
        };
        return std::make_unique<LinuxBridge>(makeProcessRunner(), m_root->path(), hooks);
    }

    NetworkInfo readInfo(std::chrono::milliseconds readLimit = std::chrono::seconds(10))
    {
        // The bridge stays in a local variable so that it is alive until awaitTask has the result.
        auto b = bridge(readLimit);
        return awaitTask(b->networkInfo());
    }

private Q_SLOTS:
    // init() changes PATH for the whole process, so the original is kept here and put back after
    // the last test.
    void initTestCase() { m_savedPath = qgetenv("PATH"); }
    void cleanupTestCase() { qputenv("PATH", m_savedPath); }

    void init()
    {
        // Assigning a new folder deletes the previous one with its content, so no file passes from
        // one test or data row to the next.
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
        // The link target does not exist in the fixture. Only the last part of the link text,
        // e1000e, is needed for the expected details.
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
        // init() also lists 2001:db8::53; only the IPv4 server is expected.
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
        // Two default routes: eth0 with metric 100 and eth1 with metric 50 through 0164A8C0, which
        // is 192.168.100.1. The rows below vary the state of eth1 to decide which one counts.
        const QByteArray both = "eth0\t00000000\t010200C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
                                "eth1\t00000000\t0164A8C0\t0003\t0\t0\t50\t00000000\t0\t0\t0\n";
        QTest::newRow("lowest metric wins") << both << QByteArray("up") << QStringLiteral("ethernet")
                                            << std::optional<QString>(QStringLiteral("eth1"));
        QTest::newRow("down interface skipped") << both << QByteArray("down") << QStringLiteral("ethernet")
                                                << std::optional<QString>(QStringLiteral("eth0"));
        // The only row leads to the local network, so the table is readable but holds no way out.
        QTest::newRow("no default route")
            << QByteArray("eth0\t000200C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n") << QByteArray("up")
            << QStringLiteral("none") << std::optional<QString>();
        QTest::newRow("default only on a down interface")
            << QByteArray("eth1\t00000000\t0164A8C0\t0003\t0\t0\t50\t00000000\t0\t0\t0\n") << QByteArray("lowerlayerdown")
            << QStringLiteral("none") << std::optional<QString>();
        // The route names an interface that has no folder under sys/class/net, so nothing can
        // confirm that it is up.
        QTest::newRow("interface unknown to /sys")
            << QByteArray("ghost\t00000000\t0164A8C0\t0003\t0\t0\t50\t00000000\t0\t0\t0\n") << QByteArray("up")
            << QStringLiteral("none") << std::optional<QString>();
        // Appended to sys/class/net this name would lead to the parent folder and not to a device;
        // the route is expected to be ignored.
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
        // Compares the whole struct, so a gateway or server left over from a route that was passed
        // over would show as well.
        if (expectedType == QLatin1String("none"))
            QCOMPARE(info, noneInfo());
    }

    // Keeps two answers apart: a readable table without a usable default route means "none", while
    // a table that cannot be read means unknown.
    void unreadableRouteTableIsUnknown_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("present");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("garbage") << QByteArray("\x01\x02 not a table\n") << true;
        // The header is right and the destination is that of a default route, but the row ends
        // inside the gateway column. The result has to be unknown, not a guess from half a row.
        QTest::newRow("cut off line") << kRouteHeader + "eth0\t00000000\t0102" << true;
    }
    void unreadableRouteTableIsUnknown()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, present);
        // init() has already written a valid table, which has to go before the "missing" case can
        // be tested.
        QFile::remove(root(QStringLiteral("proc/net/route")));
        if (present)
            writeFile(root(QStringLiteral("proc/net/route")), content);
        QCOMPARE(readInfo(), unknownInfo());
    }

    void pointToPointHasNoGatewayAndUnknownOperstateCounts()
    {
        // The operstate "unknown" must count as usable here, and the speed of -1 must read as no
        // speed. DEVTYPE=wwan goes with the expected type "cellular".
        addDevice(QStringLiteral("wwan0"), 4, "unknown", "1", "DEVTYPE=wwan\n", "-1");
        // A gateway of 00000000 means that the link is reached directly, so it must become an
        // empty optional and not the address 0.0.0.0.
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
        // The speed file holds only a line end, so the expected 866.7 can come only from the
        // bitrate that iw prints.
        addDevice(QStringLiteral("wlan0"), 3, "up", "1", "DEVTYPE=wlan\n", "");
        QDir().mkpath(root(QStringLiteral("sys/class/net/wlan0/wireless")));
        setRoutes("wlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n");
        // The doubled backslashes leave \n and \t in the script, where the shell's printf turns
        // them into line ends and tabs.
        addProgram(QStringLiteral("iw"), "printf 'Connected to 00:11:22:33:44:55 (on wlan0)\\n\\tSSID: Home\\n\\tfreq: 5180\\n"
                                         "\\tsignal: -57 dBm\\n\\trx bitrate: 866.7 MBit/s VHT-MCS 9 80MHz\\n'");
        const NetworkInfo info = readInfo();
        QCOMPARE(info.type, QStringLiteral("wifi"));
        QCOMPARE(info.name, QStringLiteral("Home"));
        // The VHT in the bitrate line goes with 802.11ac, and the frequency of 5180 MHz with the 5
        // GHz band.
        QCOMPARE(info.details, QStringLiteral("802.11ac \u00B7 5 GHz"));
        // The signal of -57 dBm is expected as 86 percent, which agrees with 2 * (-57 + 100).
        QCOMPARE(info.signalPct, 86);
        QCOMPARE(info.linkMbps, 866.7);
        QCOMPARE(info.gateway, QStringLiteral("192.168.1.1"));
        QVERIFY(readFile(callLog()).contains("iw [dev] [wlan0] [link]"));
    }

    void wifiWithoutUsableIw_data()
    {
        QTest::addColumn<QByteArray>("iwBody");
        // An empty body means that no script is written at all, so the program search finds
        // nothing.
        QTest::newRow("iw missing") << QByteArray();
        QTest::newRow("iw fails") << QByteArray("echo 'command failed: No such device (-19)' >&2; exit 237");
        QTest::newRow("iw hangs") << QByteArray("exec /bin/sleep 30");
        QTest::newRow("not connected") << QByteArray("echo 'Not connected.'");
    }
    void wifiWithoutUsableIw()
    {
        QFETCH(QByteArray, iwBody);
        // Unlike in wifiFromIw there is no DEVTYPE line and no wireless folder; phy80211 is the
        // only mark of that kind here.
        addDevice(QStringLiteral("wlan0"), 3, "up", "1", {}, "");
        QDir().mkpath(root(QStringLiteral("sys/class/net/wlan0/phy80211")));
        setRoutes("wlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n");
        if (!iwBody.isEmpty())
            addProgram(QStringLiteral("iw"), iwBody);

        QElapsedTimer clock;
        clock.start();
        const NetworkInfo info = readInfo(std::chrono::milliseconds(500));
        // 5 s is ten times the 500 ms limit, which leaves room for a slow machine, and still far
        // below the 30 s that the script sleeps.
        QVERIFY2(clock.elapsed() < 5000, "a hung iw must not hold the read");
        QCOMPARE(info.type, QStringLiteral("wifi"));
        // Without an SSID from iw the interface name is used instead.
        QCOMPARE(info.name, QStringLiteral("wlan0"));
        QCOMPARE(info.signalPct, std::nullopt);
        QCOMPARE(info.linkMbps, std::nullopt);
    }

    void resolverStubIsNeverAServer_data()
    {
        QTest::addColumn<QByteArray>("resolvConf");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("stub and upstream") << QByteArray("nameserver 127.0.0.53\nnameserver 192.0.2.53\n")
                                           << QStringList{QStringLiteral("192.0.2.53")};
        // With no other server in the file and no bus to ask, the list has to be empty and must
        // not show 127.0.0.53.
        QTest::newRow("stub only") << QByteArray("nameserver 127.0.0.53\noptions edns0 trust-ad\n") << QStringList{};
    }
    void resolverStubIsNeverAServer()
    {
        QFETCH(QByteArray, resolvConf);
        QFETCH(QStringList, expected);
        writeFile(root(QStringLiteral("etc/resolv.conf")), resolvConf);
        QCOMPARE(readInfo().dnsServers, expected);
    }

    void trafficCounters_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("content");
        QTest::addColumn<std::optional<CounterPair>>("expected");
        // Only eth0 and eth1 count: 500 + 5 = 505 received and 70 + 3 = 73 sent. The last member
        // names the interfaces in the sum. Adding docker0 and veth12ab would count the same 4800
        // bytes twice more.
        QTest::newRow("cards only, no bridge, veth or tunnel")
            << std::optional<QByteArray>(kDevHeader + "    lo: 700 1 0 0 0 0 0 0 700 1 0 0 0 0 0 0\n"
                                                      "  eth0: 500 1 0 0 0 0 0 0 70 1 0 0 0 0 0 0\n"
                                                      "  eth1: 5 1 0 0 0 0 0 0 3 1 0 0 0 0 0 0\n"
                                                      "docker0: 4800 9 0 0 0 0 0 0 4800 9 0 0 0 0 0 0\n"
                                                      "veth12ab: 4800 9 0 0 0 0 0 0 4800 9 0 0 0 0 0 0\n"
                                                      "  tun0: 400 3 0 0 0 0 0 0 60 1 0 0 0 0 0 0\n")
            << std::optional<CounterPair>(CounterPair{505, 73, {QStringLiteral("eth0"), QStringLiteral("eth1")}});
        // Nothing that reaches the outside is in the table: no sum, rather than a sum of
        // nothing that the next real one would follow as a flood.
        QTest::newRow("no outside interface counted")
            << std::optional<QByteArray>(kDevHeader + "    lo: 700 1 0 0 0 0 0 0 700 1 0 0 0 0 0 0\n"
                                                      "docker0: 4800 9 0 0 0 0 0 0 4800 9 0 0 0 0 0 0\n")
            << std::optional<CounterPair>();
        // An empty optional means that the file is not written, and init() does not create it
        // either. Missing and garbled tables both give no pair, not a pair of zeros.
        QTest::newRow("missing") << std::optional<QByteArray>() << std::optional<CounterPair>();
        QTest::newRow("garbage") << std::optional<QByteArray>(QByteArray("nonsense")) << std::optional<CounterPair>();
    }
    void trafficCounters()
    {
        QFETCH(std::optional<QByteArray>, content);
        QFETCH(std::optional<CounterPair>, expected);
        if (content)
            writeFile(root(QStringLiteral("proc/net/dev")), *content);
        addDevice(QStringLiteral("eth1"), 3, "up");
        // These devices exist under sys/class/net like the cards, but get no `device` entry. The
        // cards get one below, and that is the difference the fixture offers between hardware and
        // software interfaces.
        for (const char *software : {"docker0", "veth12ab", "tun0"})
            addDevice(QString::fromLatin1(software), 9, "up");
        QDir().mkpath(root(QStringLiteral("sys/class/net/eth0/device")));
        QDir().mkpath(root(QStringLiteral("sys/class/net/eth1/device")));
        auto b = bridge();
        QCOMPARE(awaitTask(b->trafficCounters()), expected);
    }

    void setDnsRefusedBeforeAnythingStarts_data()
    {
        QTest::addColumn<QStringList>("servers");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty list") << QStringList{} << 2 << QStringLiteral("No valid DNS servers.");
        // The second entry has a space at its end: it is expected to be refused and not trimmed
        // into a valid address.
        QTest::newRow("only invalid") << QStringList{QStringLiteral("dns.test"), QStringLiteral("1.1.1.1 "), QString()} << 2
                                      << QStringLiteral("No valid DNS servers.");
        // The server is valid and only the index is wrong; init() makes devices with the indexes 1
        // and 2 alone.
        QTest::newRow("unknown index") << QStringList{QStringLiteral("1.1.1.1")} << 99
                                       << QStringLiteral("No network interface has index 99.");
        QTest::newRow("no service") << QStringList{QStringLiteral("1.1.1.1")} << 2
                                    << QStringLiteral("Neither NetworkManager nor systemd-resolved runs here, so the DNS "
                                                      "servers cannot be changed.");
    }
    void setDnsRefusedBeforeAnythingStarts()
    {
        QFETCH(QStringList, servers);
        QFETCH(int, index);
        QFETCH(QString, message);
        // Whatever sits on PATH is never run for a change: the services ask polkit.
        addProgram(QStringLiteral("resolvectl"), "exit 0");
        addProgram(QStringLiteral("pkexec"), "exit 0");
        auto b = bridge();
        QCOMPARE(awaitTask(b->setDns(index, servers)), std::optional<QString>(message));
        // An empty log shows that neither script was started, although both could be found.
        QVERIFY(readFile(callLog()).isEmpty());
    }

    void withoutDnsServicesTheMessagesArePlain()
    {
        auto b = bridge();
        QCOMPARE(awaitTask(b->flushDns()), std::optional<QString>(QStringLiteral("This system keeps no DNS cache to flush.")));
        // Kept for the comparison with dnsChangeBlocker below, which must return the same text
        // before any change is tried.
        const std::optional<QString> failure = awaitTask(b->setDns(2, QStringList{QStringLiteral("192.0.2.1")}));
        QVERIFY(failure && failure->contains(QLatin1String("NetworkManager")));
        QCOMPARE(awaitTask(b->resetDns(7)), std::optional<QString>(QStringLiteral("No network interface has index 7.")));
        QCOMPARE(awaitTask(b->dnsChangeNote(2)), std::optional<QString>(QStringLiteral("This change lasts until the network reconnects.")));
        // Known before anyone is asked, in the words the change would end with.
        QCOMPARE(awaitTask(b->dnsChangeBlocker(2)), failure);
        QCOMPARE(awaitTask(b->dnsChangeBlocker(7)), std::optional<QString>(QStringLiteral("No network interface has index 7.")));
    }

    void openNetworkSettings()
    {
        auto b = bridge();
        // The folder has no programs yet, so there is nothing to open and the call has to throw.
        QVERIFY_THROWS_EXCEPTION(BridgeError, awaitVoid(b->openNetworkSettings()));

        // The programs are added after the same bridge has failed once, so the next call passes
        // only if it searches again and does not keep the earlier result.
        addProgram(QStringLiteral("nm-connection-editor"), "exit 0");
        addProgram(QStringLiteral("gnome-control-center"), "exit 0");
        awaitVoid(b->openNetworkSettings());
        // The call may finish before the started script has written its log, so the log is polled
        // for up to 5 s.
        QTRY_VERIFY_WITH_TIMEOUT(readFile(callLog()).contains("gnome-control-center [network]"), 5000);
        // Both editors can be found, but only the first choice may be started.
        QVERIFY(!readFile(callLog()).contains("nm-connection-editor"));
    }

    void backgroundNotificationDoesNothing()
    {
        auto b = bridge();
        // The short limit makes the test fail if either call waits for something.
        awaitVoid(b->startBackgroundNotification(), std::chrono::milliseconds(100));
        awaitVoid(b->stopBackgroundNotification(), std::chrono::milliseconds(100));
        // The log is created by the first script that runs, so its absence shows that none was
        // started.
        QVERIFY(!QFile::exists(callLog()));
    }
};

// A QCoreApplication is enough, as nothing here opens a window: the settings programs are only
// scripts.
QTEST_GUILESS_MAIN(LinuxBridgeTest)
#include "linux_bridge_test.moc"
