// The Linux bridge against NetworkManager and systemd-resolved as python-dbusmock plays
// them, on a private bus that each test starts and stops; the machine's own system bus
// is never used. The kernel side is a fixture tree.
#include "net/checkup/link_check.h"
#include "platform/bridge/linux_bridge.h"

#include "services/app_services.h"
#include "core/models/app_log.h"
#include "services/dns_switch.h"
#include "net/engine/network_engine.h"
#include "net/engine/time_source.h"

#include "coro_wait.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QHostAddress>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

using testing_support::awaitTask;
using namespace std::chrono_literals;

using OptString = std::optional<QString>;
// Lets an optional text travel through QVariant, as a test data column must;
// resolvedChangesAskPolkit uses it for its expected failure, where an empty optional means
// success. The macro specializes a Qt template, so it has to stand outside the anonymous namespace
// below.
Q_DECLARE_METATYPE(OptString)
using OptDouble = std::optional<double>;
// Needed for the link speed column, where an empty optional means that no speed is known, which is
// different from a speed of 0.
Q_DECLARE_METATYPE(OptDouble)

namespace {
const QString kResolved = QStringLiteral("org.freedesktop.resolve1");
const QString kResolvedPath = QStringLiteral("/org/freedesktop/resolve1");
const QString kNmService = QStringLiteral("org.freedesktop.NetworkManager");
const QString kNmPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kMock = QStringLiteral("org.freedesktop.DBus.Mock");
// Paths at which the mock exposes the device and the stored connection that the helpers and tests
// address directly. They have to match what the scene sets up, or storedSection() reads nothing.
const QString kDevice = QStringLiteral("/org/freedesktop/NetworkManager/Devices/dev0");
const QString kConnection = QStringLiteral("/org/freedesktop/NetworkManager/Settings/con0");

// Creates missing parent folders and replaces earlier content, so a test can overwrite a file that
// init() wrote. Success means the whole content was accepted. The file closes on return, which
// flushes it before a bridge reads the tree.
bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// A bus daemon of its own and the mock services on it, all stopped by their process
// when the test ends.
class MockSystemBus
{
public:
    // Composes the address and nothing more; no process runs before start(). The socket lies in
    // the test's own temporary folder, which gives each test a separate bus and means that folder
    // has to outlive this object.
    explicit MockSystemBus(const QString &dir)
        : m_address(QStringLiteral("unix:path=") + dir + QStringLiteral("/bus"))
    {
    }

    ~MockSystemBus()
    {
        // The mocks go before the daemon they are connected to. Qt's connection is dropped last,
        // by name, because Qt keeps a named connection open until it is told to let go of it.
        for (auto &mock : m_mocks)
            stop(mock.get());
        stop(&m_daemon);
        QDBusConnection::disconnectFromBus(m_name);
    }

    // Has to succeed before spawn() or call(), since both go through connection(), which needs the
    // name set here. Returns false when the daemon does not start, prints nothing within five
    // seconds or cannot be connected to.
    bool start()
    {
        m_daemon.setProgram(QStringLiteral("dbus-daemon"));
        // The session configuration lets an ordinary user own the system service names. `--nofork`
        // keeps the daemon as the direct child that stop() can kill, and the printed address is
        // the sign of readiness awaited below.
        m_daemon.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                               QStringLiteral("--address=") + m_address, QStringLiteral("--print-address=1")});
        m_daemon.start();
        // The daemon prints its address once it listens, so output on the pipe means a client can
        // connect. Waiting for the process start alone would leave a race with the creation of the
        // socket.
        if (!m_daemon.waitForStarted(5000) || !m_daemon.waitForReadyRead(5000))
            return false;
        // connectToBus() hands back an existing connection when the name is already known, so the
        // name must differ between tests. The daemon's process id provides that.
        m_name = QStringLiteral("mock-bus-%1").arg(m_daemon.processId());
        return connection().isConnected();
    }

    // python-dbusmock with these arguments, ready once `service` is on the bus.
    bool spawn(const QStringList &arguments, const QString &service)
    {
        auto mock = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The mocks are started with `--system`, and this variable is what sends that choice to
        // the private bus.
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
        // Without a session address, libdbus would launch a session bus of its own
        // that nobody stops.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        mock->setProcessEnvironment(environment);
        // Errors from the mock, such as a Python traceback, appear in the test's own output; its
        // ordinary output is discarded.
        mock->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mock->setStandardOutputFile(QProcess::nullDevice());
        mock->start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-m"), QStringLiteral("dbusmock")} + arguments);
        // The plain pointer is taken first because `mock` is null after the move. Ownership passes
        // to m_mocks even if the start fails below, so the destructor covers that case too.
        QProcess *process = mock.get();
        m_mocks.push_back(std::move(mock));
        if (!process->waitForStarted(5000))
            return false;
        QDBusConnectionInterface *bus = connection().interface();
        // Polls while running the event loop, for up to 15 seconds. A name still owned by an
        // earlier mock would satisfy this at once, so starting the same service twice in a test
        // relies on the first process having ended.
        return QTest::qWaitFor([&] { return bus->isServiceRegistered(service).value(); }, 15000);
    }

    // The first use, in start(), opens the connection; later uses find it by name and return the
    // same one. The test helpers and the bridge's systemBus hook therefore share a single
    // connection.
    QDBusConnection connection() const { return QDBusConnection::connectToBus(m_address, m_name); }

    // Sends one method call and waits up to 15 seconds for the answer. Failures come back as an
    // error message rather than an exception, so callers compare the reply's type before reading
    // arguments. QDBus::Block does not run the event loop meanwhile, so signals are handled later.
    QDBusMessage call(const QString &service, const QString &path, const QString &interface, const QString &method,
                      const QVariantList &arguments = {}) const
    {
        QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
        message.setArguments(arguments);
        return connection().call(message, QDBus::Block, 15000);
    }

private:
    static void stop(QProcess *process)
    {
        // A mock may have ended by itself, as the ones that die in the middle of a call do, and
        // the daemon may not have started at all; there is nothing to wait for then.
        if (process->state() == QProcess::NotRunning)
            return;
        // Killed rather than asked to end, because the mocks and the daemon hold nothing worth
        // saving. The wait reaps the process before its QProcess is destroyed.
        process->kill();
        process->waitForFinished(5000);
    }

    QString m_address;
    QString m_name;
    QProcess m_daemon;
    // QProcess can be neither copied nor moved, so the vector holds pointers. A test may add
    // several mocks: polkitd next to resolved, or a second NetworkManager after the first has
    // died.
    std::vector<std::unique_ptr<QProcess>> m_mocks;
};

// The settings section `name` of the mock's stored connection.
QVariantMap storedSection(const MockSystemBus &bus, const QString &name)
{
    // Asks the service itself for the stored profile instead of going through the bridge, so a
    // test can tell what was saved from what the bridge reports.
    const QDBusMessage reply = bus.call(kNmService, kConnection, QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection"),
                                        QStringLiteral("GetSettings"));
    // A failed call gives an empty section, in which a key reads as an invalid QVariant. Comparing
    // with QVariant(false) then fails, but toBool() gives false, so checks through toBool() cannot
    // tell a failed read from a setting that is off.
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {};
    // The reply is a map of section names to key and value maps, and it arrives undecoded as a
    // QDBusArgument. A section that does not exist also comes back as an empty map.
    QMap<QString, QVariantMap> settings;
    reply.arguments().constFirst().value<QDBusArgument>() >> settings;
    return settings.value(name);
}

// The servers the resolved mock holds for link 3, as address texts.
QStringList resolvedLinkDns(const MockSystemBus &bus)
{
    // `_33` is link index 3 as an object path element: a leading digit is escaped as an underscore
    // and its hexadecimal character code, and the character 3 has code 0x33. It is the index
    // init() gives wlan0.
    const QDBusMessage reply = bus.call(kResolved, QStringLiteral("/org/freedesktop/resolve1/link/_33"),
                                        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                        {QStringLiteral("org.freedesktop.resolve1.Link"), QStringLiteral("DNS")});
    // A marker instead of an empty list, so a failed read cannot be mistaken for a link without
    // servers.
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {QStringLiteral("unreadable")};
    // Properties.Get wraps its result in a variant, so there are two layers to remove before the
    // array of family and address bytes can be walked.
    const QDBusArgument entries = reply.arguments().constFirst().value<QDBusVariant>().variant().value<QDBusArgument>();
    QStringList servers;
    entries.beginArray();
    while (!entries.atEnd()) {
        int family = 0;
        QByteArray bytes;
        entries.beginStructure();
        entries >> family >> bytes;
        entries.endStructure();
        // Family 2 is AF_INET and the bytes are in network order: C6 33 64 01 becomes 0xC6336401,
        // which is 198.51.100.1. The cast to quint8 matters because a plain char may be signed,
        // and C6 would then spread ones over the higher bits. The length is checked before the
        // bytes are indexed.
        if (family == 2 && bytes.size() == 4)
            servers << QHostAddress(quint32(quint8(bytes[0])) << 24 | quint32(quint8(bytes[1])) << 16
                                    | quint32(quint8(bytes[2])) << 8 | quint32(quint8(bytes[3])))
                           .toString();
        else if (family == 10 && bytes.size() == 16)
            servers << QHostAddress(reinterpret_cast<const quint8 *>(bytes.constData())).toString();
    }
    entries.endArray();
    return servers;
}

// Counts how often the mock was asked for `method` on this object, from the mock's own call log.
// Returns -1 if the log cannot be read, which matches no expected count, not even zero.
int methodCalls(const MockSystemBus &bus, const QString &service, const QString &path, const QString &method)
{
    const QDBusMessage reply = bus.call(service, path, kMock, QStringLiteral("GetMethodCalls"), {method});
    if (reply.type() != QDBusMessage::ReplyMessage)
        return -1;
    const QDBusArgument calls = reply.arguments().constFirst().value<QDBusArgument>();
    int count = 0;
    calls.beginArray();
    while (!calls.atEnd()) {
        qulonglong time = 0;
        QVariantList arguments;
        calls.beginStructure();
        // Both fields have to be read, in this order, to move the cursor through the structure,
        // although only the number of entries is wanted.
        calls >> time >> arguments;
        calls.endStructure();
        ++count;
    }
    calls.endArray();
    return count;
}
} // namespace

// Every test builds its world anew: init() makes a folder, a bus and a kernel tree with wlan0 as
// the default route, the test starts the mock services it needs, and bridges made by bridge() read
// both. Expected values therefore come either from the fixture files or from the mock's scene, and
// many tests tell the two sources apart by the value alone.
class LinuxBridgeDbusTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after m_dir so that it is destroyed first even without cleanup(): the bus socket
    // lies inside that folder.
    std::unique_ptr<MockSystemBus> m_bus;

    // Maps a path such as `proc/net/route` into the tree that bridge() passes as the file system
    // root. The path is given without a leading slash.
    QString root(const QString &relative) const { return m_dir->filePath(QStringLiteral("root/") + relative); }

    // With `realPrograms` the bridge looks programs up on PATH itself; otherwise it finds
    // none and routes come from the fixture's table.
    std::unique_ptr<LinuxBridge> bridge(bool realPrograms = false)
    {
        // Each call makes a new bridge over the same folder and bus, so a later bridge shows what
        // the services and files hold, not what an earlier object remembered.
        LinuxBridgeHooks hooks;
        // Reports no IPv4 address for any interface, which keeps the addresses of the machine
        // running the tests out of the results.
        hooks.ipv4Of = [](const QString &) { return std::optional<QString>(); };
        if (!realPrograms)
            hooks.findProgram = [](const QString &) { return QString(); };
        // The hook keeps a plain pointer to the bus, so a bridge must not outlive m_bus. The tests
        // hold their bridges in local variables, which are gone before cleanup() runs.
        const MockSystemBus *bus = m_bus.get();
        hooks.systemBus = [bus] { return bus->connection(); };
        // Short limits keep the tests that wait for a timeout quick. Their order matters as well:
        // the polkit delay of 1.5 seconds has to lie between the one second for a question and the
        // two for a change.
        hooks.busLimit = std::chrono::seconds(1);
        hooks.changeLimit = std::chrono::seconds(2);
        hooks.changeSettle = std::chrono::milliseconds(50);
        return std::make_unique<LinuxBridge>(makeProcessRunner(), m_dir->filePath(QStringLiteral("root")), hooks);
    }

    // Reads through a bridge made for this one call; the temporary lives until the end of the full
    // expression, so it outlasts the awaited task.
    NetworkInfo readInfo() { return awaitTask(bridge()->networkInfo()); }

    // Starts dbusmock's stock NetworkManager and then loads the project's scene template into it,
    // with `scene` as its parameters; an empty map gives the default Wi-Fi scene. A failing
    // QVERIFY here leaves only this helper: the test is marked as failed, but its body goes on.
    void startNetworkManager(const QVariantMap &scene)
    {
        const QStringList arguments{QStringLiteral("--system"), QStringLiteral("-t"), QStringLiteral("networkmanager")};
        QVERIFY(m_bus->spawn(arguments, kNmService));
        // DBUSMOCK_DIR is a string literal supplied by the build, joined to the file name at
        // compile time.
        const QString template_ = QStringLiteral(DBUSMOCK_DIR "/nm_scene.py");
        const QDBusMessage reply = m_bus->call(kNmService, kNmPath, kMock, QStringLiteral("AddTemplate"),
                                               {template_, scene});
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
    }

    void startResolved(const QVariantMap &parameters = {})
    {
        // Unlike the NetworkManager scene, these parameters go on the command line and so have to
        // be JSON text. An empty map becomes `{}`.
        const QString json = QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(parameters)).toJson(QJsonDocument::Compact));
        const QStringList arguments{QStringLiteral("--system"), QStringLiteral("-t"),
                                    QStringLiteral(DBUSMOCK_DIR "/resolved.py"), QStringLiteral("-p"), json};
        QVERIFY(m_bus->spawn(arguments, kResolved));
    }

    // polkitd as dbusmock plays it, allowing only `allowed`.
    void startPolkit(const QStringList &allowed)
    {
        // Takes polkit action names such as `org.freedesktop.resolve1.revert`. An empty list
        // allows nothing, which is how the refused case is made.
        const QString polkit = QStringLiteral("org.freedesktop.PolicyKit1");
        QVERIFY(m_bus->spawn({QStringLiteral("--system"), QStringLiteral("-t"), QStringLiteral("polkitd")}, polkit));
        const QDBusMessage set = m_bus->call(polkit, QStringLiteral("/org/freedesktop/PolicyKit1/Authority"), kMock,
                                             QStringLiteral("SetAllowed"), {allowed});
        QVERIFY2(set.type() == QDBusMessage::ReplyMessage, qPrintable(set.errorMessage()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The exit code is not zero either when the module is missing or when Python itself cannot
        // be started. A skip in initTestCase() skips the whole class instead of failing it.
        if (QProcess::execute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import dbusmock")}) != 0)
            QSKIP("needs python3-dbusmock");
        // Sending a profile as an argument, as AddConnection needs, requires the nested map type
        // to be known to Qt D-Bus. Reading one with `>>` works from the static type.
        qDBusRegisterMetaType<QMap<QString, QVariantMap>>();
    }

    void init()
    {
        // The folder comes first, since the bus socket is created inside it.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_bus = std::make_unique<MockSystemBus>(m_dir->path());
        QVERIFY(m_bus->start());
        const QString net = QStringLiteral("sys/class/net/");
        for (const char *name : {"lo", "wlan0"}) {
            const QString dir = net + QLatin1String(name) + QLatin1Char('/');
            // wlan0 gets index 3, the number the tests pass to setDns() and resetDns() and the one
            // in the resolved mock's link path. Comparing with a QByteArray compares the text; two
            // plain char pointers would compare addresses.
            QVERIFY(writeFile(root(dir + QStringLiteral("ifindex")), name == QByteArray("lo") ? "1\n" : "3\n"));
            QVERIFY(writeFile(root(dir + QStringLiteral("operstate")), "up\n"));
            QVERIFY(writeFile(root(dir + QStringLiteral("type")), "1\n"));
        }
        // The kernel writes addresses in this table as little-endian hexadecimal: 010200C0 read
        // from the last byte is C0 00 02 01, so 192.0.2.1. Destination and mask 0 make it the
        // default route, and flags 0003 mean that it is up and uses a gateway.
        QVERIFY(writeFile(root(QStringLiteral("proc/net/route")),
                          "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
                          "wlan0\t00000000\t010200C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n"));
        // What a machine with systemd-resolved has: only the local stub.
        QVERIFY(writeFile(root(QStringLiteral("etc/resolv.conf")), "nameserver 127.0.0.53\n"));
    }

    void cleanup()
    {
        // The processes are stopped before the folder with their socket is removed. Qt Test calls
        // this after a failed test too, so no daemon is left behind.
        m_bus.reset();
        m_dir.reset();
    }

    void wifiFromNetworkManager_data()
    {
        QTest::addColumn<QString>("ssid");
        // NetworkManager's scale has 1 for yes, 2 for no, 3 for a guessed yes and 4 for a guessed
        // no. The rows cover both kinds of yes and the guessed no.
        QTest::addColumn<uint>("metered");
        QTest::addColumn<bool>("isMetered");
        // A metered hotspot stays a Wi-Fi, with its name and signal, and carries the mark.
        QTest::newRow("unmetered, non-ASCII name") << QStringLiteral("Caf\u00e9") << 4U << false;
        QTest::newRow("hotspot marked metered") << QStringLiteral("Phone") << 1U << true;
        QTest::newRow("hotspot guessed metered") << QStringLiteral("Phone") << 3U << true;
    }
    // The servers NetworkManager reports as text come from the network's DHCP server;
    // only address literals are taken, the same rule the DNS change itself applies.
    void pushedServersThatAreNoAddressesAreDropped()
    {
        QVariantMap scene;
        scene.insert(QStringLiteral("pushed4"),
                     QStringList{QStringLiteral("1.1.1.1; rm -rf ~"), QStringLiteral("192.0.2.54"),
                                 QStringLiteral("8.8.8.8\n-Command x"), QStringLiteral("010.0.0.1"),
                                 QStringLiteral("999.1.1.1"), QStringLiteral("\u202E1.1.1.1"), QStringLiteral("")});
        startNetworkManager(scene);
        QCOMPARE(readInfo().dnsServers, (QStringList{QStringLiteral("192.0.2.54"), QStringLiteral("2001:db8::53")}));
    }

    void wifiFromNetworkManager()
    {
        QFETCH(QString, ssid);
        QFETCH(uint, metered);
        QFETCH(bool, isMetered);
        QVariantMap scene;
        scene.insert(QStringLiteral("ssid"), ssid);
        scene.insert(QStringLiteral("metered"), metered);
        startNetworkManager(scene);

        const NetworkInfo info = readInfo();
        QCOMPARE(info.type, QStringLiteral("wifi"));
        QCOMPARE(info.metered, isMetered);
        QCOMPARE(info.name.value_or(QString()), ssid);
        QCOMPARE(info.signalPct, 71);
        QCOMPARE(info.details, QStringLiteral("5 GHz"));
        QCOMPARE(info.gateway, QStringLiteral("192.0.2.1"));
        // With the ipv4Of hook giving nothing, this address shows that the local address was taken
        // from NetworkManager.
        QCOMPARE(info.localIp, QStringLiteral("192.0.2.10"));
        // The index is the one in the fixture's ifindex file for wlan0.
        QCOMPARE(info.interfaceIndex, 3);
        QCOMPARE(info.dnsServers, (QStringList{QStringLiteral("192.0.2.53"), QStringLiteral("2001:db8::53")}));
        QCOMPARE(info.staticDns, false);
        QCOMPARE(info.osInternet, true);
        // The stored connection the DNS change will alter, so a restore can find it again.
        const QString uuid = storedSection(*m_bus, QStringLiteral("connection")).value(QStringLiteral("uuid")).toString();
        // Checked first because storedSection() gives an empty map when the mock cannot be read,
        // and an empty uuid might then match an equally empty connectionId.
        QVERIFY(!uuid.isEmpty());
        QCOMPARE(info.connectionId, uuid);
    }

    void wifiNeighboursFromTheScan()
    {
        QVariantMap scene;
        scene.insert(QStringLiteral("crowded"), true);
        startNetworkManager(scene);
        const auto neighbours = awaitTask(bridge()->wifiNeighbours());
        QVERIFY(neighbours.has_value());
        // 2437 MHz is channel 6, by (2437 - 2407) / 5. The neighbours sit in the same 2.4 GHz
        // band, so the scene is a case of real overlap.
        QCOMPARE(neighbours->own.frequencyMhz, 2437);
        QCOMPARE(neighbours->own.strengthPct, 71);
        QCOMPARE(neighbours->own.ssid, QStringLiteral("Home"));
        // The network in use is kept apart in `own` and is not counted among the twelve.
        QCOMPARE(neighbours->others.size(), 12);
        QCOMPARE(neighbours->others.first(),
                 (AccessPointSeen{QStringLiteral("Neighbour 0"), QStringLiteral("02:00:00:00:00:00"), 2437, 60}));
    }

    void checkupNamesTheCrowdedChannel()
    {
        QVariantMap scene;
        scene.insert(QStringLiteral("crowded"), true);
        startNetworkManager(scene);
        // Held in a variable because checkLink() gets a plain pointer, which has to stay valid
        // until the awaited task is done.
        const auto link = bridge();
        const CheckFinding finding = awaitTask(checkLink(link.get()));
        QCOMPARE(finding.status, CheckStatus::problem);
        // The same scene lists twelve neighbours, yet the sentence counts nine strong ones, so the
        // text depends on the scene's signal strengths and channels as well as on the wording.
        // Changing either side breaks the comparison.
        QCOMPARE(checkupSummary({finding}), QStringLiteral("Your Wi-Fi shares channel 6 with 9 strong networks; losses "
                                                           "start there. Move the router to channel 11 or use 5 GHz."));
    }

    void wiredAndMobileFromNetworkManager_data()
    {
        QTest::addColumn<QString>("primary");
        QTest::addColumn<QString>("interfaceName");
        QTest::addColumn<QString>("type");
        QTest::addColumn<std::optional<double>>("linkMbps");
        // The speed is in Mbit/s, so 1 Gbit/s is 1000. The modem row expects no speed at all
        // rather than 0.
        QTest::newRow("Ethernet at 1 Gbit/s") << "ethernet" << "eth0" << "ethernet" << std::optional<double>(1000);
        QTest::newRow("mobile broadband") << "modem" << "wwan0" << "cellular" << std::optional<double>();
    }
    void wiredAndMobileFromNetworkManager()
    {
        QFETCH(QString, primary);
        QFETCH(QString, interfaceName);
        QFETCH(QString, type);
        QFETCH(std::optional<double>, linkMbps);
        QVariantMap scene;
        scene.insert(QStringLiteral("primary"), primary);
        startNetworkManager(scene);
        // Adds a second interface next to wlan0. wlan0's files stay in the tree, so what makes
        // this one current is the scene's primary connection and the route table written below.
        const QString dir = QStringLiteral("sys/class/net/") + interfaceName + QLatin1Char('/');
        QVERIFY(writeFile(root(dir + QStringLiteral("ifindex")), "5\n"));
        QVERIFY(writeFile(root(dir + QStringLiteral("operstate")), "up\n"));
        QVERIFY(writeFile(root(dir + QStringLiteral("type")), "1\n"));
        // Replaces the table from init(), so the new interface holds the one default route and
        // wlan0 has none.
        QVERIFY(writeFile(root(QStringLiteral("proc/net/route")),
                          "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
                          + interfaceName.toUtf8() + "\t00000000\t010200C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"));
        const NetworkInfo info = readInfo();
        QCOMPARE(info.type, type);
        // The profile's name, not the kernel's interface name.
        QCOMPARE(info.name, QStringLiteral("Other"));
        QCOMPARE(info.interfaceIndex, 5);
        QCOMPARE(info.linkMbps, linkMbps);
    }

    // The kernel routes through the tunnel; NetworkManager's primary connection is the VPN
    // over the Wi-Fi. Its servers are the VPN's alone: the link's servers underneath are
    // not the ones in use.
    void vpnOverWifi()
    {
        QVariantMap scene;
        scene.insert(QStringLiteral("vpn"), true);
        startNetworkManager(scene);
        // Index 9 differs from wlan0's 3, so the reading shows which interface it was taken from.
        QVERIFY(writeFile(root(QStringLiteral("sys/class/net/tun0/ifindex")), "9\n"));
        // Tunnel devices commonly report `unknown` here even while they carry traffic, so this
        // must not be read as disconnected.
        QVERIFY(writeFile(root(QStringLiteral("sys/class/net/tun0/operstate")), "unknown\n"));
        // 65534 is the kernel's hardware type for a device without a link-layer address, which
        // tunnels of this kind have.
        QVERIFY(writeFile(root(QStringLiteral("sys/class/net/tun0/type")), "65534\n"));
        // 0x1091 is up (0x1), point-to-point (0x10), no ARP (0x80) and multicast (0x1000) added
        // together.
        QVERIFY(writeFile(root(QStringLiteral("sys/class/net/tun0/flags")), "0x1091\n"));
        QVERIFY(writeFile(root(QStringLiteral("sys/class/net/tun0/carrier")), "1\n"));
        // Both interfaces have a default route, and the lower metric wins: 50 for tun0 against 600
        // for wlan0. The tunnel's route has no gateway, hence the zero address and flags 0001
        // without the gateway bit.
        QVERIFY(writeFile(root(QStringLiteral("proc/net/route")),
                          "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
                          "tun0\t00000000\t00000000\t0001\t0\t0\t50\t00000000\t0\t0\t0\n"
                          "wlan0\t00000000\t010200C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n"));
        const NetworkInfo info = readInfo();
        // The reading combines two layers: type and name describe the Wi-Fi underneath, while
        // index, address, servers and connection id belong to the tunnel.
        QCOMPARE(info.type, QStringLiteral("wifi"));
        QCOMPARE(info.name, QStringLiteral("Home"));
        QCOMPARE(info.details, QStringLiteral("VPN"));
        QCOMPARE(info.interfaceIndex, 9);
        QCOMPARE(info.localIp, QStringLiteral("10.8.0.2"));
        QCOMPARE(info.dnsServers, QStringList{QStringLiteral("10.8.0.53")});
        QCOMPARE(info.connectionId, QStringLiteral("vpn-work"));
    }

    // No IPv4 at all, so the kernel's IPv4 table names no route: NetworkManager's primary
    // connection is what is up, with its IPv6 facts.
    void ipv6OnlyNetworkIsConnected()
    {
        QVariantMap scene;
        scene.insert(QStringLiteral("ipv6Only"), true);
        startNetworkManager(scene);
        // A table with nothing but its header line is what the kernel shows when there is no IPv4
        // route.
        QVERIFY(writeFile(root(QStringLiteral("proc/net/route")),
                          "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"));
        const NetworkInfo info = readInfo();
        QCOMPARE(info.type, QStringLiteral("wifi"));
        QCOMPARE(info.name, QStringLiteral("Home"));
        // No route names the interface here, so its index has to be reached through
        // NetworkManager's device.
        QCOMPARE(info.interfaceIndex, 3);
        QCOMPARE(info.localIp, QStringLiteral("2001:db8::10"));
        QCOMPARE(info.gateway, QStringLiteral("fe80::1"));
        QCOMPARE(info.dnsServers, QStringList{QStringLiteral("2001:db8::53")});
        QVERIFY(networkLacksIpv4(info));
    }

    void switchPersistsAndRestoreGoesBackToAutomatic()
    {
        startNetworkManager({});
        // One server per family, so the IPv4 and the IPv6 sections of the profile both have to
        // change.
        const QStringList chosen{QStringLiteral("1.1.1.1"), QStringLiteral("2606:4700:4700::1111")};
        // These calls return an empty optional when there is nothing to say: no note for the user,
        // no obstacle and, for setDns() and resetDns(), no failure. The missing note fits a change
        // that is stored in the profile; the resolved test expects one.
        QCOMPARE(awaitTask(bridge()->dnsChangeNote(3)), std::optional<QString>());
        QCOMPARE(awaitTask(bridge()->dnsChangeBlocker(3)), std::optional<QString>());
        QCOMPARE(awaitTask(bridge()->setDns(3, chosen)), std::optional<QString>());
        // `ignore-auto-dns` makes NetworkManager leave out the servers the network hands out.
        // Without it the chosen servers would be mixed with the automatic ones.
        QCOMPARE(storedSection(*m_bus, QStringLiteral("ipv4")).value(QStringLiteral("ignore-auto-dns")), QVariant(true));
        QCOMPARE(readInfo().dnsServers, chosen);
        QCOMPARE(readInfo().staticDns, true);

        // NetworkManager's next DNS update (reconnect, renewal) keeps the choice.
        const QDBusMessage renewed = m_bus->call(kNmService, kDevice, kMock, QStringLiteral("Renew"));
        QCOMPARE(renewed.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(readInfo().dnsServers, chosen);

        QCOMPARE(awaitTask(bridge()->resetDns(3)), std::optional<QString>());
        // The switch was checked on the IPv4 section; looking at IPv6 here shows that the restore
        // reaches the other family.
        QCOMPARE(storedSection(*m_bus, QStringLiteral("ipv6")).value(QStringLiteral("ignore-auto-dns")), QVariant(false));
        const NetworkInfo restored = readInfo();
        QCOMPARE(restored.dnsServers, (QStringList{QStringLiteral("192.0.2.53"), QStringLiteral("2001:db8::53")}));
        QCOMPARE(restored.staticDns, false);
        // One Reapply for the switch and one for the restore. Saving a profile does not by itself
        // change a running connection; Reapply brings the new settings to the device without a
        // reconnect.
        QCOMPARE(methodCalls(*m_bus, kNmService, kDevice, QStringLiteral("Reapply")), 2);
    }

    // The whole switch and restore over NetworkManager: the backup names the Wi-Fi's
    // connection; while another connection holds the device nothing is restored and the
    // backup stays; back on the Wi-Fi, its stored settings return to automatic DNS and
    // the network's servers are in use again.
    void restoreGoesBackOnTheChangedConnectionOnly()
    {
        startNetworkManager({});
        // One bridge serves the whole test, because the engine and the services keep plain
        // pointers to it. It is declared before them and so destroyed after them.
        const std::unique_ptr<LinuxBridge> linux = bridge();
        AppLog log;
        log.setConsoleWriter([](const QByteArray &) {});
        EngineWiring wiring;
        // The probes answer with fixed results and the clock is simulated, so the engine makes no
        // real connections and does not depend on the time the test takes.
        wiring.tcpProbe = [](ProbeTarget, std::chrono::milliseconds) -> QCoro::Task<std::optional<double>> { co_return 20.0; };
        wiring.targets = {ProbeTarget{QStringLiteral("192.0.2.99"), 443}};
        wiring.httpProbe = []() -> QCoro::Task<HttpCheckResult> { co_return HttpCheck::ok; };
        wiring.time = std::make_shared<SimulatedTimeSource>();
        NetworkEngine engine(linux.get(), &log, Settings(), wiring);
        SettingsStore store(m_dir->filePath(QStringLiteral("config")));
        const AppServices services{linux.get(), &store, &log, &engine};
        // The engine is not started; a single refresh gives it the network facts that switchDns()
        // takes from engine.info().
        testing_support::awaitVoid(engine.refreshInfo(), 10s);
        const QString home = storedSection(*m_bus, QStringLiteral("connection")).value(QStringLiteral("uuid")).toString();
        QCOMPARE(engine.info().connectionId, home);

        const DnsProvider cloudflare{QStringLiteral("Cloudflare"), QStringLiteral("1.1.1.1"), QStringLiteral("1.0.0.1"),
                                     QStringLiteral("one.one.one.one")};
        QVERIFY(awaitTask(switchDns(services, engine.info(), cloudflare), 10s).changed);
        QCOMPARE(storedSection(*m_bus, QStringLiteral("ipv4")).value(QStringLiteral("ignore-auto-dns")), QVariant(true));
        // An absent backup becomes an empty object, so the comparison below fails in the ordinary
        // way. The copy is also kept for both restore attempts and for checking that the refused
        // one left the stored backup alone.
        const QJsonObject backup = engine.settings().dnsBackup.value_or(QJsonObject());
        QCOMPARE(backup.value(QStringLiteral("connection")).toString(), home);

        // Another Wi-Fi takes the device.
        QMap<QString, QVariantMap> profile;
        profile.insert(QStringLiteral("connection"), QVariantMap{{QStringLiteral("id"), QStringLiteral("Cafe")},
                                                                 {QStringLiteral("type"), QStringLiteral("802-11-wireless")},
                                                                 {QStringLiteral("uuid"), QStringLiteral("cafe-2")}});
        // A profile has to be stored before it can be made active; the reply carries the object
        // path that the next call needs.
        const QDBusMessage added = m_bus->call(kNmService, QStringLiteral("/org/freedesktop/NetworkManager/Settings"),
                                               QStringLiteral("org.freedesktop.NetworkManager.Settings"),
                                               QStringLiteral("AddConnection"), {QVariant::fromValue(profile)});
        QCOMPARE(added.type(), QDBusMessage::ReplyMessage);
        const QString cafePath = added.arguments().constFirst().value<QDBusObjectPath>().path();
        // Makes the new profile the active one on the same device; state 2 means activated. The
        // Wi-Fi that was changed remains stored but is no longer in use.
        const QDBusMessage cafe = m_bus->call(kNmService, kNmPath, kMock, QStringLiteral("AddActiveConnection"),
                                              {QStringList{kDevice}, cafePath, QStringLiteral("/"),
                                               QStringLiteral("act1"), 2U});
        QCOMPARE(cafe.type(), QDBusMessage::ReplyMessage);
        const DnsChangeOutcome refused = awaitTask(restoreDns(services, readDnsBackup(backup)), 10s);
        QVERIFY(!refused.changed);
        // The refusal names the network to go back to, which the user needs in order to finish the
        // restore.
        QVERIFY2(refused.notice.contains(QStringLiteral("Connect to \"Home\"")), qPrintable(refused.notice));
        QCOMPARE(storedSection(*m_bus, QStringLiteral("ipv4")).value(QStringLiteral("ignore-auto-dns")), QVariant(true));
        QCOMPARE(engine.settings().dnsBackup, std::optional<QJsonObject>(backup));

        // Back on the Wi-Fi that was changed.
        QCOMPARE(m_bus->call(kNmService, kNmPath, kMock, QStringLiteral("SetDeviceActive"),
                             {kDevice, QStringLiteral("/org/freedesktop/NetworkManager/ActiveConnection/act0")})
                     .type(),
                 QDBusMessage::ReplyMessage);
        QVERIFY(awaitTask(restoreDns(services, readDnsBackup(backup)), 10s).changed);
        // The switch may have touched both families, so both have to follow the network again.
        for (const QString &family : {QStringLiteral("ipv4"), QStringLiteral("ipv6")})
            QCOMPARE(storedSection(*m_bus, family).value(QStringLiteral("ignore-auto-dns")), QVariant(false));
        QCOMPARE(readInfo().dnsServers, (QStringList{QStringLiteral("192.0.2.53"), QStringLiteral("2001:db8::53")}));
        // A successful restore uses up the backup, whereas the refused attempt above had to keep
        // it.
        QVERIFY(!engine.settings().dnsBackup);
    }

    void failedChangeLeavesTheConnectionAsItWas_data()
    {
        // `knob` is the key set to true in the scene, so each row makes the mock fail in one
        // particular way, and `message` is the beginning of the text expected for it.
        QTest::addColumn<QString>("knob");
        QTest::addColumn<QString>("message");
        QTest::newRow("polkit refuses") << QStringLiteral("updateDenied") << QStringLiteral("Administrator permission was declined.");
        QTest::newRow("connection vanishes") << QStringLiteral("vanishes")
                                             << QStringLiteral("The connection on wlan0 is no longer active; nothing was changed.");
        QTest::newRow("apply fails") << QStringLiteral("reapplyFails") << QStringLiteral("NetworkManager refused the change");
        QTest::newRow("no answer within the limit") << QStringLiteral("slow")
                                                    << QStringLiteral("NetworkManager did not answer in time; nothing was changed.");
    }
    void failedChangeLeavesTheConnectionAsItWas()
    {
        QFETCH(QString, knob);
        QFETCH(QString, message);
        QVariantMap scene;
        scene.insert(knob, true);
        startNetworkManager(scene);
        const std::optional<QString> failure = awaitTask(bridge()->setDns(3, QStringList{QStringLiteral("1.1.1.1")}));
        QVERIFY(failure);
        // Compared by its beginning, because a refusal can carry further detail after the fixed
        // words.
        QVERIFY2(failure->startsWith(message), qPrintable(*failure));
        // A failure at the apply step must not leave the new setting in the stored profile either,
        // or it would take hold at the next connect. An absent key and a stored false both count
        // as unchanged here.
        if (knob != QLatin1String("vanishes"))
            QVERIFY(!storedSection(*m_bus, QStringLiteral("ipv4")).value(QStringLiteral("ignore-auto-dns")).toBool());
    }

    void slowServiceDoesNotHoldTheReading()
    {
        QVariantMap scene;
        scene.insert(QStringLiteral("slow"), true);
        startNetworkManager(scene);
        // Each question waits one second at most; the kernel's facts stand in.
        const NetworkInfo info = awaitTask(bridge()->networkInfo(), std::chrono::seconds(8));
        // Without an answer from NetworkManager the network is named after its interface, and the
        // gateway comes from the route table.
        QCOMPARE(info.name, QStringLiteral("wlan0"));
        QCOMPARE(info.gateway, QStringLiteral("192.0.2.1"));
        // The fixture's resolv.conf lists just the local stub, which forwards to servers it does
        // not name. Reporting it as the network's server would be misleading, so no server is the
        // better answer.
        QVERIFY(!info.dnsServers.contains(QStringLiteral("127.0.0.53")));
    }

    void wrongTypesAreIgnored()
    {
        QVariantMap scene;
        scene.insert(QStringLiteral("wrongTypes"), true);
        startNetworkManager(scene);
        const NetworkInfo info = readInfo();
        // The device type is unreadable, so no access point is asked for; the profile's
        // name, which is well typed, still names the network.
        QCOMPARE(info.name, QStringLiteral("Home"));
        // A connectivity value of the wrong type gives no statement about internet access, neither
        // yes nor no.
        QCOMPARE(info.osInternet, std::nullopt);
        QVERIFY(!info.dnsServers.contains(QStringLiteral("127.0.0.53")));
    }

    void networkChangesAreTold()
    {
        startNetworkManager({});
        auto watched = bridge();
        int told = 0;
        watched->setNetworkChangedHandler([&told] { ++told; });
        // Awaited before any signal is sent, so that the subscription is in place and the first
        // change is not missed.
        testing_support::awaitVoid(watched->startBackgroundNotification());

        // A burst, as a reconnect sends: new servers, then the primary connection.
        const QVariantList emitted{QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
                                   QStringLiteral("sa{sv}as"),
                                   QVariantList{QStringLiteral("org.freedesktop.NetworkManager.IP4Config"), QVariantMap(),
                                                QStringList()}};
        QCOMPARE(m_bus->call(kNmService, QStringLiteral("/org/freedesktop/NetworkManager/IP4Config/1"), kMock,
                             QStringLiteral("EmitSignal"), emitted)
                     .type(),
                 QDBusMessage::ReplyMessage);
        // Connectivity 2 is NetworkManager's value for a captive portal; what matters here is that
        // it differs from the scene's value and so produces another change signal right after the
        // first.
        QCOMPARE(m_bus->call(kNmService, kNmPath, kMock, QStringLiteral("SetConnectivity"), {2U}).type(),
                 QDBusMessage::ReplyMessage);
        // The blocking calls above did not run the event loop; this macro does while it polls. The
        // two signals are expected to be told as one change.
        QTRY_COMPARE(told, 1);

        testing_support::awaitVoid(watched->stopBackgroundNotification());
    }

    // NetworkManager ends in the middle of a call and comes back: the reading falls back to
    // the kernel's facts, a change caught by the restart is a failure, not a success, and
    // the change signals of the new process are still followed.
    void networkManagerRestartingMidCall()
    {
        QVariantMap scene;
        scene.insert(QStringLiteral("diesOnRead"), true);
        startNetworkManager(scene);
        auto watched = bridge();
        int told = 0;
        watched->setNetworkChangedHandler([&told] { ++told; });
        testing_support::awaitVoid(watched->startBackgroundNotification());

        // The mock ends while it is being asked, so the rest of the reading has to make do without
        // it. The eight seconds are the test's own bound, well above the bridge's limit of one
        // second for a question.
        const NetworkInfo during = awaitTask(watched->networkInfo(), 8s);
        QCOMPARE(during.name, QStringLiteral("wlan0"));
        QCOMPARE(during.gateway, QStringLiteral("192.0.2.1"));
        QVERIFY(!during.dnsServers.contains(QStringLiteral("127.0.0.53")));

        // Works because the first process is gone and has given up the service name; otherwise
        // spawn() would take the old owner for the new one. `watched` stays subscribed across the
        // change of process.
        startNetworkManager({});
        QCOMPARE(readInfo().name, QStringLiteral("Home"));
        // The stored connection's update ends the process before it answers.
        const QDBusMessage dying = m_bus->call(kNmService, kConnection, kMock, QStringLiteral("AddMethod"),
                                               {QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection"),
                                                QStringLiteral("Update"), QStringLiteral("a{sa{sv}}"), QString(),
                                                QStringLiteral("__import__('os')._exit(0)")});
        QCOMPARE(dying.type(), QDBusMessage::ReplyMessage);
        const std::optional<QString> failure = awaitTask(watched->setDns(3, QStringList{QStringLiteral("1.1.1.1")}), 8s);
        // The wording differs from the `slow` case above, which says that nothing was changed:
        // here the update had been sent and its answer was lost, so the outcome is unknown.
        QCOMPARE(failure, std::optional<QString>(QStringLiteral("NetworkManager did not answer in time; the change may still take effect.")));

        startNetworkManager({});
        // The restarts may have raised the count already, so only an increase from here on proves
        // that the new process is being heard.
        const int before = told;
        QCOMPARE(m_bus->call(kNmService, kNmPath, kMock, QStringLiteral("SetConnectivity"), {2U}).type(),
                 QDBusMessage::ReplyMessage);
        QTRY_VERIFY(told > before);
        // The same bridge that saw two processes die must work with the third without being built
        // anew.
        QCOMPARE(awaitTask(watched->setDns(3, QStringList{QStringLiteral("1.1.1.1")})), std::optional<QString>());
        QCOMPARE(storedSection(*m_bus, QStringLiteral("ipv4")).value(QStringLiteral("ignore-auto-dns")), QVariant(true));
        testing_support::awaitVoid(watched->stopBackgroundNotification());
    }

    // Only the devices that reach the outside are counted: NetworkManager's Wi-Fi and
    // Ethernet, never the container bridge, its veth or a tunnel whose bytes also cross
    // the card. Without NetworkManager (and no card in /sys) the route's interface.
    void countersCountOutsideDevices_data()
    {
        QTest::addColumn<bool>("networkManager");
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("sent");
        QTest::addColumn<QStringList>("interfaces");
        QTest::newRow("NetworkManager's Wi-Fi and Ethernet")
            << true << qint64(3000) << qint64(300) << QStringList{QStringLiteral("eth0"), QStringLiteral("wlan0")};
        QTest::newRow("without NetworkManager: the route's interface")
            << false << qint64(1000) << qint64(100) << QStringList{QStringLiteral("wlan0")};
    }
    void countersCountOutsideDevices()
    {
        QFETCH(bool, networkManager);
        QFETCH(qint64, received);
        QFETCH(qint64, sent);
        QFETCH(QStringList, interfaces);
        // These interfaces exist and are up in the kernel's view, so being up cannot be the reason
        // for leaving one out.
        for (const char *name : {"eth0", "docker0", "veth1", "tun0"})
            QVERIFY(writeFile(root(QStringLiteral("sys/class/net/") + QLatin1String(name) + QStringLiteral("/operstate")), "up\n"));
        // The first number after the name is bytes received and the ninth is bytes sent. Wi-Fi and
        // Ethernet give 1000 + 2000 = 3000 received and 100 + 200 = 300 sent; counting docker0 as
        // well would give 53000, so a wrong selection stands out.
        QVERIFY(writeFile(root(QStringLiteral("proc/net/dev")),
                          "Inter-|   Receive                                                |  Transmit\n"
                          " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs drop fifo colls carrier compressed\n"
                          "    lo: 9 1 0 0 0 0 0 0 9 1 0 0 0 0 0 0\n"
                          " wlan0: 1000 5 0 0 0 0 0 0 100 1 0 0 0 0 0 0\n"
                          "  eth0: 2000 5 0 0 0 0 0 0 200 1 0 0 0 0 0 0\n"
                          "docker0: 50000 5 0 0 0 0 0 0 5000 1 0 0 0 0 0 0\n"
                          " veth1: 40000 5 0 0 0 0 0 0 4000 1 0 0 0 0 0 0\n"
                          "  tun0: 700 5 0 0 0 0 0 0 70 1 0 0 0 0 0 0\n"));
        if (networkManager) {
            startNetworkManager({});
            // Adds eth0 beside the scene's Wi-Fi device; state 100 is NetworkManager's value for
            // an activated device.
            const QDBusMessage added = m_bus->call(kNmService, kNmPath, kMock, QStringLiteral("AddEthernetDevice"),
                                                   {QStringLiteral("dev1"), QStringLiteral("eth0"), 100});
            QVERIFY2(added.type() == QDBusMessage::ReplyMessage, qPrintable(added.errorMessage()));
        }
        // The names are compared in order too: eth0 comes before wlan0 although the table lists
        // them the other way round.
        QCOMPARE(awaitTask(bridge()->trafficCounters()), std::optional<CounterPair>(CounterPair{received, sent, interfaces}));
    }

    void resolvedWithoutNetworkManager()
    {
        startResolved();
        const QString resolve = kResolved;
        const QString path = kResolvedPath;
        QCOMPARE(readInfo().dnsServers, (QStringList{QStringLiteral("198.51.100.1"), QStringLiteral("2001:db8::1")}));
        // A server set on a link through resolved is runtime state and no profile keeps it, so
        // here the user is told, unlike with NetworkManager.
        QCOMPARE(awaitTask(bridge()->dnsChangeNote(3)), std::optional<QString>(QStringLiteral("This change lasts until the network reconnects.")));
        QCOMPARE(awaitTask(bridge()->dnsChangeBlocker(3)), std::optional<QString>());
        QCOMPARE(awaitTask(bridge()->setDns(3, QStringList{QStringLiteral("1.1.1.1")})), std::optional<QString>());
        // The counters come from the mock, so they confirm that the request arrived and was sent
        // once, which the empty failure alone does not show.
        QCOMPARE(methodCalls(*m_bus, resolve, path, QStringLiteral("SetLinkDNS")), 1);
        QCOMPARE(awaitTask(bridge()->resetDns(3)), std::optional<QString>());
        QCOMPARE(methodCalls(*m_bus, resolve, path, QStringLiteral("RevertLink")), 1);
        QCOMPARE(awaitTask(bridge()->flushDns()), std::optional<QString>());
        QCOMPARE(methodCalls(*m_bus, resolve, path, QStringLiteral("FlushCaches")), 1);
    }

    void resolvedChangesAskPolkit_data()
    {
        QTest::addColumn<QStringList>("allowed");
        QTest::addColumn<double>("delaySeconds");
        QTest::addColumn<std::optional<QString>>("failure");
        // One action each for setting servers, reverting and flushing, matching the three
        // operations the test performs.
        const QStringList all{QStringLiteral("org.freedesktop.resolve1.set-dns-servers"),
                              QStringLiteral("org.freedesktop.resolve1.revert"),
                              QStringLiteral("org.freedesktop.resolve1.flush-caches")};
        QTest::newRow("allowed") << all << 0.0 << std::optional<QString>();
        // Longer than a question may take (1 s here), within a change's limit (2 s).
        QTest::newRow("allowed after the user took a while") << all << 1.5 << std::optional<QString>();
        QTest::newRow("refused") << QStringList() << 0.0
                                 << std::optional<QString>(QStringLiteral("Administrator permission was declined."));
    }
    void resolvedChangesAskPolkit()
    {
        QFETCH(QStringList, allowed);
        QFETCH(double, delaySeconds);
        QFETCH(std::optional<QString>, failure);
        // The authority is running, with its answers and delay set, before the resolved mock that
        // will consult it.
        startPolkit(allowed);
        QCOMPARE(m_bus->call(QStringLiteral("org.freedesktop.PolicyKit1"), QStringLiteral("/org/freedesktop/PolicyKit1/Authority"),
                             kMock, QStringLiteral("SetDelay"), {delaySeconds})
                     .type(),
                 QDBusMessage::ReplyMessage);
        // Switches on the permission check in the resolved mock; resolvedWithoutNetworkManager
        // leaves it out and needs no polkit.
        QVariantMap parameters;
        parameters.insert(QStringLiteral("polkit"), true);
        startResolved(parameters);
        const QStringList automatic{QStringLiteral("198.51.100.1"), QStringLiteral("2001:db8::1")};
        const QStringList chosen{QStringLiteral("1.1.1.1"), QStringLiteral("2606:4700:4700::1111")};

        QCOMPARE(awaitTask(bridge()->setDns(3, chosen)), failure);
        // Looks at the mock directly and then, in the next line, through the bridge, so a refused
        // change must have left the automatic servers in place in both views.
        QCOMPARE(resolvedLinkDns(*m_bus), failure ? automatic : chosen);
        QCOMPARE(readInfo().dnsServers, failure ? automatic : chosen);
        QCOMPARE(awaitTask(bridge()->resetDns(3)), failure);
        // Holds in both cases: a permitted reset brings the automatic servers back, and after a
        // refusal they were never replaced.
        QCOMPARE(resolvedLinkDns(*m_bus), automatic);
        QCOMPARE(awaitTask(bridge()->flushDns()), failure);
    }

    // The bridge changes DNS only by asking the services, which ask polkit, and reads with
    // programs from the system's folders alone: with elevation tools, DNS programs and an
    // `ip` of the same names on PATH, none of them is run.
    void noProgramFromPathIsRun_data()
    {
        QTest::addColumn<bool>("networkManager");
        QTest::newRow("NetworkManager") << true;
        QTest::newRow("systemd-resolved") << false;
    }
    void noProgramFromPathIsRun()
    {
        QFETCH(bool, networkManager);
        // The service is started before PATH is changed below, so the mock's own process runs with
        // the normal one.
        if (networkManager)
            startNetworkManager({});
        else
            startResolved();
        const QString bin = m_dir->filePath(QStringLiteral("bin"));
        const QString ran = m_dir->filePath(QStringLiteral("ran"));
        for (const char *name : {"pkexec", "sudo", "su", "doas", "nmcli", "resolvectl", "systemd-resolve", "ip"}) {
            const QString program = bin + QLatin1Char('/') + QLatin1String(name);
            QVERIFY(writeFile(program, "#!/bin/sh\necho \"$0 $*\" >> '" + ran.toUtf8() + "'\nexit 1\n"));
            // Without the execute permission a lookup on PATH would pass over these files, and the
            // test would prove nothing.
            QVERIFY(QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        }
        const QByteArray savedPath = qgetenv("PATH");
        qputenv("PATH", bin.toUtf8());
        auto changer = bridge(true);
        const NetworkInfo info = awaitTask(changer->networkInfo());
        const std::optional<QString> set = awaitTask(changer->setDns(3, QStringList{QStringLiteral("1.1.1.1")}));
        const std::optional<QString> reset = awaitTask(changer->resetDns(3));
        const std::optional<QString> flushed = awaitTask(changer->flushDns());
        // Put back before the first check, because a failing QCOMPARE returns from the function
        // and would leave the changed PATH to the tests that follow. For the same reason the
        // results above are collected first and compared afterwards.
        qputenv("PATH", savedPath);

        QCOMPARE(info.name, networkManager ? QStringLiteral("Home") : QStringLiteral("wlan0"));
        QCOMPARE(set, std::optional<QString>());
        QCOMPARE(reset, std::optional<QString>());
        // NetworkManager alone keeps no cache: there is nothing to flush, and no failure.
        QCOMPARE(flushed, networkManager ? std::optional<QString>(QStringLiteral("This system keeps no DNS cache to flush."))
                                         : std::optional<QString>());
        // The lambda reads the list of calls just for the failure message; the check itself is
        // whether the file exists.
        QVERIFY2(!QFile::exists(ran), qPrintable(QStringLiteral("ran: ") + QString::fromUtf8([&ran] {
                     QFile file(ran);
                     return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
                 }())));
    }

    // NetworkManager reports the change and the monitoring engine reads it at once, on
    // simulated time that never reaches its minute's refresh.
    void engineFollowsNetworkManager()
    {
        startNetworkManager({});
        // Declared before the log and the engine, so it outlives the engine that holds a plain
        // pointer to it.
        auto watched = bridge();
        AppLog log;
        log.setConsoleWriter([](const QByteArray &) {});
        auto time = std::make_shared<SimulatedTimeSource>();
        EngineWiring wiring;
        wiring.tcpProbe = [](ProbeTarget, std::chrono::milliseconds) -> QCoro::Task<std::optional<double>> { co_return 20.0; };
        wiring.targets = {ProbeTarget{QStringLiteral("192.0.2.99"), 443}};
        wiring.httpProbe = []() -> QCoro::Task<HttpCheckResult> { co_return HttpCheck::ok; };
        wiring.time = time;
        Settings settings;
        // A fixed interval instead of the adaptive one keeps the engine's schedule simple.
        settings.adaptive = false;
        settings.manualIntervalSec = 5;
        NetworkEngine engine(watched.get(), &log, settings, wiring);
        testing_support::awaitVoid(engine.start(), 10s);
        QCOMPARE(engine.info().type, QStringLiteral("wifi"));
        QCOMPARE(engine.info().name, QStringLiteral("Home"));

        // The Wi-Fi connection goes down and with it the kernel's route.
        QVERIFY(writeFile(root(QStringLiteral("proc/net/route")),
                          "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"));
        // The route file is emptied before this call because the change signal can trigger a
        // reading at once, and a default route still in the table would make the network look
        // connected.
        QCOMPARE(m_bus->call(kNmService, kNmPath, kMock, QStringLiteral("RemoveActiveConnection"),
                             {kDevice, QStringLiteral("/org/freedesktop/NetworkManager/ActiveConnection/act0")})
                     .type(),
                 QDBusMessage::ReplyMessage);
        // The path `/` is how NetworkManager says that there is no primary connection. The value
        // is wrapped in a QDBusVariant because the mock's method takes a variant, which keeps the
        // object path type intact.
        QCOMPARE(m_bus->call(kNmService, kNmPath, kMock, QStringLiteral("SetProperty"),
                             {kNmPath, kNmService, QStringLiteral("PrimaryConnection"),
                              QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")))))})
                     .type(),
                 QDBusMessage::ReplyMessage);
        // Ten seconds of real time for the signal to arrive and the reading to finish; the macro
        // runs the event loop while it waits.
        QTRY_COMPARE_WITH_TIMEOUT(engine.info().type, QStringLiteral("none"), 10000);
        bool logged = false;
        // Searches all entries, since the engine may log other things before or after the change.
        for (const LogEntry &entry : log.entries())
            logged = logged || entry.message == QLatin1String("Network changed: Wi-Fi -> Disconnected.");
        QVERIFY(logged);
        // The engine is stopped and awaited while the bridge, the log and the probes it uses still
        // exist.
        testing_support::awaitVoid(engine.stop(), 10s);
    }
};

// Gives the tests a QCoreApplication, whose event loop D-Bus signals, processes and timers need,
// without asking for a display.
QTEST_GUILESS_MAIN(LinuxBridgeDbusTest)
#include "linux_bridge_dbus_test.moc"
