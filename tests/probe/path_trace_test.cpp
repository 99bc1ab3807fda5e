// The parts of the path trace that need no chain of routers: how answers add up per hop,
// what the Windows ICMP helper's status codes stand for, a host that is no address, and
// (on Windows, under wine where it can send) a trace to the machine's own address.
#include "coro_wait.h"
#include "net/probe/path_trace.h"
#ifdef Q_OS_WIN
#include "net/probe/path_trace_windows.h"

// clang-format off
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>
#include <icmpapi.h>
// clang-format on
#endif

#include <QTest>

using namespace std::chrono_literals;

namespace {

HopAnswer answer(int ttl, std::optional<QString> from, double ms, bool target = false)
{
    HopAnswer a;
    a.ttl = ttl;
    a.from = std::move(from);
    a.ms = ms;
    a.fromTarget = target;
    return a;
}

} // namespace

class PathTraceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void answersAddUpPerHop()
    {
        QList<TraceHop> hops;
        addAnswers(hops,
                   {answer(1, QStringLiteral("10.0.0.1"), 1.0), answer(3, std::nullopt, 0),
                    answer(2, QStringLiteral("10.0.1.1"), 4.0)});
        // The second round: hop 1 is answered by another router of a balanced pair, hop 2 is
        // lost, hop 3 answers from the target.
        addAnswers(hops,
                   {answer(1, QStringLiteral("10.0.0.9"), 3.0), answer(2, std::nullopt, 0),
                    answer(3, QStringLiteral("192.0.2.7"), 9.0, true)});
        addAnswers(hops, {answer(1, QStringLiteral("10.0.0.1"), 2.0)});
        QCOMPARE(hops.size(), 3);
        QCOMPARE(hops[0].hop, 1);
        QCOMPARE(hops[0].address, QStringLiteral("10.0.0.1"));
        QCOMPARE(hops[0].sent, 3);
        QCOMPARE(hops[0].medianMs(), 2.0);
        QCOMPARE(hops[0].worstMs(), 3.0);
        QCOMPARE(hops[1].sent, 2);
        QCOMPARE(hops[1].replies(), 1);
        QCOMPARE(hops[1].lossPct(), 50.0);
        QCOMPARE(hops[2].hop, 3);
        QVERIFY(hops[2].target);
        QCOMPARE(hops[2].address, QStringLiteral("192.0.2.7"));
    }

    void echoStatuses_data()
    {
        QTest::addColumn<qulonglong>("status");
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<bool>("fromTarget");
        QTest::addColumn<bool>("unreachable");
        QTest::newRow("echo reply from the target") << 0ull << "192.0.2.7" << true << true << false;
        QTest::newRow("time exceeded at a router") << 11013ull << "10.0.0.1" << true << false << false;
        QTest::newRow("host unreachable from a router") << 11003ull << "10.0.0.1" << true << false << true;
        QTest::newRow("port unreachable from the target") << 11005ull << "192.0.2.7" << true << true << false;
        QTest::newRow("v6 destination unreachable") << 11040ull << "2001:db8::1" << true << false << true;
        QTest::newRow("timed out") << 11010ull << "0.0.0.0" << false << false << false;
        QTest::newRow("no address") << 11013ull << "" << false << false << false;
        QTest::newRow("unknown status") << 11999ull << "10.0.0.1" << false << false << false;
    }
    void echoStatuses()
    {
        QFETCH(qulonglong, status);
        QFETCH(QString, from);
        QFETCH(bool, answered);
        QFETCH(bool, fromTarget);
        QFETCH(bool, unreachable);
        const HopAnswer a = echoStatusAnswer(4, (unsigned long)status, from, 2.5, QStringLiteral("192.0.2.7"));
        QCOMPARE(a.ttl, 4);
        QCOMPARE(a.from.has_value(), answered);
        QCOMPARE(a.fromTarget, fromTarget);
        QCOMPARE(a.unreachable, unreachable);
        if (answered)
            QCOMPARE(a.ms, 2.5);
    }

    void hopsAsJson_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("hops");
        QTest::newRow("not JSON") << "{not json" << 0;
        QTest::newRow("an object, not an array") << R"({"hop":1,"sent":1})" << 0;
        QTest::newRow("entries that are not objects") << R"([1, "two", null])" << 0;
        QTest::newRow("hop 0 and a negative count") << R"([{"hop":0,"sent":1},{"hop":2,"sent":-1}])" << 0;
        QTest::newRow("more answers than probes") << R"([{"hop":1,"sent":1,"times_us":[1,2]}])" << 0;
        QTest::newRow("a sane hop among bad ones")
            << R"([{"hop":1,"sent":3,"times_us":[1500,-3,"x"]},{"hop":999,"sent":1}])" << 1;
    }
    void hopsAsJson()
    {
        QFETCH(QString, text);
        QFETCH(int, hops);
        const QList<TraceHop> read = hopsFromJson(text);
        QCOMPARE(read.size(), hops);
        if (hops == 1) {
            // Times that are not whole non-negative numbers are dropped, the rest kept.
            QCOMPARE(read[0].timesMs, QList<double>{1.5});
            QCOMPARE(read[0].sent, 3);
        }
    }

    void hopsRoundTrip()
    {
        QList<TraceHop> hops;
        addAnswers(hops, {answer(1, QStringLiteral("10.0.0.1"), 1.234), answer(2, std::nullopt, 0),
                          answer(3, QStringLiteral("2001:db8::7"), 40.5, true)});
        QCOMPARE(hopsFromJson(hopsToJson(hops)), hops);
    }

    void hostThatIsNoAddress()
    {
        const PathTrace trace =
            testing_support::awaitTask(tracePath(ProbeTarget{QStringLiteral("not-an-address"), 443}, {}), 5s);
        QVERIFY(trace.hops.isEmpty());
        QVERIFY(!trace.reached);
        QCOMPARE(trace.probesSent, 0);
    }

#ifdef Q_OS_WIN
    void echoReplyBuffer()
    {
        // The record IcmpSendEcho2 leaves: the helper counts its replies in Reserved.
        std::vector<char> buffer(sizeof(ICMP_ECHO_REPLY) + 64, 0);
        auto *reply = reinterpret_cast<ICMP_ECHO_REPLY *>(buffer.data());
        reply->Address = htonl(0x0A000001);
        reply->Status = 11013;
        reply->Reserved = 1;
        const std::optional<EchoReading> reading = readEchoReply(buffer.data(), DWORD(buffer.size()), false);
        QVERIFY(reading);
        QCOMPARE(reading->status, 11013ul);
        QCOMPARE(reading->from, QStringLiteral("10.0.0.1"));
        // No reply in the buffer: nothing read.
        std::vector<char> empty(sizeof(ICMP_ECHO_REPLY) + 64, 0);
        reinterpret_cast<ICMP_ECHO_REPLY *>(empty.data())->Status = 11010;
        QVERIFY(!readEchoReply(empty.data(), DWORD(empty.size()), false));
        QVERIFY(!readEchoReply(buffer.data(), 4, false));
    }

    void traceToOwnAddress()
    {
        TraceOptions options;
        options.samples = 2;
        options.roundInterval = 50ms;
        options.probeTimeout = 500ms;
        const PathTrace trace =
            testing_support::awaitTask(tracePath(ProbeTarget{QStringLiteral("127.0.0.1"), 0}, options), 10s);
        if (!trace.reached)
            QSKIP("the ICMP helper got no echo reply from 127.0.0.1 here (wine sends through ping or raw "
                  "sockets, which this machine may not allow)");
        QCOMPARE(trace.hops.size(), 1);
        QCOMPARE(trace.hops[0].address, QStringLiteral("127.0.0.1"));
        QVERIFY(trace.hops[0].target);
        QVERIFY(trace.bytesSent > 0);
    }
#endif
};

QTEST_GUILESS_MAIN(PathTraceTest)
#include "path_trace_test.moc"
