/*
 * Checks the small value types of the core: the ring buffer with its fixed capacity, the texts for
 * connection types and enumerations, and the figures worked out from ping and DNS samples. Much of
 * it concerns missing data, where an absent value has to stay apart from a zero. The tests share
 * no state; each builds its own objects.
 */
#include "core/models/network_info.h"
#include "core/models/net_state.h"
#include "core/models/log_level.h"
#include "core/models/http_check.h"
#include "core/models/ping_result.h"
#include "core/models/dns_result.h"
#include "core/models/probe_target.h"
#include "core/models/ring.h"

#include <QTest>

class TestRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ringKeepsTheNewestItems()
    {
        // Eleven items go into ten places, so 1 is dropped and items() runs from 2 to 11, oldest
        // first, the reverse of the log's order. last() returns the two newest, also oldest first.
        Ring<int> ring(10);
        for (int i = 1; i <= 11; ++i)
            ring.add(i);
        QCOMPARE(ring.size(), 10);
        QCOMPARE(ring.items().first(), 2);
        QCOMPARE(ring.items().last(), 11);
        QCOMPARE(ring.last(), (QList<int>{10, 11}));
        QCOMPARE(ring.lastOrNull(), std::optional<int>(11));
    }

    void ringSnapshotsAndSmallRings()
    {
        // last() returns what there is when fewer than two items are held: nothing for the empty
        // ring, then one item after the first add.
        Ring<int> ring(3);
        QCOMPARE(ring.last(), QList<int>{});
        QCOMPARE(ring.lastOrNull(), std::nullopt);
        ring.add(7);
        QCOMPARE(ring.last(), QList<int>{7});
        const QList<int> snapshot = ring.items();
        ring.add(8);
        QCOMPARE(snapshot, QList<int>{7}); // later changes do not reach a snapshot
        ring.clear();
        QVERIFY(ring.isEmpty());
        QCOMPARE(ring.capacity(), 3);
    }

    // An absent newest item and an empty ring look the same through lastOrNull, with no optional
    // nested in another. The absent item still takes up a place, so size() is what tells the two
    // cases apart.
    void ringOfOptionalsTreatsAbsentNewestAsEmpty()
    {
        Ring<std::optional<double>> ring(10);
        ring.add(12.5);
        ring.add(std::nullopt);
        QCOMPARE(ring.size(), 2);
        QCOMPARE(ring.lastOrNull(), std::nullopt);
        QCOMPARE(ring.items().first(), std::optional<double>(12.5));
    }

    void typeLabels_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("label");
        QTest::newRow("wifi") << "wifi" << "Wi-Fi";
        QTest::newRow("cellular") << "cellular" << "Mobile data";
        QTest::newRow("ethernet") << "ethernet" << "Ethernet";
        QTest::newRow("none") << "none" << "Disconnected";
        QTest::newRow("other") << "other" << "Other";
        QTest::newRow("unknown") << "unknown" << "Unknown";
        // A type that is not in the list falls back to the same label as "unknown" instead of
        // showing its raw text.
        QTest::newRow("anything else") << "bluetooth" << "Unknown";
    }
    void typeLabels()
    {
        QFETCH(QString, type);
        QFETCH(QString, label);
        QCOMPARE(typeLabel(type), label);
    }

    void constantInfos()
    {
        QCOMPARE(typeLabel(unknownInfo().type), QStringLiteral("Unknown"));
        QCOMPARE(typeLabel(noneInfo().type), QStringLiteral("Disconnected"));
        QVERIFY(noneInfo().dnsServers.isEmpty());
        // Being disconnected is expressed by absent fields, so callers must be ready for a missing
        // gateway, index and name.
        QVERIFY(!noneInfo().gateway && !noneInfo().interfaceIndex && !noneInfo().name);
    }

    void enumerationTexts()
    {
        const QStringList labels = {label(NetState::stopped), label(NetState::idle), label(NetState::normal),
                                    label(NetState::busy), label(NetState::unstable), label(NetState::offline)};
        QCOMPARE(labels, (QStringList{"STOPPED", "IDLE", "NORMAL", "BUSY", "UNSTABLE", "OFFLINE"}));
        QCOMPARE(enumText(NetState::unstable), QStringLiteral("NetState.unstable"));
        QCOMPARE(enumText(LogLevel::warn), QStringLiteral("LogLevel.warn"));
        QCOMPARE(enumText(HttpCheck::captivePortal), QStringLiteral("HttpCheck.captivePortal"));
        QCOMPARE((ProbeTarget{QStringLiteral("1.1.1.1"), 443}).text(), QStringLiteral("1.1.1.1:443"));
    }

    void pingAndDnsResults()
    {
        // Four sent and no reply: the loss is 100 %, and the average is absent because there is
        // nothing to divide by.
        const PingResult none{4, {}};
        QCOMPARE(none.avgMs(), std::nullopt);
        QCOMPARE(none.lossPct(), 100.0);
        // The average covers the replies only, (10 + 20 + 30) / 3 = 20, while the loss counts
        // against what was sent, (4 - 3) / 4 = 25 %.
        const PingResult some{4, {10, 20, 30}};
        QCOMPARE(some.avgMs(), std::optional<double>(20));
        QCOMPARE(some.lossPct(), 25.0);
        // Nothing sent must give 0, not the NaN of 0 / 0.
        QCOMPARE(PingResult{}.lossPct(), 0.0);

        // The median leaves the two failures out and sorts the rest: 1, 3, 5 gives 3. Taking the
        // middle of the unsorted 5, 1, 3 would give 1.
        const DnsResult r{QStringLiteral("Current (system)"), QStringLiteral("10.0.0.1"),
                          {5.0, std::nullopt, 1.0, 3.0, std::nullopt}};
        QCOMPARE(r.medianMs(), std::optional<double>(3.0));
        QCOMPARE(r.failures(), 2);
        QVERIFY(r.isCurrent());
        // When every query failed there is no median at all, rather than a 0 that would look like
        // the fastest server.
        const DnsResult dead{QStringLiteral("Google"), QStringLiteral("8.8.8.8"), {std::nullopt, std::nullopt}};
        QCOMPARE(dead.medianMs(), std::nullopt);
        QVERIFY(!dead.isCurrent());
    }
};

QTEST_GUILESS_MAIN(TestRecords)
#include "records_test.moc"
