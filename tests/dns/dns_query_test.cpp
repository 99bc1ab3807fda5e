/*
 * Checks the DNS lookup from the bytes of the query to the measured time. The first tests compare
 * built queries and the recognition of answers byte by byte, with no socket involved. The later
 * ones send real lookups to scripted responders on loopback addresses, which reply with proper or
 * faulty datagrams after a set delay. They check the returned time or its absence, how long the
 * call took, and what the responder received. Identifiers are random, so received queries are
 * compared without their first two bytes.
 */
#include "net/dns/dns_query.h"

#include "coro_wait.h"
#include "udp_responder.h"

#include <QElapsedTimer>
#include <QTest>

using testing_support::awaitTask;
using namespace std::chrono_literals;
using Kind = UdpResponder::Kind;
using Replies = QList<UdpResponder::Reply>;
Q_DECLARE_METATYPE(Replies)

namespace {

// Takes ints because values above 127 would not fit a signed char in a braced list; each is cut to
// one byte here.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// Runs two coroutines side by side and collects both outcomes.
QCoro::Task<std::pair<std::optional<double>, std::optional<double>>> both(QCoro::Task<std::optional<double>> a,
                                                                         QCoro::Task<std::optional<double>> b)
{
    // QCoro tasks begin running when they are created, so both lookups are already under way here.
    // Awaiting them one after the other does not put them in sequence.
    const auto first = co_await std::move(a);
    const auto second = co_await std::move(b);
    co_return std::make_pair(first, second);
}

} // namespace

class TestDnsQuery : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void queryIsByteForByte()
    {
        const QByteArray query = buildDnsQuery(0x1234, QStringLiteral("google.com"));
        // 12 bytes of header, 12 for the name (1 + 6 + 1 + 3 + 1 for the closing zero) and 4 for
        // type and class.
        QCOMPARE(query.size(), 28);
        QCOMPARE(query, bytes({0x12, 0x34, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                               0x06, 'g',  'o',  'o',  'g',  'l',  'e',  0x03, 'c',  'o',  'm',  0x00,
                               0x00, 0x01, 0x00, 0x01}));
    }

    void queryEdges_data()
    {
        QTest::addColumn<int>("identifier");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("expected");
        // The ten header bytes after the identifier; each row puts its own two bytes in front.
        const QByteArray header = bytes({0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
        // The zero that closes the name, then type and class.
        const QByteArray tail = bytes({0x00, 0x00, 0x01, 0x00, 0x01});
        // 65534 is 0xFFFE, high byte first. It is the largest value that a draw below 65535 can
        // give.
        QTest::newRow("highest identifier") << 65534 << "a" << bytes({0xFF, 0xFE}) + header + bytes({1, 'a'}) + tail;
        QTest::newRow("identifier zero") << 0 << "a.b" << bytes({0, 0}) + header + bytes({1, 'a', 1, 'b'}) + tail;
        // "a." splits into "a" and an empty label, which writes a zero length of its own before
        // the closing zero in the tail.
        QTest::newRow("trailing dot gives an empty label")
            << 1 << "a." << bytes({0, 1}) + header + bytes({1, 'a', 0}) + tail;
        // The two UTF-8 bytes are one character, U+00E9, so the label has length 1 and the single
        // byte 0xE9.
        QTest::newRow("non-ASCII unit keeps its low byte")
            << 1 << QString::fromUtf8("\xC3\xA9") << bytes({0, 1}) + header + bytes({1, 0xE9}) + tail;
        // 300 & 0xFF = 44 is written as the length, while all 300 bytes of the label still follow.
        QTest::newRow("long label length wraps to 8 bits")
            << 1 << QString(300, QLatin1Char('x'))
            << bytes({0, 1}) + header + bytes({300 & 0xFF}) + QByteArray(300, 'x') + tail;
    }
    void queryEdges()
    {
        QFETCH(int, identifier);
        QFETCH(QString, name);
        QTEST(buildDnsQuery(identifier, name), "expected");
    }

    void answerRecognition_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<bool>("isAnswer");
        // Three leading bytes plus these nine make 12, the shortest datagram accepted; the 11-byte
        // row uses eight.
        const QByteArray rest(9, '\0');
        QTest::newRow("12 bytes, id and QR") << bytes({0x12, 0x34, 0x81}) + rest << true;
        QTest::newRow("NXDOMAIN still an answer") << bytes({0x12, 0x34, 0x81, 0x83}) + QByteArray(8, '\0') << true;
        QTest::newRow("QR without RD") << bytes({0x12, 0x34, 0x80}) + rest << true;
        QTest::newRow("query, not an answer") << bytes({0x12, 0x34, 0x01}) + rest << false;
        QTest::newRow("11 bytes") << bytes({0x12, 0x34, 0x81}) + QByteArray(8, '\0') << false;
        QTest::newRow("other identifier") << bytes({0x12, 0x35, 0x81}) + rest << false;
        QTest::newRow("bytes swapped") << bytes({0x34, 0x12, 0x81}) + rest << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void answerRecognition()
    {
        QFETCH(QByteArray, datagram);
        QTEST(isDnsResponse(datagram, 0x1234), "isAnswer");
    }

    void identifiersStayBelow65535()
    {
        // The upper bound of bounded() is exclusive, so the draws run from 0 to 65534.
        for (int i = 0; i < 2000; ++i)
            QVERIFY(rng().bounded(65535u) < 65535u);
        // Both calls must return the same object: one shared generator, not a fresh one per call.
        QCOMPARE(&rng(), &rng());
    }

    void serverThatIsNoIpv4LiteralIsAbsentAtOnce_data()
    {
        QTest::addColumn<QString>("server");
        QTest::newRow("ipv6") << "::1";
        QTest::newRow("host name") << "localhost";
        QTest::newRow("empty") << "";
    }
    void serverThatIsNoIpv4LiteralIsAbsentAtOnce()
    {
        QFETCH(QString, server);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(awaitTask(dnsQueryMs(server, QStringLiteral("a.test"), 2s)), std::nullopt);
        // Far below the 2 s limit, so the call returned without waiting for an answer.
        QVERIFY(clock.elapsed() < 500);
    }

    // Only an answer from the server's address, with the identifier and the QR bit, ends the
    // wait; everything else is dropped and the time limit decides.
    void whichDatagramsCount_data()
    {
        // Each reply has a kind and a delay in milliseconds; the lookup in this test waits 300 ms.
        QTest::addColumn<Replies>("replies");
        QTest::addColumn<bool>("answered");
        QTest::newRow("proper answer") << Replies{{Kind::answer, 0}} << true;
        QTest::newRow("no reply at all") << Replies{} << false;
        QTest::newRow("NXDOMAIN counts") << Replies{{Kind::nxdomain, 0}} << true;
        QTest::newRow("from another address") << Replies{{Kind::fromOtherAddress, 0}} << false;
        QTest::newRow("wrong identifier") << Replies{{Kind::wrongIdentifier, 0}} << false;
        QTest::newRow("11 bytes") << Replies{{Kind::elevenBytes, 0}} << false;
        QTest::newRow("without QR bit") << Replies{{Kind::withoutQrBit, 0}} << false;
        // The four decoys go out at once and the real answer 50 ms later, so a lookup that gave up
        // at the first bad datagram would fail here.
        QTest::newRow("decoys, then the real answer")
            << Replies{{Kind::fromOtherAddress, 0}, {Kind::wrongIdentifier, 0}, {Kind::elevenBytes, 0},
                       {Kind::withoutQrBit, 0}, {Kind::answer, 50}}
            << true;
        // 600 ms is twice the limit, so the lookup has already ended without a time.
        QTest::newRow("answer after the limit is never seen") << Replies{{Kind::answer, 600}} << false;
    }
    void whichDatagramsCount()
    {
#ifdef Q_OS_WIN
        QSKIP("under wine 8 the lookup sees no reply from a responder on 127.0.0.2 (not yet understood)");
#endif
        QFETCH(Replies, replies);
        QFETCH(bool, answered);
        UdpResponder responder(QHostAddress(QStringLiteral("127.0.0.2")));
        responder.setReplies(replies);
        QElapsedTimer clock;
        clock.start();
        const auto ms = awaitTask(dnsQueryMs(responder.address(), QStringLiteral("www.example.test"), 300ms,
                                             responder.port()));
        const qint64 took = clock.elapsed();
        // Exactly one query, also in the rows that run into the time limit: the lookup does not
        // send again.
        QCOMPARE(responder.queries(), 1);
        // mid(2) drops the random identifier, so the rest can be compared with a query built with
        // identifier 0.
        QCOMPARE(responder.lastQuery().mid(2), buildDnsQuery(0, QStringLiteral("www.example.test")).mid(2));
        QCOMPARE(ms.has_value(), answered);
        if (answered)
            QVERIFY2(*ms >= 0 && *ms < 300, qPrintable(QString::number(*ms)));
        else
            QVERIFY2(took >= 295 && took < 1000, qPrintable(QString::number(took)));
    }

    // On a network without IPv4 the lookup goes to an IPv6 resolver; each lookup keeps to
    // its own family and sends nothing to a server of the other.
    void ipv6LookupKeepsToItsFamily()
    {
#ifdef Q_OS_WIN
        QSKIP("the lookups of an IPv6-only network are a Linux fact here");
#endif
        UdpResponder responder(QHostAddress(QStringLiteral("::1")));
        // Port 0 means the responder got no socket, as on a machine with IPv6 switched off.
        if (responder.port() == 0)
            QSKIP("no IPv6 loopback in this namespace");
        QCOMPARE(responder.address(), QStringLiteral("::1"));
        const auto ms = awaitTask(dnsQueryMs6(responder.address(), QStringLiteral("a.test"), 2s, responder.port()));
        QVERIFY(ms && *ms >= 0 && *ms < 2000);
        QCOMPARE(responder.queries(), 1);
        QCOMPARE(responder.lastQuery().mid(2), buildDnsQuery(0, QStringLiteral("a.test")).mid(2));

        QElapsedTimer clock;
        clock.start();
        // The responder is alive and would answer, so an absent result shows that the IPv4 lookup
        // refused the address.
        QCOMPARE(awaitTask(dnsQueryMs(responder.address(), QStringLiteral("a.test"), 2s, responder.port())), std::nullopt);
        QCOMPARE(awaitTask(dnsQueryMs6(QStringLiteral("127.0.0.1"), QStringLiteral("a.test"), 2s, responder.port())),
                 std::nullopt);
        QCOMPARE(awaitTask(dnsQueryMs6(QStringLiteral("dns.test"), QStringLiteral("a.test"), 2s, responder.port())),
                 std::nullopt);
        QVERIFY(clock.elapsed() < 500);
        // Still one query: the refused lookups sent nothing to this responder.
        QCOMPARE(responder.queries(), 1);
    }

    void twoLookupsInFlightEachGetTheirOwnTime()
    {
#ifdef Q_OS_WIN
        QSKIP("under wine 8 the lookups see no reply from responders on 127.0.0.4/5 (not yet understood)");
#endif
        UdpResponder fast(QHostAddress(QStringLiteral("127.0.0.4")));
        UdpResponder slow(QHostAddress(QStringLiteral("127.0.0.5")));
        fast.setReplies({{Kind::answer, 40}});
        slow.setReplies({{Kind::answer, 250}});
        // The slow one is started first, so a mixed-up answer would show in both times.
        auto slowLookup = dnsQueryMs(slow.address(), QStringLiteral("a.test"), 2s, slow.port());
        auto fastLookup = dnsQueryMs(fast.address(), QStringLiteral("a.test"), 2s, fast.port());
        // The slow task goes in first, so the pair comes back in the order slow, fast.
        const auto [slowMs, fastMs] = awaitTask(both(std::move(slowLookup), std::move(fastLookup)));
        QVERIFY(slowMs && fastMs);
        // The accepted ranges, 39 to 200 ms and 249 to 600 ms, do not overlap, so swapped times
        // cannot pass. The lower bounds leave 1 ms for timer rounding.
        QVERIFY2(*fastMs >= 39 && *fastMs < 200, qPrintable(QString::number(*fastMs)));
        QVERIFY2(*slowMs >= 249 && *slowMs < 600, qPrintable(QString::number(*slowMs)));
    }
};

QTEST_GUILESS_MAIN(TestDnsQuery)
#include "dns_query_test.moc"
