#include "net/dns/dns_benchmark.h"
#include "net/dns/dns_query.h"

#include "coro_wait.h"
#include "dnsmasq_launcher.h"
#include "privileges.h"

#include <QTest>

#include <unistd.h>

using testing_support::awaitTask;
using namespace std::chrono_literals;

namespace {

QCoro::Task<std::optional<double>> shortLookup(QString server, QString name)
{
    // The 300 ms limit bounds the wait on silent addresses: five failed lookups in a row take
    // about 1.5 s, well inside the benchmark's 10 s.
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
        // A value means that a reply arrived, whatever its status, so NXDOMAIN and REFUSED are
        // timed too.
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
        // Two rows, not three: "Same" has the address already in use and gets no row.
        QCOMPARE(results.size(), 2);
        QCOMPARE(results[0].label, currentDnsLabel());
        QCOMPARE(results[0].failures(), 0);
        QCOMPARE(results[1].label, QStringLiteral("Nobody"));
        QCOMPARE(results[1].failures(), 5);
        QCOMPARE(dnsRecommendation(results), std::nullopt);
    }

private:
    std::unique_ptr<DnsmasqLauncher> m_dnsmasq;
};

QTEST_GUILESS_MAIN(TestDnsResolver)
#include "dns_resolver_test.moc"
