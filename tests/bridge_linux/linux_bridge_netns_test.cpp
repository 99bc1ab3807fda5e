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

class LinuxBridgeNetnsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<lab::Namespace> m_app;
    std::unique_ptr<lab::Namespace> m_router;
    QString m_appLink;     // in the app namespace, 10.77.0.1/24
    QString m_routerLink;  // its peer, 10.77.0.2/24
    QString m_appLink2;    // a second pair, 10.78.0.1/24, added by one test
    QString m_routerLink2;

    QString ip(const QStringList &arguments) { return lab::runOk(QStringList{QStringLiteral("ip")} + arguments); }

    QJsonObject dump()
    {
        const lab::RunResult r = lab::run(m_app->exec({QStringLiteral(LINUX_BRIDGE_DUMP)}), 30s);
        if (!r.ok())
            qWarning() << "dump failed:" << r.exitCode << r.standardError;
        return QJsonDocument::fromJson(r.standardOutput).object();
    }

    // Link state reaches operstate a moment after `ip link set`; read until `key` shows
    // `value` or the limit passes.
    QJsonObject dumpUntil(const QString &key, const QString &value, std::chrono::milliseconds limit = 5s)
    {
        QDeadlineTimer deadline(limit);
        QJsonObject out = dump();
        while (out.value(key).toString() != value && !deadline.hasExpired()) {
            QThread::msleep(100);
            out = dump();
        }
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

    int ifindexOf(const QString &ns, const QString &link)
    {
        const lab::RunResult r = lab::run({QStringLiteral("ip"), QStringLiteral("-n"), ns, QStringLiteral("-o"),
                                           QStringLiteral("link"), QStringLiteral("show"), link});
        return QString::fromLatin1(r.standardOutput).section(QLatin1Char(':'), 0, 0).toInt();
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!lab::isRoot())
            QSKIP("needs root to build network namespaces");
        if (!lab::haveProgram(QStringLiteral("ip")))
            QSKIP("needs iproute2");
        lab::removeStaleNamespaces(QStringLiteral("pblA"));
        lab::removeStaleNamespaces(QStringLiteral("pblR"));
        m_app = std::make_unique<lab::Namespace>(lab::uniqueName(QStringLiteral("pblA")));
        m_router = std::make_unique<lab::Namespace>(lab::uniqueName(QStringLiteral("pblR")));
        QVERIFY(m_app->ok() && m_router->ok());

        m_appLink = lab::uniqueName(QStringLiteral("pbA"));
        m_routerLink = lab::uniqueName(QStringLiteral("pbR"));
        addLink(m_appLink, m_routerLink, QStringLiteral("10.77.0"), QStringLiteral("100"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(m_app->writeEtcFile(QStringLiteral("resolv.conf"),
                                    "# lab\nnameserver 10.77.0.53\nnameserver fd00::53\nnameserver 10.77.0.54\n"));
    }

    void cleanupTestCase()
    {
        m_app.reset();
        m_router.reset();
    }

    void readsTheActiveLink()
    {
        const QJsonObject info = dumpUntil(QStringLiteral("type"), QStringLiteral("ethernet"));
        QCOMPARE(info.value(QStringLiteral("type")).toString(), QStringLiteral("ethernet"));
        QCOMPARE(info.value(QStringLiteral("name")).toString(), m_appLink);
        QCOMPARE(info.value(QStringLiteral("gateway")).toString(), QStringLiteral("10.77.0.2"));
        QCOMPARE(info.value(QStringLiteral("localIp")).toString(), QStringLiteral("10.77.0.1"));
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
        const lab::RunResult ping = lab::run(m_app->exec({QStringLiteral("ping"), QStringLiteral("-n"), QStringLiteral("-q"),
                                                          QStringLiteral("-c"), QStringLiteral("5"), QStringLiteral("-i"),
                                                          QStringLiteral("0.2"), QStringLiteral("-s"), QStringLiteral("1000"),
                                                          QStringLiteral("-W"), QStringLiteral("1"), QStringLiteral("10.77.0.2")}),
                                             15s);
        QVERIFY2(ping.ok(), ping.standardOutput.constData());
        const QJsonObject after = dump();
        const double received = after.value(QStringLiteral("received")).toDouble() - before.value(QStringLiteral("received")).toDouble();
        const double sent = after.value(QStringLiteral("sent")).toDouble() - before.value(QStringLiteral("sent")).toDouble();
        QVERIFY2(received >= 5000 && sent >= 5000, qPrintable(QStringLiteral("rx %1 tx %2").arg(received).arg(sent)));
        // Nothing else moves in a namespace of our own: no more than a few hundred bytes extra.
        QVERIFY2(received < 5 * 1100 + 2000 && sent < 5 * 1100 + 2000, qPrintable(QStringLiteral("rx %1 tx %2").arg(received).arg(sent)));
    }

    void lowestMetricOnALinkThatIsUp()
    {
        m_appLink2 = lab::uniqueName(QStringLiteral("pbB"));
        m_routerLink2 = lab::uniqueName(QStringLiteral("pbS"));
        addLink(m_appLink2, m_routerLink2, QStringLiteral("10.78.0"), QStringLiteral("50"));
        if (QTest::currentTestFailed())
            return;

        QJsonObject info = dumpUntil(QStringLiteral("name"), m_appLink2);
        QCOMPARE(info.value(QStringLiteral("name")).toString(), m_appLink2);
        QCOMPARE(info.value(QStringLiteral("gateway")).toString(), QStringLiteral("10.78.0.2"));
        QCOMPARE(info.value(QStringLiteral("localIp")).toString(), QStringLiteral("10.78.0.1"));

        // The better route's link loses its carrier: the route stays in the table, but
        // the reading falls back to the link that still works.
        QVERIFY(ip({"-n", m_router->name(), "link", "set", m_routerLink2, "down"}).isEmpty());
        info = dumpUntil(QStringLiteral("name"), m_appLink);
        QCOMPARE(info.value(QStringLiteral("name")).toString(), m_appLink);
        QCOMPARE(info.value(QStringLiteral("gateway")).toString(), QStringLiteral("10.77.0.2"));
    }

    void linkDownAndUp()
    {
        QVERIFY(ip({"-n", m_router->name(), "link", "set", m_routerLink, "down"}).isEmpty());
        QJsonObject info = dumpUntil(QStringLiteral("type"), QStringLiteral("none"));
        QCOMPARE(info.value(QStringLiteral("type")).toString(), QStringLiteral("none"));
        QVERIFY(info.value(QStringLiteral("name")).isNull());
        QVERIFY(info.value(QStringLiteral("dnsServers")).toArray().isEmpty());

        QVERIFY(ip({"-n", m_router->name(), "link", "set", m_routerLink, "up"}).isEmpty());
        info = dumpUntil(QStringLiteral("type"), QStringLiteral("ethernet"));
        QCOMPARE(info.value(QStringLiteral("type")).toString(), QStringLiteral("ethernet"));
        QCOMPARE(info.value(QStringLiteral("name")).toString(), m_appLink);
    }
};

QTEST_GUILESS_MAIN(LinuxBridgeNetnsTest)
#include "linux_bridge_netns_test.moc"
