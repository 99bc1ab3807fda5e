/*
 * Checks how resolvers are picked, timed, ranked and recommended, mostly without a network.
 * benchmarkDns takes the lookup as a function, so most runs hand it fakeLookup, which replays
 * scripted times from a FakeResolvers and records what was asked and how much overlapped. The test
 * reads that record after the run, so the FakeResolvers has to outlive every lookup started on it.
 * Cancelling goes through a shared DnsBenchmarkControl, and one case uses real UDP queries on
 * loopback to time how fast a stop takes effect. Selection and recommendation are plain function
 * calls driven by data rows.
 */
#include "net/dns/dns_benchmark.h"

#include "coro_wait.h"

#include <QCoroTimer>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using testing_support::awaitTask;
using namespace std::chrono_literals;
using Entries = QList<DnsBenchmarkEntry>;
using Samples = QList<std::optional<double>>;
using Results = QList<DnsResult>;
using OptResult = std::optional<DnsResult>;
Q_DECLARE_METATYPE(Entries)
Q_DECLARE_METATYPE(Results)
Q_DECLARE_METATYPE(OptResult)

namespace {

// Spelled out here instead of being taken from currentDnsLabel(), so providerTableAndNames can
// catch a changed label.
const QString current = QStringLiteral("Current (system)");

// What a scripted resolver answers, and what the benchmark did to it.
struct FakeResolvers
{
    QHash<QString, Samples> answers; // per server, one entry per lookup in order
    // Lookups started and not yet finished, per server; fakeLookup raises it before its wait and
    // lowers it after.
    QHash<QString, int> inFlight;
    QHash<QString, int> maxInFlightPerServer;
    QHash<QString, QStringList> names;
    int inFlightTotal = 0;
    int maxInFlightTotal = 0;
};

// Takes the strings by value because the coroutine goes on after its caller's arguments are gone;
// fake is a plain pointer and has to stay alive until the lookup ends.
QCoro::Task<std::optional<double>> fakeLookup(FakeResolvers *fake, QString server, QString name)
{
    fake->names[server].append(name);
    const int index = fake->names[server].size() - 1;
    fake->maxInFlightPerServer[server] = std::max(fake->maxInFlightPerServer[server], ++fake->inFlight[server]);
    fake->maxInFlightTotal = std::max(fake->maxInFlightTotal, ++fake->inFlightTotal);
    // Giving up control here lets lookups overlap. Without it each would count up and down in one
    // go and both peaks would stay at 1.
    co_await QCoro::sleepFor(5ms);
    --fake->inFlight[server];
    --fake->inFlightTotal;
    const Samples samples = fake->answers.value(server);
    // Running past the script is no answer: five samples and index 5, the sixth lookup, give
    // nullopt.
    co_return index < samples.size() ? samples[index] : std::nullopt;
}

// The same, with 127.0.0.10 taking 100 ms a lookup.
QCoro::Task<std::optional<double>> slowFakeLookup(FakeResolvers *fake, QString server, QString name)
{
    // 95 ms here plus 5 ms in fakeLookup make the 100. The name is recorded after this wait, so a
    // lookup just started does not show in names yet.
    if (server == QLatin1String("127.0.0.10"))
        co_await QCoro::sleepFor(95ms);
    co_return co_await fakeLookup(fake, server, name);
}

// The returned lambda is not a coroutine itself; it passes its captured pointer on as an argument,
// so the task does not depend on the lambda staying alive.
DnsLookup lookupWith(FakeResolvers *fake)
{
    return [fake](QString server, QString name) { return fakeLookup(fake, server, name); };
}

DnsResult result(const QString &label, const QString &server, Samples samples)
{
    return DnsResult{label, server, std::move(samples)};
}

Samples all(std::optional<double> value)
{
    // Parentheses, not braces: Samples{5, value} would be a list of two elements. Five matches the
    // number of test domains.
    return Samples(5, value);
}

} // namespace

class TestDnsBenchmark : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void providerTableAndNames()
    {
        QStringList table;
        for (const auto &p : dnsProviders())
            table << p.name + QLatin1Char(' ') + p.primary + QLatin1Char(' ') + p.secondary;
        QCOMPARE(table, (QStringList{"Cloudflare 1.1.1.1 1.0.0.1", "Google 8.8.8.8 8.8.4.4",
                                     "Quad9 9.9.9.9 149.112.112.112", "OpenDNS 208.67.222.222 208.67.220.220"}));
        QStringList table6;
        for (const auto &p : dnsProviders6())
            table6 << p.name + QLatin1Char(' ') + p.primary + QLatin1Char(' ') + p.secondary;
        QCOMPARE(table6, (QStringList{"Cloudflare 2606:4700:4700::1111 2606:4700:4700::1001",
                                      "Google 2001:4860:4860::8888 2001:4860:4860::8844",
                                      "Quad9 2620:fe::fe 2620:fe::9", "OpenDNS 2620:119:35::35 2620:119:53::53"}));
        // Fixes the counts used elsewhere: all() makes five samples, and a full run asks six
        // names.
        QCOMPARE(testDomains().size(), 5);
        QCOMPARE(currentDnsLabel(), current);
    }

    void entrySelection_data()
    {
        QTest::addColumn<bool>("ipv6");
        QTest::addColumn<QStringList>("currentServers");
        QTest::addColumn<Entries>("expected");
        const DnsBenchmarkEntry cloudflare{"Cloudflare", "1.1.1.1"}, google{"Google", "8.8.8.8"},
            quad9{"Quad9", "9.9.9.9"}, opendns{"OpenDNS", "208.67.222.222"};
        QTest::newRow("provider already in use is listed once, as current")
            << false << QStringList{"192.168.1.1", "1.1.1.1"}
            << Entries{{current, "192.168.1.1"}, {current, "1.1.1.1"}, google, quad9, opendns};
        QTest::newRow("only the first two IPv4 servers")
            << false << QStringList{"10.0.0.1", "10.0.0.2", "10.0.0.3"}
            << Entries{{current, "10.0.0.1"}, {current, "10.0.0.2"}, cloudflare, google, quad9, opendns};
        QTest::newRow("IPv6 and other texts skipped")
            << false << QStringList{"fe80::1", "dns.example", "", "10.0.0.9"}
            << Entries{{current, "10.0.0.9"}, cloudflare, google, quad9, opendns};
        QTest::newRow("twice the same server") << false << QStringList{"10.0.0.1", "10.0.0.1"}
                                               << Entries{{current, "10.0.0.1"}, cloudflare, google, quad9, opendns};
        QTest::newRow("no current server") << false << QStringList{} << Entries{cloudflare, google, quad9, opendns};

        const DnsBenchmarkEntry cloudflare6{"Cloudflare", "2606:4700:4700::1111"},
            google6{"Google", "2001:4860:4860::8888"}, quad96{"Quad9", "2620:fe::fe"},
            opendns6{"OpenDNS", "2620:119:35::35"};
        QTest::newRow("without IPv4: the first two IPv6 servers, IPv4 skipped")
            << true << QStringList{"10.0.0.1", "fd00::53", "dns.example", "fd00::54", "fd00::55"}
            << Entries{{current, "fd00::53"}, {current, "fd00::54"}, cloudflare6, google6, quad96, opendns6};
        QTest::newRow("without IPv4: provider in use listed once, as current")
            << true << QStringList{"2620:fe::fe"} << Entries{{current, "2620:fe::fe"}, cloudflare6, google6, opendns6};
        QTest::newRow("without IPv4: only IPv4 servers known")
            << true << QStringList{"10.0.0.1"} << Entries{cloudflare6, google6, quad96, opendns6};
    }
    void entrySelection()
    {
        QFETCH(bool, ipv6);
        QFETCH(QStringList, currentServers);
        QTEST(dnsBenchmarkEntries(currentServers, ipv6 ? dnsProviders6() : dnsProviders()), "expected");
    }

    void benchmarkTimesSideBySideAndSorts()
    {
        FakeResolvers fake;
        fake.answers["10.0.0.1"] = {30.0, 31.0, std::nullopt, 29.0, 30.0}; // median 30
        fake.answers["1.1.1.1"] = {12.0, 14.0, 13.0, 12.0, 13.0, 45.0};    // median 13, uncached 45
        fake.answers["8.8.8.8"] = all(std::nullopt);                       // no median
        fake.answers["9.9.9.9"] = {13.0, 13.0, 13.0, 13.0, 13.0};          // ties Cloudflare
        // OpenDNS never answers either.
        const Results results = awaitTask(benchmarkDns({"10.0.0.1", "::1"}, lookupWith(&fake)), 10s);

        QStringList order;
        for (const auto &r : results)
            order << r.label;
        // Cloudflare and Quad9 tie at 13, Google and OpenDNS have no median; in both pairs the
        // order of the provider table stays. The current server "::1" gets no entry.
        QCOMPARE(order, (QStringList{"Cloudflare", "Quad9", current, "Google", "OpenDNS"}));
        for (const auto &r : results)
            QCOMPARE(r.samplesMs.size(), 5);
        // Samples stay in lookup order with the failure in its place, not sorted for the median.
        QCOMPARE(results[2].samplesMs, fake.answers["10.0.0.1"]);
        QCOMPARE(results[2].server, QStringLiteral("10.0.0.1"));
        // The fresh name is timed apart: it moves neither the median nor the order.
        QCOMPARE(results[0].uncachedMs, std::optional<double>(45.0));
        QCOMPARE(results[0].medianMs(), std::optional<double>(13.0));
        // Its script ends after five answers, so the fresh name went unanswered; freshAsked below
        // tells that from a name not asked.
        QCOMPARE(results[2].uncachedMs, std::nullopt);
        for (const auto &r : results)
            QVERIFY(r.freshAsked);

        // Every resolver got the five names in order, then a fresh random name of its own
        // under the well-known domain, one at a time, all resolvers at once.
        QSet<QString> freshNames;
        // keys() returns a copy, so the operator[] calls in the loop cannot disturb the iteration.
        for (const auto &server : fake.names.keys()) {
            QCOMPARE(fake.names[server].mid(0, 5), testDomains());
            QCOMPARE(fake.names[server].size(), 6);
            const QString fresh = fake.names[server].last();
            QVERIFY2(QRegularExpression(QStringLiteral("^[a-z0-9]{16}\\.example\\.com$")).match(fresh).hasMatch(),
                     qPrintable(fresh));
            freshNames.insert(fresh);
            QCOMPARE(fake.maxInFlightPerServer[server], 1);
        }
        // Five different names: none is shared between two resolvers.
        QCOMPARE(freshNames.size(), 5);
        QCOMPARE(fake.names.size(), 5);
        // Five at once with at most one per server: all five resolvers ran side by side.
        QCOMPARE(fake.maxInFlightTotal, 5);
    }

    // The control hears each resolver as it is done; a cancel sends no further lookup
    // and the benchmark completes with what was asked so far.
    void progressAndCancel()
    {
        FakeResolvers fake;
        const QList<DnsProvider> providers{{"Fast", "127.0.0.9", "", ""}, {"Slow", "127.0.0.10", "", ""}};
        auto control = std::make_shared<DnsBenchmarkControl>();
        QList<std::pair<int, int>> heard;
        control->onProgress = [&heard](int done, int total) { heard.append({done, total}); };
        FakeResolvers *resolvers = &fake;
        DnsLookup lookup = [resolvers](QString server, QString name) {
            return slowFakeLookup(resolvers, std::move(server), std::move(name));
        };
        auto task = benchmarkDns({}, lookup, providers, control);
        // The task already runs; this wait turns the event loop. The fast resolver needs six
        // lookups of 5 ms, about 30 ms, and the slow one 100 ms for its first, so the second
        // message comes while the slow one is still busy.
        QTRY_COMPARE(heard.size(), 2);
        QCOMPARE(heard, (QList<std::pair<int, int>>{{0, 2}, {1, 2}}));
        control->cancel();
        const Results results = awaitTask(std::move(task), 5s);
        // The fast one was done: its five names and the fresh one.
        QCOMPARE(fake.names.value("127.0.0.9").size(), 6);
        const qsizetype slowAsked = fake.names.value("127.0.0.10").size();
        // Fewer than five proves the cancel cut the slow one's list short; at least one because a
        // lookup already out still reaches fakeLookup.
        QVERIFY2(slowAsked >= 1 && slowAsked < 5, qPrintable(QString::number(slowAsked)));
        QCOMPARE(results.size(), 2);
        // The fresh name goes only to a resolver that was done before the cancel.
        for (const auto &r : results)
            QCOMPARE(r.freshAsked, r.label == QLatin1String("Fast"));
        // No word of a resolver done after the cancel.
        QCOMPARE(heard.size(), 2);
    }

    // A cancel gives up the program's lookups out at once, whatever their own limit; a
    // lookup of the caller's that watches the stop ends as they do.
    void cancelGivesUpTheLookupsOut_data()
    {
        QTest::addColumn<bool>("ownLookup");
        QTest::newRow("the program's lookup") << true;
        QTest::newRow("a lookup of the caller's watching the stop") << false;
    }
    void cancelGivesUpTheLookupsOut()
    {
        QFETCH(bool, ownLookup);
        // A resolver that takes every query and never answers.
        QUdpSocket silent;
        // Port 0 lets the system pick a free one. The socket is not read until the end, so each
        // query waits in its queue to be counted.
        QVERIFY(silent.bind(QHostAddress::LocalHost, 0));
        const quint16 port = silent.localPort();
        auto control = std::make_shared<DnsBenchmarkControl>();
        // The program's lookup asks port 53 of an address nobody serves, and waits its 2 s
        // for an answer; the caller's asks the silent one for 5 s.
        DnsLookup lookup;
        if (!ownLookup) {
            // The stop has to come from the same control that is cancelled below.
            lookup = [port, stop = control->stop](QString server, QString name) {
                return dnsQueryMs(std::move(server), std::move(name), 5s, port, stop);
            };
        }
        const QList<DnsProvider> providers{{"Silent", ownLookup ? "127.0.0.93" : "127.0.0.1", "", ""}};
        QElapsedTimer clock;
        clock.start();
        QTimer::singleShot(200ms, [control] { control->cancel(); });
        const std::optional<Results> results = awaitTask(benchmarkDns({}, lookup, providers, control), 10s);
        const qint64 took = clock.elapsed();
        QVERIFY(results);
        // 1500 ms lies under both limits, 2 s and 5 s, so ending sooner shows the cancel at work
        // rather than a timeout.
        QVERIFY2(took < 1500, qPrintable(QStringLiteral("%1 ms").arg(took)));
        // The one lookup sent, without an answer; none after it.
        QCOMPARE(results->size(), 1);
        // The abandoned lookup still leaves its nullopt sample; the four names not asked leave
        // nothing.
        QCOMPARE(results->first().samplesMs, Samples{std::nullopt});
        if (!ownLookup) {
            QTRY_VERIFY(silent.hasPendingDatagrams());
            silent.receiveDatagram();
            QVERIFY(!silent.hasPendingDatagrams());
        }
    }

    void injectedProvidersReplaceTheTable()
    {
        FakeResolvers fake;
        const QList<DnsProvider> providers{{"Local", "127.0.0.9", "127.0.0.10", "local.test"}};
        const Results results = awaitTask(benchmarkDns({}, lookupWith(&fake), providers), 10s);
        QCOMPARE(results.size(), 1);
        QCOMPARE(results[0].label, QStringLiteral("Local"));
        // Nothing is scripted, so all five timed lookups fail; the unanswered fresh name is not
        // counted.
        QCOMPARE(results[0].failures(), 5);
    }

    void recommendation_data()
    {
        QTest::addColumn<Results>("results");
        QTest::addColumn<OptResult>("expected");
        // Rows hold their results as benchmarkDns returns them, smallest median first and those
        // without one last.
        const auto cur = [](Samples s) { return result(current, "10.0.0.1", s); };
        const auto prov = [](const QString &name, Samples s) { return result(name, "9.9.9.9", s); };
        const OptResult none;

        const DnsResult p28 = prov("Quad9", all(28));
        // 40 - 28 = 12 ms, and 12 / 40 = 30%: both limits, 10 ms and 20%, are met.
        QTest::newRow("12 ms and 30% faster") << Results{p28, cur(all(40))} << OptResult(p28);
        const DnsResult p20 = prov("Quad9", all(20));
        QTest::newRow("exactly 10 ms is enough") << Results{p20, cur(all(30))} << OptResult(p20);
        const DnsResult p40 = prov("Quad9", all(40));
        QTest::newRow("exactly 20% is enough") << Results{p40, cur(all(50))} << OptResult(p40);
        QTest::newRow("8 ms is too little") << Results{prov("Quad9", all(52)), cur(all(60))} << none;
        QTest::newRow("15 ms but under 20%") << Results{prov("Quad9", all(85)), cur(all(100))} << none;
        const DnsResult p85 = prov("Quad9", all(85));
        // Two failures of five make the current one unreliable, and then 15 ms out of 100, just
        // 15%, is enough.
        QTest::newRow("under 20% but current unreliable")
            << Results{p85, cur({100.0, 100.0, 100.0, std::nullopt, std::nullopt})} << OptResult(p85);
        QTest::newRow("one current failure is not unreliable")
            << Results{prov("Quad9", all(85)), cur({100.0, 100.0, 100.0, 100.0, std::nullopt})} << none;
        QTest::newRow("fastest is current") << Results{cur(all(5)), prov("Quad9", all(6))} << none;
        const DnsResult google = prov("Google", all(20));
        // Quad9 is fastest at 10 but missed one, so the choice falls to Google: 60 - 20 = 40 ms.
        QTest::newRow("provider with a failure cannot be the candidate")
            << Results{prov("Quad9", {10.0, 10.0, 10.0, 10.0, std::nullopt}), google, cur(all(60))} << OptResult(google);
        // The current 5 ms resolver missed one, so the first without a failure is the current 8 ms
        // one, and there is nothing to switch to.
        QTest::newRow("candidate after a failing fastest current is current")
            << Results{cur({5.0, 5.0, 5.0, 5.0, std::nullopt}), result(current, "10.0.0.2", all(8)), prov("Quad9", all(9))}
            << none;
        const DnsResult lone = prov("Cloudflare", all(50));
        QTest::newRow("no current resolver") << Results{lone, prov("Google", all(std::nullopt))} << OptResult(lone);
        const DnsResult any = prov("Quad9", all(300));
        QTest::newRow("current all failed: infinite current time")
            << Results{any, cur(all(std::nullopt))} << OptResult(any);
        QTest::newRow("nobody answered everything")
            << Results{prov("Quad9", {1.0, std::nullopt, 1.0, 1.0, 1.0}), cur(all(std::nullopt))} << none;
        QTest::newRow("empty") << Results{} << none;
        const DnsResult p10 = prov("Quad9", all(10));
        // Against 18 the gain is 8 ms, too little; against 60 it would have been 50.
        QTest::newRow("best of two currents is the reference")
            << Results{p10, cur(all(18)), result(current, "10.0.0.2", all(60))} << none;
        // The same 8 ms suffices here: with no reliable current resolver neither limit applies.
        QTest::newRow("two currents, both unreliable")
            << Results{p10, cur({18.0, std::nullopt, std::nullopt, 18.0, 18.0}),
                       result(current, "10.0.0.2", all(std::nullopt))}
            << OptResult(p10);
    }
    void recommendation()
    {
        QFETCH(Results, results);
        QTEST(dnsRecommendation(results), "expected");
    }
};

QTEST_GUILESS_MAIN(TestDnsBenchmark)
#include "dns_benchmark_test.moc"
