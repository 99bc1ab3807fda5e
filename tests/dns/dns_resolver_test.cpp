/*
 * Times real DNS queries against dnsmasq processes on loopback addresses, so it needs root for
 * port 53 and skips without it or without dnsmasq. One server, started before the first test and
 * stopped after the last, answers from a small hosts file; an address with nobody behind it plays
 * the dead resolver. The later tests run the whole benchmark and the recommendation over these,
 * and the last adds a forwarding server with a delayed upstream to tell cached from uncached
 * times.
 */
#include "net/dns/dns_benchmark.h"
#include "net/dns/dns_query.h"

#include "coro_wait.h"
#include "dnsmasq_launcher.h"
#include "privileges.h"
#include "udp_responder.h"

#include <QTest>

#include <unistd.h>

using testing_support::awaitTask;
using namespace std::chrono_literals;

namespace {

// The short limit keeps a silent resolver cheap: six unanswered lookups, one after another, take
// at most about 1.8 s, well inside the 10 s the tests wait.
QCoro::Task<std::optional<double>> shortLookup(QString server, QString name)
{
    co_return co_await dnsQueryMs(server, name, 300ms);
}

} // namespace

// Lookups against a real dnsmasq on a loopback address, port 53.
class TestDnsResolver : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase skips every test of the class, so none of them has to look for a
        // missing server.
        if (!testing_support::runningAsRoot())
            QSKIP("needs root for port 53");
        if (!DnsmasqLauncher::available())
            QSKIP("dnsmasq is not installed");
        m_dnsmasq = std::make_unique<DnsmasqLauncher>(QStringLiteral("127.0.0.77"), 53,
                                                      QStringLiteral("10.1.2.3 www.example.test\n"));
        QVERIFY2(m_dnsmasq->start(), qPrintable(m_dnsmasq->error()));
    }
    void cleanupTestCase() { m_dnsmasq.reset(); }

    void answersAreTimed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("name in the hosts file") << "www.example.test";
        QTest::newRow("NXDOMAIN counts as an answer") << "missing.example.test";
        QTest::newRow("REFUSED counts as an answer") << "google.com";
    }
    void answersAreTimed()
    {
        QFETCH(QString, name);
        const auto ms = awaitTask(dnsQueryMs(QStringLiteral("127.0.0.77"), name));
        QVERIFY(ms.has_value());
        QVERIFY2(*ms > 0 && *ms < 100, qPrintable(QString::number(*ms)));
    }

    void silentAddressIsAbsent()
    {
        QCOMPARE(awaitTask(dnsQueryMs(QStringLiteral("127.0.0.78"), QStringLiteral("www.example.test"), 300ms)),
                 std::nullopt);
    }

    void benchmarkAgainstTheRealResolver()
    {
        const QList<DnsProvider> providers{{"Nobody", "127.0.0.78", "127.0.0.79", "nobody.test"},
                                           {"Same", "127.0.0.77", "127.0.0.77", "same.test"}};
        const auto results =
            awaitTask(benchmarkDns({"::1", "127.0.0.77"}, shortLookup, providers), 10s);
        // "::1" is left out and "Same" is the current server again, so two entries remain of four.
        QCOMPARE(results.size(), 2);
        QCOMPARE(results[0].label, currentDnsLabel());
        QCOMPARE(results[0].failures(), 0);
        QCOMPARE(results[1].label, QStringLiteral("Nobody"));
        QCOMPARE(results[1].failures(), 5);
        // The one provider left failed every lookup, so it cannot be recommended.
        QCOMPARE(dnsRecommendation(results), std::nullopt);
    }

    // A second dnsmasq that knows the same names but asks an upstream for names it has
    // never seen, which answers 40 ms later: its uncached figure shows that, the first's
    // does not, and the cached medians and the order stay as they were.
    void uncachedFiguresBesideTheMedian()
    {
        UdpResponder upstream(QHostAddress(QStringLiteral("127.0.0.81")));
        upstream.setReplies({UdpResponder::Reply{UdpResponder::Kind::nxdomain, 40}});
        // Its own address lets it hold port 53 beside the first server.
        DnsmasqLauncher forwarding(QStringLiteral("127.0.0.80"), 53,
                                   QStringLiteral("127.0.0.1 ready.test\n10.1.2.3 www.example.test\n"));
        forwarding.setUpstream(upstream.address(), upstream.port());
        QVERIFY2(forwarding.start(), qPrintable(forwarding.error()));
        const QList<DnsProvider> providers{{"Quick", "127.0.0.77", "127.0.0.77", "quick.test"},
                                           {"Forwarding", "127.0.0.80", "127.0.0.80", "forwarding.test"}};
        // nullptr means no progress or cancel; the fresh names go under "test".
        const auto results = awaitTask(benchmarkDns({}, shortLookup, providers, nullptr, QStringLiteral("test")), 10s);
        QCOMPARE(results.size(), 2);
        for (const DnsResult &r : results) {
            QCOMPARE(r.failures(), 0);
            QVERIFY2(*r.medianMs() < 20, qPrintable(QString::number(*r.medianMs())));
            QVERIFY(r.uncachedMs.has_value());
        }
        // Both medians are small and close, so either may come first; the label decides, not the
        // position.
        const DnsResult &quick = results[0].label == QLatin1String("Quick") ? results[0] : results[1];
        const DnsResult &forwarded = results[0].label == QLatin1String("Quick") ? results[1] : results[0];
        QVERIFY2(*quick.uncachedMs < 20, qPrintable(QString::number(*quick.uncachedMs)));
        // At least the upstream's 40 ms delay, and under the 300 ms limit of shortLookup.
        QVERIFY2(*forwarded.uncachedMs >= 40 && *forwarded.uncachedMs < 300,
                 qPrintable(QString::number(*forwarded.uncachedMs)));
        // 30 of the 40 ms are demanded, which leaves 10 for jitter between the two.
        QVERIFY(*forwarded.uncachedMs > *quick.uncachedMs + 30);
        qInfo("uncached: %.2f ms direct, %.2f ms forwarded; medians %.2f and %.2f ms", *quick.uncachedMs,
              *forwarded.uncachedMs, *quick.medianMs(), *forwarded.medianMs());
        // One fresh name went upstream, and only the one.
        QCOMPARE(upstream.queries(), 1);
        QVERIFY2(QString::fromLatin1(upstream.lastQuery()).contains(QStringLiteral("test")),
                 upstream.lastQuery().toHex().constData());
    }

private:
    std::unique_ptr<DnsmasqLauncher> m_dnsmasq;
};

QTEST_GUILESS_MAIN(TestDnsResolver)
#include "dns_resolver_test.moc"
