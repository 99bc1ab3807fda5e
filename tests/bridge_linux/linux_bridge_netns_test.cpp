// The Linux bridge reading real kernel state: the test builds namespaces joined by veth
// pairs, gives them addresses, default routes and a resolv.conf, and runs a small program
// that prints what the bridge reads under `ip netns exec` (which also mounts that
// namespace's /sys and /etc/resolv.conf).
#include "lab_net.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <memory>

using namespace std::chrono_literals;

// Compares the bridge's network reading and traffic totals with links, routes and addresses that
// the kernel itself holds. initTestCase builds an app and a router namespace and joins them; the
// slots then run in declaration order on that shared state, change it with `ip`, and check the
// JSON that dump() parses from the helper program. Some state carries over between slots:
// linkDownAndUp can reach a reading without any link only because lowestMetricOnALinkThatIsUp left
// the second pair down. The tunnel and container tests delete the links they add.
class LinuxBridgeNetnsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<lab::Namespace> m_app;
    // Holds the far ends of the pairs. Taking one down here removes the carrier of its peer while
    // the app end itself stays set to up.
    std::unique_ptr<lab::Namespace> m_router;
    QString m_appLink;    // in the app namespace, 10.77.0.1/24
    QString m_routerLink; // its peer, 10.77.0.2/24
    QString m_appLink2;   // a second pair, 10.78.0.1/24, added by one test
    QString m_routerLink2;

    // Callers take an empty string as success and any other text as the error to show.
    QString ip(const QStringList &arguments) { return lab::runOk(QStringList{QStringLiteral("ip")} + arguments); }

    // What the bridge reads in `ns`, the app namespace unless named.
    QJsonObject dump(const lab::Namespace *ns = nullptr)
    {
        // Without an argument this dereferences m_app, so initTestCase must have built it first.
        const lab::Namespace *in = ns ? ns : m_app.get();
        const lab::RunResult r = lab::run(in->exec({QStringLiteral(LINUX_BRIDGE_DUMP)}), 30s);
        if (!r.ok())
            qWarning() << "dump failed:" << r.exitCode << r.standardError;
        // Output that is not a JSON object becomes an empty QJsonObject, so a failed run reaches
        // the tests as missing keys and not as an exception.
        return QJsonDocument::fromJson(r.standardOutput).object();
    }

    // Link state reaches operstate a moment after `ip link set`; read until `key` shows
    // `value` or the limit passes.
    QJsonObject dumpUntil(const QString &key, const QString &value, const lab::Namespace *ns = nullptr,
                          std::chrono::milliseconds limit = 5s)
    {
        // The limit is looked at only between reads: the first read happens whatever the limit is,
        // and a slow one can run past it.
        QDeadlineTimer deadline(limit);
        QJsonObject out = dump(ns);
        while (out.value(key).toString() != value && !deadline.hasExpired()) {
            QThread::msleep(100);
            out = dump(ns);
        }
        // The last reading is returned even when the value never came, so callers compare it again
        // and a failure shows what was really read.
        return out;
    }

    // A veth pair from the app namespace to the router one: the app end gets .1 of
    // `subnet` (three octets), the router end .2, and a default route through it.
    void addLink(const QString &appLink, const QString &routerLink, const QString &subnet, const QString &metric)
    {
        const QString a = m_app->name();
        const QString r = m_router->name();
        const QString appAddress = subnet + QStringLiteral(".1");
        const QString routerAddress = subnet + QStringLiteral(".2");
        // The order matters. The pair is made in the current namespace, and the `-n` steps find an
        // end only once it has been moved. A move takes the link down and drops its addresses, so
        // both are set afterwards. The route comes last because the kernel takes a gateway only
        // when an address on a raised link reaches its subnet.
        for (const QStringList &step : QList<QStringList>{
                 {"link", "add", appLink, "type", "veth", "peer", "name", routerLink},
                 {"link", "set", appLink, "netns", a},
                 {"link", "set", routerLink, "netns", r},
                 {"-n", a, "addr", "add", appAddress + QStringLiteral("/24"), "dev", appLink},
                 {"-n", r, "addr", "add", routerAddress + QStringLiteral("/24"), "dev", routerLink},
                 {"-n", a, "link", "set", appLink, "up"},
                 {"-n", r, "link", "set", routerLink, "up"},
                 {"-n", a, "route", "add", "default", "via", routerAddress, "metric", metric},
             }) {
            const QString error = ip(step);
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
    }

    // Five 1000-byte echoes from the app namespace to `address`.
    lab::RunResult fiveEchoes(const QString &address)
    {
        // Five echoes 0.2 s apart take about 0.8 s, and -W 2 bounds the wait for a lost reply,
        // well inside the 20 s limit.
        return lab::run(m_app->exec({QStringLiteral("ping"), QStringLiteral("-n"), QStringLiteral("-q"), QStringLiteral("-c"),
                                     QStringLiteral("5"), QStringLiteral("-i"), QStringLiteral("0.2"), QStringLiteral("-s"),
                                     QStringLiteral("1000"), QStringLiteral("-W"), QStringLiteral("2"), address}),
                        20s);
    }

    // With -o the output starts like "5: name...", so the text before the first colon is the
    // index, here 5. Empty output gives 0, which is no valid index.
    int ifindexOf(const QString &ns, const QString &link)
    {
        const lab::RunResult r = lab::run({QStringLiteral("ip"), QStringLiteral("-n"), ns, QStringLiteral("-o"),
                                           QStringLiteral("link"), QStringLiteral("show"), link});
        return QString::fromLatin1(r.standardOutput).section(QLatin1Char(':'), 0, 0).toInt();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase skips the whole class, so the tests below can rely on root rights
        // and on `ip`.
        if (!lab::isRoot())
            QSKIP("needs root to build network namespaces");
        if (!lab::haveProgram(QStringLiteral("ip")))
            QSKIP("needs iproute2");
        // Namespaces outlive the process that made them, so leftovers of an interrupted run are
        // cleared by prefix before new ones are made.
        lab::removeStaleNamespaces(QStringLiteral("pblA"));
        lab::removeStaleNamespaces(QStringLiteral("pblR"));
        m_app = std::make_unique<lab::Namespace>(lab::uniqueName(QStringLiteral("pblA")));
        m_router = std::make_unique<lab::Namespace>(lab::uniqueName(QStringLiteral("pblR")));
        QVERIFY(m_app->ok() && m_router->ok());

        m_appLink = lab::uniqueName(QStringLiteral("pbA"));
        m_routerLink = lab::uniqueName(QStringLiteral("pbR"));
        addLink(m_appLink, m_routerLink, QStringLiteral("10.77.0"), QStringLiteral("100"));
        // A QVERIFY2 that fails inside addLink returns only from addLink. Without this check the
        // setup would go on with a half-built link.
        if (QTest::currentTestFailed())
            return;
        // An IPv6 server stands between two IPv4 ones, so readsTheActiveLink can check both that
        // it is left out and that the order of the others is kept.
        QVERIFY(m_app->writeEtcFile(QStringLiteral("resolv.conf"),
                                    "# lab\nnameserver 10.77.0.53\nnameserver fd00::53\nnameserver 10.77.0.54\n"));
    }

    void cleanupTestCase()
    {
        // reset() on a null pointer does nothing, so this also works when the setup stopped before
        // it built a namespace.
        m_app.reset();
        m_router.reset();
    }

    void readsTheActiveLink()
    {
        // initTestCase does not wait for the link to come up, so this first reading has to.
        const QJsonObject info = dumpUntil(QStringLiteral("type"), QStringLiteral("ethernet"));
        QCOMPARE(info.value(QStringLiteral("type")).toString(), QStringLiteral("ethernet"));
        QCOMPARE(info.value(QStringLiteral("name")).toString(), m_appLink);
        QCOMPARE(info.value(QStringLiteral("gateway")).toString(), QStringLiteral("10.77.0.2"));
        QCOMPARE(info.value(QStringLiteral("localIp")).toString(), QStringLiteral("10.77.0.1"));
        // A veth has no real speed; its driver reports a fixed 10 Gbit/s, which is 10000 here.
        QCOMPARE(info.value(QStringLiteral("linkMbps")).toDouble(), 10000.0);
        QCOMPARE(info.value(QStringLiteral("interfaceIndex")).toInt(), ifindexOf(m_app->name(), m_appLink));
        QCOMPARE(info.value(QStringLiteral("dnsServers")).toVariant().toStringList(),
                 (QStringList{QStringLiteral("10.77.0.53"), QStringLiteral("10.77.0.54")}));
    }

    void countersFollowTraffic()
    {
        const QJsonObject before = dump();
        QVERIFY(before.value(QStringLiteral("received")).isDouble());
        // Five 1000-byte echoes each way, all over the veth pair (loopback is not counted).
        const lab::RunResult ping = fiveEchoes(QStringLiteral("10.77.0.2"));
        QVERIFY2(ping.ok(), ping.standardOutput.constData());
        const QJsonObject after = dump();
        // The namespace has already carried some packets, so only the difference between two
        // readings says anything about the ping.
        const double received = after.value(QStringLiteral("received")).toDouble() - before.value(QStringLiteral("received")).toDouble();
        const double sent = after.value(QStringLiteral("sent")).toDouble() - before.value(QStringLiteral("sent")).toDouble();
        // Each echo is about 1000 + 8 (ICMP) + 20 (IPv4) + 14 (Ethernet) = 1042 bytes, so five
        // make 5210 each way. That lies between 5000 and the upper limit of 5 * 1100 + 2000 =
        // 7500, while traffic counted twice would give 10420 and fail.
        QVERIFY2(received >= 5000 && sent >= 5000, qPrintable(QStringLiteral("rx %1 tx %2").arg(received).arg(sent)));
        // Nothing else moves in a namespace of our own: no more than a few hundred bytes extra.
        QVERIFY2(received < 5 * 1100 + 2000 && sent < 5 * 1100 + 2000, qPrintable(QStringLiteral("rx %1 tx %2").arg(received).arg(sent)));
    }

    void lowestMetricOnALinkThatIsUp()
    {
        m_appLink2 = lab::uniqueName(QStringLiteral("pbB"));
        m_routerLink2 = lab::uniqueName(QStringLiteral("pbS"));
        // The lower metric wins, so 50 beats the 100 of the first link and the default route moves
        // to the new pair.
        addLink(m_appLink2, m_routerLink2, QStringLiteral("10.78.0"), QStringLiteral("50"));
        if (QTest::currentTestFailed())
            return;

        // Waits on the name, since the type already reads "ethernet" from the first link.
        QJsonObject info = dumpUntil(QStringLiteral("name"), m_appLink2);
        QCOMPARE(info.value(QStringLiteral("name")).toString(), m_appLink2);
        QCOMPARE(info.value(QStringLiteral("gateway")).toString(), QStringLiteral("10.78.0.2"));
        QCOMPARE(info.value(QStringLiteral("localIp")).toString(), QStringLiteral("10.78.0.1"));

        // The better route's link loses its carrier: the route stays in the table, but
        // the reading falls back to the link that still works.
        QVERIFY(ip({"-n", m_router->name(), "link", "set", m_routerLink2, "down"}).isEmpty());
        // The second pair stays down from here on, as linkDownAndUp needs.
        info = dumpUntil(QStringLiteral("name"), m_appLink);
        QCOMPARE(info.value(QStringLiteral("name")).toString(), m_appLink);
        QCOMPARE(info.value(QStringLiteral("gateway")).toString(), QStringLiteral("10.77.0.2"));
    }

    void linkDownAndUp()
    {
        QVERIFY(ip({"-n", m_router->name(), "link", "set", m_routerLink, "down"}).isEmpty());
        QJsonObject info = dumpUntil(QStringLiteral("type"), QStringLiteral("none"));
        QCOMPARE(info.value(QStringLiteral("type")).toString(), QStringLiteral("none"));
        // True only for a key that is present and null. A missing key is Undefined, so an empty
        // object from a failed dump does not pass here.
        QVERIFY(info.value(QStringLiteral("name")).isNull());
        // resolv.conf still lists servers; without an active link none of them is reported.
        QVERIFY(info.value(QStringLiteral("dnsServers")).toArray().isEmpty());

        QVERIFY(ip({"-n", m_router->name(), "link", "set", m_routerLink, "up"}).isEmpty());
        info = dumpUntil(QStringLiteral("type"), QStringLiteral("ethernet"));
        QCOMPARE(info.value(QStringLiteral("type")).toString(), QStringLiteral("ethernet"));
        QCOMPARE(info.value(QStringLiteral("name")).toString(), m_appLink);
    }

    // Runs every step as `ip ARGS`; the first failure fails the test.
    void ipSteps(const QList<QStringList> &steps)
    {
        // This helper stands among the slots, but QTest runs only slots without parameters, so it
        // is not taken for a test.
        for (const QStringList &step : steps) {
            const QString error = ip(step);
            QVERIFY2(error.isEmpty(), qPrintable(step.join(QLatin1Char(' ')) + QStringLiteral(": ") + error));
        }
    }

    void vpnRoutesPickTheTunnel_data()
    {
        QTest::addColumn<bool>("policyRouting");
        // The two halves cover all of IPv4 and win over the default route because a /1 prefix is
        // longer than /0, whatever the metrics are.
        QTest::newRow("split routes 0/1 and 128/1") << false;
        QTest::newRow("default route in a table of its own") << true;
    }
    void vpnRoutesPickTheTunnel()
    {
        QFETCH(bool, policyRouting);
        // A veth whose far end stays in the namespace stands in for the tunnel: like a
        // tun it has no device behind it and carries the routes a VPN client sets.
        const QString a = m_app->name();
        const QString tunnel = lab::uniqueName(QStringLiteral("pbT"));
        const QString farEnd = lab::uniqueName(QStringLiteral("pbF"));
        // The far end is raised too, because a veth has a carrier only while both ends are up.
        ipSteps({{"-n", a, "link", "add", tunnel, "type", "veth", "peer", "name", farEnd},
                 {"-n", a, "addr", "add", "10.8.0.2/24", "dev", tunnel},
                 {"-n", a, "link", "set", farEnd, "up"},
                 {"-n", a, "link", "set", tunnel, "up"}});
        if (QTest::currentTestFailed())
            return;
        // With the rule, packets without the mark are looked up in table 51820 before the main
        // table, whose own default route stays unchanged. A reading of the main table alone would
        // still name the first link.
        if (policyRouting)
            ipSteps({{"-n", a, "route", "add", "default", "dev", tunnel, "table", "51820"},
                     {"-n", a, "rule", "add", "not", "fwmark", "51820", "table", "51820"}});
        else
            ipSteps({{"-n", a, "route", "add", "0.0.0.0/1", "dev", tunnel},
                     {"-n", a, "route", "add", "128.0.0.0/1", "dev", tunnel}});
        const QJsonObject info = dumpUntil(QStringLiteral("name"), tunnel);
        // Cleanup comes before the comparisons, since a failing QCOMPARE returns at once and would
        // leave the tunnel to later tests. The rule needs its own step because it is not tied to
        // the link; the routes and the far end go with the tunnel.
        if (policyRouting)
            ip({"-n", a, "rule", "del", "not", "fwmark", "51820", "table", "51820"});
        ip({"-n", a, "link", "del", tunnel});
        QCOMPARE(info.value(QStringLiteral("name")).toString(), tunnel);
        QCOMPARE(info.value(QStringLiteral("localIp")).toString(), QStringLiteral("10.8.0.2"));
        // The tunnel routes name only a device and no `via`, so there is no gateway to report.
        QVERIFY(info.value(QStringLiteral("gateway")).isNull());
    }

    void containerTrafficIsNotCounted()
    {
        // A bridge with a veth to a "container" namespace, as docker builds it.
        lab::Namespace container(lab::uniqueName(QStringLiteral("pblC")));
        QVERIFY(container.ok());
        const QString a = m_app->name();
        const QString bridge = lab::uniqueName(QStringLiteral("pbD"));
        const QString hostEnd = lab::uniqueName(QStringLiteral("pbV"));
        const QString containerEnd = lab::uniqueName(QStringLiteral("pbC"));
        ipSteps({{"-n", a, "link", "add", bridge, "type", "bridge"},
                 {"-n", a, "addr", "add", "172.17.0.1/16", "dev", bridge},
                 {"-n", a, "link", "set", bridge, "up"},
                 {"-n", a, "link", "add", hostEnd, "type", "veth", "peer", "name", containerEnd},
                 {"-n", a, "link", "set", containerEnd, "netns", container.name()},
                 {"-n", a, "link", "set", hostEnd, "master", bridge},
                 {"-n", a, "link", "set", hostEnd, "up"},
                 {"-n", container.name(), "addr", "add", "172.17.0.2/16", "dev", containerEnd},
                 {"-n", container.name(), "link", "set", containerEnd, "up"}});
        if (QTest::currentTestFailed())
            return;

        const QJsonObject before = dump();
        const lab::RunResult ping = fiveEchoes(QStringLiteral("172.17.0.2"));
        const QJsonObject after = dump();
        // Deleting the bridge only releases its ports, so the veth is deleted separately, which
        // also removes the end in the container.
        ip({"-n", a, "link", "del", bridge});
        ip({"-n", a, "link", "del", hostEnd});
        // Without replies there would be no traffic to leave out, and the limits below would hold
        // for the wrong reason.
        QVERIFY2(ping.ok(), ping.standardOutput.constData());
        const double received = after.value(QStringLiteral("received")).toDouble() - before.value(QStringLiteral("received")).toDouble();
        const double sent = after.value(QStringLiteral("sent")).toDouble() - before.value(QStringLiteral("sent")).toDouble();
        // 5000 bytes each way crossed the bridge and the veth; none of it is network traffic.
        QVERIFY2(received < 2000 && sent < 2000, qPrintable(QStringLiteral("rx %1 tx %2").arg(received).arg(sent)));
    }

    void ipv6OnlyIsConnected()
    {
        // A namespace of its own, because the app one has IPv4 addresses and routes.
        lab::Namespace app6(lab::uniqueName(QStringLiteral("pbl6")));
        QVERIFY(app6.ok());
        const QString appEnd = lab::uniqueName(QStringLiteral("pb6"));
        const QString routerEnd = lab::uniqueName(QStringLiteral("pbU"));
        // `nodad` skips duplicate address detection, so the addresses are usable at once and do
        // not stay tentative for a while.
        ipSteps({{"link", "add", appEnd, "type", "veth", "peer", "name", routerEnd},
                 {"link", "set", appEnd, "netns", app6.name()},
                 {"link", "set", routerEnd, "netns", m_router->name()},
                 {"-n", app6.name(), "addr", "add", "fd00:77::1/64", "dev", appEnd, "nodad"},
                 {"-n", m_router->name(), "addr", "add", "fd00:77::2/64", "dev", routerEnd, "nodad"},
                 {"-n", app6.name(), "link", "set", appEnd, "up"},
                 {"-n", m_router->name(), "link", "set", routerEnd, "up"},
                 {"-n", app6.name(), "-6", "route", "add", "default", "via", "fd00:77::2", "dev", appEnd}});
        if (QTest::currentTestFailed())
            return;
        // Lists only the local resolver stub, which must not be reported as a server, so the list
        // below is expected to be empty.
        QVERIFY(app6.writeEtcFile(QStringLiteral("resolv.conf"), "nameserver 127.0.0.53\n"));
        const QJsonObject info = dumpUntil(QStringLiteral("name"), appEnd, &app6);
        QCOMPARE(info.value(QStringLiteral("type")).toString(), QStringLiteral("ethernet"));
        QCOMPARE(info.value(QStringLiteral("name")).toString(), appEnd);
        QCOMPARE(info.value(QStringLiteral("gateway")).toString(), QStringLiteral("fd00:77::2"));
        QCOMPARE(info.value(QStringLiteral("localIp")).toString(), QStringLiteral("fd00:77::1"));
        QVERIFY(info.value(QStringLiteral("dnsServers")).toArray().isEmpty());
    }
};

// Supplies main() with a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(LinuxBridgeNetnsTest)
#include "linux_bridge_netns_test.moc"
