// The speed test's latency under load across a real queue: a veth link between the app
// namespace and a router namespace, shaped both ways with tbf at 20 Mbit/s (on ifb
// devices behind each end), nginx in the router namespace. A short queue must grade well; a long one must add what ping sees
// across the same link while curl fills it, and grade badly. The bytes of the probes
// count in bytesUsed and the transfers stay within the budget.
//
// Runs itself again inside the routed lab (lab::runInRoutedLab); skips without root.
#include "net/speed_test/speed_tester.h"

#include "coro_wait.h"
#include "lab_net.h"
#include "nginx_launcher.h"

#include "core/stats/load_grade.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace std::chrono_literals;

namespace {

constexpr quint16 kPort = 18080;
constexpr qint64 MiB = 1048576;
// Per direction: four streams of a quarter each; enough that the time limit, not the
// budget, ends the download at 20 Mbit/s (2.5 MB/s).
constexpr qint64 kBudget = 16 * MiB;
constexpr auto kTimeLimit = 4000ms;
// Bytes of each curl transfer of the reference.
constexpr qint64 kCurlShare = kBudget / SpeedTester::streams;

QString env(const char *name)
{
    return qEnvironmentVariable(name);
}

std::optional<double> medianOf(QList<double> values)
{
    if (values.isEmpty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// The round trips of one ping run, one every 200 ms.
QList<double> pingTimes(int count)
{
    const lab::RunResult r = lab::run({QStringLiteral("ping"), QStringLiteral("-n"), QStringLiteral("-i"),
                                       QStringLiteral("0.2"), QStringLiteral("-W"), QStringLiteral("3"),
                                       QStringLiteral("-c"), QString::number(count),
                                       QString::fromLatin1(lab::routerAddress)},
                                      std::chrono::milliseconds(count * 200 + 5000));
    QList<double> times;
    static const QRegularExpression time(QStringLiteral("time=([0-9.]+) ms"));
    auto it = time.globalMatch(QString::fromLatin1(r.standardOutput));
    while (it.hasNext())
        times.append(it.next().captured(1).toDouble());
    return times;
}

} // namespace

class LoadLatencyLabTest : public QObject
{
    Q_OBJECT

    QString m_routerNs;
    QString m_routerLink;
    QString m_appLink;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<testing_support::Nginx> m_nginx;

    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://%1:%2%3").arg(QLatin1String(lab::routerAddress)).arg(kPort).arg(path));
    }

    // `command` run in the app namespace (ours) or the router namespace.
    QStringList in(bool router, const QStringList &command) const
    {
        return router ? QStringList{QStringLiteral("ip"), QStringLiteral("netns"), QStringLiteral("exec"), m_routerNs}
                            + command
                      : command;
    }

    // What arrives over the link on each side goes through an ifb device of that side, the
    // bottleneck: a queue behind the link, as in a modem, not in the sender's own system
    // (whose TCP keeps its own queue short).
    QString addBottlenecks() const
    {
        for (const bool router : {false, true}) {
            // Reno leaves slow start only at a loss, so the streams fill the queue within
            // their first second and keep it filled; the default's delay-based exit from
            // slow start would leave them still growing into it when the test ends (a
            // line that takes seconds to fill is graded by how far it got).
            const QString windows = lab::runOk(in(router, {QStringLiteral("sysctl"), QStringLiteral("-qw"),
                                                           QStringLiteral("net.ipv4.tcp_congestion_control=reno")}));
            if (!windows.isEmpty())
                return windows;
            const QString link = router ? m_routerLink : m_appLink;
            const QString ifb = ifbName(router);
            const QList<QStringList> steps{
                {QStringLiteral("ip"), QStringLiteral("link"), QStringLiteral("add"), ifb, QStringLiteral("type"),
                 QStringLiteral("ifb")},
                {QStringLiteral("ip"), QStringLiteral("link"), QStringLiteral("set"), ifb, QStringLiteral("up")},
                {QStringLiteral("tc"), QStringLiteral("qdisc"), QStringLiteral("add"), QStringLiteral("dev"), link,
                 QStringLiteral("handle"), QStringLiteral("ffff:"), QStringLiteral("ingress")},
                {QStringLiteral("tc"), QStringLiteral("filter"), QStringLiteral("add"), QStringLiteral("dev"), link,
                 QStringLiteral("parent"), QStringLiteral("ffff:"), QStringLiteral("protocol"), QStringLiteral("all"),
                 QStringLiteral("u32"), QStringLiteral("match"), QStringLiteral("u32"), QStringLiteral("0"),
                 QStringLiteral("0"), QStringLiteral("action"), QStringLiteral("mirred"), QStringLiteral("egress"),
                 QStringLiteral("redirect"), QStringLiteral("dev"), ifb},
            };
            for (const QStringList &step : steps) {
                if (const QString error = lab::runOk(in(router, step)); !error.isEmpty())
                    return error;
            }
        }
        return {};
    }
    static QString ifbName(bool router)
    {
        return lab::uniqueName(router ? QStringLiteral("ifu") : QStringLiteral("ifd"));
    }

    // Both bottlenecks at 20 Mbit/s with a queue of the given kind and size ("latency
    // 5ms": what 5 ms of the rate holds, "latency 400ms" 400 ms of it).
    QString shape(const QStringList &queue) const
    {
        for (const bool router : {false, true}) {
            const QStringList tbf = QStringList{QStringLiteral("tc"), QStringLiteral("qdisc"), QStringLiteral("replace"),
                                                QStringLiteral("dev"), ifbName(router), QStringLiteral("root"),
                                                QStringLiteral("tbf"), QStringLiteral("rate"), QStringLiteral("20mbit"),
                                                QStringLiteral("burst"), QStringLiteral("32kb")}
                                    + queue;
            if (const QString error = lab::runOk(in(router, tbf)); !error.isEmpty())
                return error;
        }
        return {};
    }

    // What ping adds across the link while curl downloads over four connections, as our
    // test does: the loaded median minus the idle median.
    std::optional<double> pingAdded()
    {
        const std::optional<double> idle = medianOf(pingTimes(5));
        QStringList curl{QStringLiteral("curl"), QStringLiteral("-s"), QStringLiteral("-Z"),
                         QStringLiteral("--parallel-immediate"), QStringLiteral("--max-time"),
                         QString::number(kTimeLimit / 1s)};
        for (int i = 0; i < 4; ++i)
            curl << url(QStringLiteral("/__down?bytes=%1").arg(kCurlShare)).toString() << QStringLiteral("-o")
                 << QStringLiteral("/dev/null");
        lab::Child transfer;
        if (!transfer.start(curl, m_dir->filePath(QStringLiteral("curl.out"))))
            return std::nullopt;
        // As long as the test's download, from its start: the queue fills the same way.
        const std::optional<double> loaded = medianOf(pingTimes(int(kTimeLimit / 200ms)));
        transfer.stop();
        if (!idle || !loaded)
            return std::nullopt;
        return *loaded - *idle;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!lab::insideRoutedLab())
            QSKIP("needs root, iproute2, tc, nginx, curl and ping to build the lab");
        m_routerNs = env("PELINOR_LAB_ROUTER_NS");
        m_routerLink = env("PELINOR_LAB_ROUTER_LINK");
        m_appLink = env("PELINOR_LAB_APP_LINK");
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_nginx = std::make_unique<testing_support::Nginx>(
            testing_support::NginxPlace{m_routerNs, QString::fromLatin1(lab::routerAddress), kPort, 0});
        QVERIFY2(m_nginx->ok(), "nginx did not start listening in the router namespace");
        m_nginx->allowDownload(SpeedTester::shareOf(kBudget));
        const QString bottlenecks = addBottlenecks();
        QVERIFY2(bottlenecks.isEmpty(), qPrintable(bottlenecks));
    }

    void cleanupTestCase()
    {
        m_nginx.reset();
    }

    void underLoad_data()
    {
        QTest::addColumn<QStringList>("queue");
        QTest::addColumn<QStringList>("grades");
        QTest::addColumn<bool>("againstPing");
        QTest::newRow("short queue") << QStringList{QStringLiteral("latency"), QStringLiteral("5ms")}
                                     << QStringList{QStringLiteral("A+"), QStringLiteral("A")} << false;
        // Four streams keep a little over 200 ms of it filled here (each system keeps
        // what one connection has in flight bounded), as ping sees too.
        QTest::newRow("long queue") << QStringList{QStringLiteral("latency"), QStringLiteral("400ms")}
                                    << QStringList{QStringLiteral("D"), QStringLiteral("F")} << true;
    }
    void underLoad()
    {
        QFETCH(QStringList, queue);
        QFETCH(QStringList, grades);
        QFETCH(bool, againstPing);
        const QString shaped = shape(queue);
        QVERIFY2(shaped.isEmpty(), qPrintable(shaped));

        SpeedEndpoints endpoints;
        endpoints.downUrl = url(QStringLiteral("/__down"));
        endpoints.upUrl = url(QStringLiteral("/__up"));
        endpoints.latencyTarget = ProbeTarget{QString::fromLatin1(lab::routerAddress), kPort};
        SpeedLimits limits;
        limits.timeLimit = kTimeLimit;
        limits.connectTimeout = 3s;
        limits.uploadGrace = 500ms;
        SpeedTester tester(endpoints, limits);
        auto heard = std::make_shared<qint64>(0);
        const SpeedResult result = testing_support::awaitTask(
            tester.run(kBudget, [heard](qint64 n) { *heard += n; }, {}), 30s);
        const SpeedLatency &l = result.latency;
        qInfo("%s: down %.1f up %.1f Mbit/s; idle %.2f ms; loaded down %.1f (p90 %.1f, stream %.1f, %d of %d) "
              "up %.1f (p90 %.1f, stream %.1f, %d of %d); grade %s, %d RPM",
              qPrintable(queue.join(QLatin1Char(' '))), result.downMbps.value_or(-1), result.upMbps.value_or(-1), l.idleMedianMs.value_or(-1),
              l.down.medianMs.value_or(-1), l.down.p90Ms.value_or(-1), l.down.streamRttMs.value_or(-1),
              l.down.answered, l.down.sent, l.up.medianMs.value_or(-1), l.up.p90Ms.value_or(-1),
              l.up.streamRttMs.value_or(-1), l.up.answered, l.up.sent, qPrintable(l.grade.value_or(QStringLiteral("-"))),
              l.rpm.value_or(-1));
        QVERIFY2(!result.error, qPrintable(result.error.value_or(QString())));
        QCOMPARE(l.idleSent, 5);
        QCOMPARE(l.idleAnswered, 5);
        QVERIFY(l.down.answered >= minLoadedAnswers && l.up.answered >= minLoadedAnswers);
        QVERIFY2(l.grade && grades.contains(*l.grade), qPrintable(underLoadText(l)));
        QVERIFY(l.rpm.has_value());
        // The kernel's own round trip of the busiest stream was read beside the probes.
        QVERIFY(l.down.streamRttMs && l.up.streamRttMs);

        // Every probe is in bytesUsed, and what the streams moved stays within the budget.
        QCOMPARE(*heard, result.bytesUsed);
        QVERIFY(l.probesSent >= l.idleSent + l.down.sent + l.up.sent);
        const qint64 streams = result.bytesUsed - l.probesSent * 400;
        QVERIFY2(streams > 0 && streams <= kBudget + kBudget / 2, qPrintable(QString::number(streams)));

        if (againstPing) {
            const std::optional<double> reference = pingAdded();
            QVERIFY(reference && *reference > 100);
            qInfo("ping adds %.1f ms while curl downloads; the test's download adds %.1f ms", *reference,
                  *l.down.addedMs);
            QVERIFY2(std::abs(*l.down.addedMs - *reference) <= 0.1 * *reference,
                     qPrintable(QStringLiteral("%1 against %2").arg(*l.down.addedMs).arg(*reference)));
        }
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool inside = lab::insideRoutedLab();
    const bool canBuild = lab::isRoot() && lab::haveProgram(QStringLiteral("ip")) && lab::haveProgram(QStringLiteral("tc"))
                          && lab::haveProgram(QStringLiteral("nginx")) && lab::haveProgram(QStringLiteral("curl"))
                          && lab::haveProgram(QStringLiteral("ping"));
    if (!inside && canBuild)
        return lab::runInRoutedLab(argc, argv);
    LoadLatencyLabTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "load_latency_lab_test.moc"
