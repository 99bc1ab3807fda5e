#include "net/checkup/checkup.h"
#include "net/checkup/dns_check.h"
#include "net/checkup/link_check.h"
#include "net/checkup/mtu_check.h"
#include "net/checkup/path_check.h"
#include "net/checkup/plugin_check.h"
#include "net/checkup/router_check.h"
#include "net/checkup/under_load_check.h"

#include "core/tasks/completion.h"
#include "core/tasks/wakeup.h"
#include "fake_bridge.h"
#include "net/engine/network_engine.h"
#include "net/dns/dns_query.h"
#include "platform/bridge/wlan_api.h"

#include "coro_wait.h"

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

using testing_support::awaitTask;
using namespace std::chrono_literals;

// Test table columns keep their values as QVariant, so these types must be known to Qt's meta-type
// system before an addColumn names them. A list of CheckFinding needs no line of its own, since Qt
// derives it from the element type.
Q_DECLARE_METATYPE(CheckFinding)
Q_DECLARE_METATYPE(NetworkInfo)
Q_DECLARE_METATYPE(std::optional<PingResult>)
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(std::optional<WifiNeighbours>)
Q_DECLARE_METATYPE(std::optional<PathVerdict>)
Q_DECLARE_METATYPE(QList<SpeedRecord>)

namespace {

// All these networks share one name and one hardware address, so the tests that use them rely on
// neighbours being counted per entry and not per distinct address.
AccessPointSeen heard(int frequencyMhz, int strengthPct)
{
    return AccessPointSeen{QStringLiteral("n"), QStringLiteral("02:00:00:00:00:00"), frequencyMhz, strengthPct};
}

// The scene of the mocked NetworkManager: on channel 6 among nine strong networks, one
// strong and one faint on channel 1, one on 5 GHz.
QList<AccessPointSeen> crowdedSix()
{
    // The strengths run from 60 to 68, all of them strong. Channel 11 stays empty and 5 GHz holds
    // a single network, which is what the advice in the link tests rests on.
    QList<AccessPointSeen> others;
    for (int i = 0; i < 9; ++i)
        others.append(heard(2437, 60 + i));
    others << heard(2412, 55) << heard(2412, 20) << heard(5500, 55);
    return others;
}

// The 71% here is the system's own figure; the link tests also give a strength with the connected
// access point, and that one can differ.
NetworkInfo wifiInfo()
{
    NetworkInfo info;
    info.type = QStringLiteral("wifi");
    info.signalPct = 71;
    return info;
}

// A fixed moment instead of the clock, so that ages such as 59 and 61 minutes are exact on every
// run.
const QDateTime checkedAt(QDate(2026, 5, 4), QTime(18, 0), Qt::UTC);

// A speed test `minutesBefore` the checkup, graded `grade` (none: no grade).
SpeedRecord loadTest(int minutesBefore, std::optional<QString> grade, double addedMs = 180)
{
    // The record has a latency part even without a grade, so a row can tell "measured but not
    // graded" from "no test at all".
    SpeedRecord test;
    test.at = checkedAt.addSecs(-60 * minutesBefore);
    test.latency = SpeedLatencyRecord{};
    test.latency->idleMs = 12;
    test.latency->downAddedMs = addedMs;
    test.latency->grade = std::move(grade);
    return test;
}

// A clean five-hop trace, given once `gate` is completed.
QCoro::Task<std::optional<PathTrace>> gatedTrace(std::shared_ptr<Completion> gate)
{
    // The coroutine holds its own share of the gate, so the gate lives until the trace has
    // resumed, whatever the caller does with its copy.
    co_await gate->wait();
    PathTrace trace;
    trace.target = QStringLiteral("192.0.2.9");
    trace.reached = true;
    // Five hops with ten probes each. The engine's count of packets is later compared with this
    // number.
    trace.probesSent = 50;
    // Each hop gets ten equal answer times, 2 ms at the first and 10 ms at the fifth, so there is
    // neither loss nor a jump for the verdict to name. The round brackets matter:
    // QList<double>(10, x) is ten copies of x, while braces would give a list of two values.
    for (int hop = 1; hop <= 5; ++hop)
        trace.hops.append(TraceHop{hop, QStringLiteral("10.0.%1.1").arg(hop), 10, QList<double>(10, 2.0 * hop), hop == 5});
    co_return trace;
}

// The advice may be left out, as the verdicts for a clean path and for too few answers have none.
PathVerdict verdictOf(PathVerdict::Finding kind, QString sentence, QString advice = {})
{
    PathVerdict verdict;
    verdict.finding = kind;
    verdict.sentence = std::move(sentence);
    verdict.advice = std::move(advice);
    return verdict;
}

CheckFinding found(CheckKind kind, CheckStatus status, const QString &text, const QString &advice = {})
{
    return CheckFinding{kind, status, text, advice};
}

// A check that sends `packets` packets of 100 bytes, waits `wait` and reports `status`.
QCoro::Task<CheckFinding> scripted(CheckKind kind, CheckStatus status, int packets, std::chrono::milliseconds wait,
                                   std::shared_ptr<CheckCounter> counter)
{
    // The packets are counted before the wait, so a check that is abandoned during the wait has
    // already added them.
    for (int i = 0; i < packets; ++i)
        counter->sent(100);
    // Nobody wakes this one, so the wait always lasts its full time unless the whole check is
    // dropped.
    Wakeup never;
    co_await never.wait(wait);
    co_return found(kind, status, QStringLiteral("%1 done").arg(checkTitle(kind)));
}

// The default limit of 5 s is far above the waits used here, so only a test that passes its own
// limit sees a check time out. The lambda copies its values because the step is run long after
// this function returns. It is no coroutine itself: it calls one, whose frame takes copies of the
// arguments, so nothing refers back to the lambda's captures.
CheckStep step(CheckKind kind, CheckStatus status, int packets, std::chrono::milliseconds wait,
               std::chrono::milliseconds limit = 5s)
{
    return CheckStep{kind, limit, [=](std::shared_ptr<CheckCounter> counter) {
                         return scripted(kind, status, packets, wait, std::move(counter));
                     }};
}

// The co_return is never reached, but it makes this function a coroutine. The exception is
// therefore kept in the task and appears when the task is awaited, as it would in a real check,
// and not at the call.
QCoro::Task<CheckFinding> throwing(std::shared_ptr<CheckCounter>)
{
    throw std::runtime_error("socket table full");
    co_return CheckFinding{};
}

// A resolver on loopback for the DNS check: answers `knownName` at once and every other
// name after `freshDelayMs`; names that are not `knownName` get NXDOMAIN, or, when it
// rewrites, an address.
class FakeResolver
{
public:
    FakeResolver(QString knownName, bool rewrites, int freshDelayMs)
        : m_known(std::move(knownName))
        , m_rewrites(rewrites)
        , m_delayMs(freshDelayMs)
    {
        // Port 0 lets the system pick a free port, which callers read through port(); tests
        // running side by side cannot collide.
        m_socket.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0);
        // The lambda keeps the address of this object, so a resolver must stay where it was built.
        QObject::connect(&m_socket, &QUdpSocket::readyRead, &m_socket, [this] { answerAll(); });
    }
    quint16 port() const { return m_socket.localPort(); }

private:
    // Reads all that has arrived, because readyRead is not signalled again while datagrams are
    // left waiting. Each reply starts as a copy of its query, which keeps the id and the question
    // that the asker compares.
    void answerAll()
    {
        while (m_socket.hasPendingDatagrams()) {
            const QNetworkDatagram query = m_socket.receiveDatagram();
            const QByteArray data = query.data();
            // A DNS header is 12 bytes; the code below writes into it, so anything shorter is
            // passed over.
            if (data.size() < 12)
                continue;
            // Cutting the header off a freshly built query leaves the encoded question, and the id
            // given to it does not matter. Searching for those bytes recognises the name even when
            // padding follows the question.
            const bool known = data.contains(buildDnsQuery(0, m_known).mid(12));
            QByteArray reply = data;
            // The top bit of the third byte marks a message as a response.
            reply[2] = char(reply[2] | 0x80);
            if (!known && !m_rewrites) {
                // The low four bits of this byte are the response code, and 3 is NXDOMAIN; the
                // upper bits keep what the query had.
                reply[3] = char((reply[3] & 0xF0) | 3);
            } else {
                // One A record pointing at the question's name.
                reply[7] = 1;
                const char record[] = {char(0xC0), 0x0C, 0, 1, 0, 1, 0, 0, 0, 60, 0, 4, 10, 9, 9, 9};
                reply.append(record, sizeof(record));
            }
            const QHostAddress to = query.senderAddress();
            const quint16 toPort = quint16(query.senderPort());
            // The delay runs on a timer so that a slow fresh name does not hold up the known one.
            // The lambda carries copies of the reply and the address because the query is gone by
            // then. With the socket as context, replies still waiting are dropped when the
            // resolver is destroyed.
            QTimer::singleShot(known ? 0 : m_delayMs, &m_socket,
                               [this, reply, to, toPort] { m_socket.writeDatagram(reply, to, toPort); });
        }
    }

    QUdpSocket m_socket;
    QString m_known;
    bool m_rewrites;
    int m_delayMs;
};

} // namespace

// A path for the MTU search: queries up to `limit` bytes are answered, except the
// attempts numbered in `lost`; every size asked is kept.
class ScriptedMtuSender : public MtuProbeSender
{
public:
    // The attempts in `lost` are counted from 0 over the whole search, not per size: {0} loses
    // only the very first packet, whatever its size.
    ScriptedMtuSender(int limit, QList<int> lost, int announced)
        : m_limit(limit)
        , m_lost(std::move(lost))
        , m_announced(announced)
    {
    }
    // The attempt number is taken before the size is appended, so it is the index of this packet
    // in `sent`. There is no waiting inside, so silence costs no time and the search runs at once.
    QCoro::Task<bool> answered(int ipBytes) override
    {
        const int attempt = int(sent.size());
        sent.append(ipBytes);
        co_return ipBytes <= m_limit && !m_lost.contains(attempt);
    }
    int announcedMtu() override { return m_announced; }
    // Public so that a test can compare the exact sequence of sizes after the search.
    QList<int> sent;

private:
    int m_limit;
    QList<int> m_lost;
    int m_announced;
};

// Each function ending in _data fills the table for the test of the same name, which then runs
// once per row.
class CheckupTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The rows fix the order of importance: a portal first, then a problem, then something worth a
    // look, and among equals the check nearest to the user. The place in the list does not matter:
    // of DNS, black hole and crowded Wi-Fi, in that order, the Wi-Fi is named. Checks that could
    // not run are mentioned only when nothing is wrong.
    void summaryPicksTheFindingThatMatters_data()
    {
        QTest::addColumn<QList<CheckFinding>>("findings");
        QTest::addColumn<QString>("summary");
        const auto crowded = found(CheckKind::link, CheckStatus::problem,
                                   QStringLiteral("Your Wi-Fi shares channel 6 with 9 strong networks; losses start there."),
                                   QStringLiteral("Move the router to channel 11 or use 5 GHz."));
        const auto rewriting = found(CheckKind::dns, CheckStatus::problem, QStringLiteral("DNS rewrites."),
                                     QStringLiteral("Use an honest one."));
        const auto slowDns = found(CheckKind::dns, CheckStatus::worthALook, QStringLiteral("DNS is slow."));
        const auto blackHole = found(CheckKind::pathMtu, CheckStatus::problem, QStringLiteral("Black hole."),
                                     QStringLiteral("Lower the MTU."));
        // Without advice the summary is the finding alone, with no trailing space.
        const auto portal = found(CheckKind::portal, CheckStatus::problem, QStringLiteral("A portal."));
        const auto noIpv6 = found(CheckKind::ipv6, CheckStatus::fine, QStringLiteral("No IPv6."));
        const auto brokenIpv6 = found(CheckKind::ipv6, CheckStatus::worthALook, QStringLiteral("IPv6 fails."));
        const auto fineLink = found(CheckKind::link, CheckStatus::fine, QStringLiteral("Cable."));
        const auto noPath = couldNotCheck(CheckKind::path, QStringLiteral("No trace."));
        const auto noLoad = couldNotCheck(CheckKind::underLoad, QStringLiteral("No test."));

        QTest::newRow("the crowded channel in its own words")
            << QList{fineLink, crowded, noIpv6}
            << QStringLiteral("Your Wi-Fi shares channel 6 with 9 strong networks; losses start there. "
                              "Move the router to channel 11 or use 5 GHz.");
        QTest::newRow("a problem beats anything worth a look, wherever it is")
            << QList{slowDns, brokenIpv6, blackHole} << QStringLiteral("Black hole. Lower the MTU.");
        QTest::newRow("between problems the one nearest the user") << QList{rewriting, blackHole, crowded}
                                                                   << crowded.finding + u' ' + crowded.advice;
        QTest::newRow("a portal explains everything behind it")
            << QList{crowded, rewriting, portal} << QStringLiteral("A portal.");
        // DNS is nearer than IPv6 here although it comes second in the list.
        QTest::newRow("worth a look, nearer first") << QList{brokenIpv6, slowDns} << QStringLiteral("DNS is slow.");
        QTest::newRow("no IPv6 is not a problem") << QList{fineLink, noIpv6}
                                                  << QStringLiteral("Your connection is fine: every check passed.");
        QTest::newRow("could-not-check is no fault, but is said")
            << QList{fineLink, noPath, noLoad} << QStringLiteral("Your connection looks fine; 2 checks could not run.");
        QTest::newRow("one unchecked") << QList{fineLink, noPath}
                                       << QStringLiteral("Your connection looks fine; 1 check could not run.");
        QTest::newRow("nothing could be checked")
            << QList{noPath, noLoad} << QStringLiteral("The checkup could not examine this connection.");
        // An empty list reads the same as a list where nothing could be checked, never as a fine
        // connection.
        QTest::newRow("no findings at all") << QList<CheckFinding>{}
                                            << QStringLiteral("The checkup could not examine this connection.");
    }
    void summaryPicksTheFindingThatMatters()
    {
        QFETCH(QList<CheckFinding>, findings);
        QFETCH(QString, summary);
        QCOMPARE(checkupSummary(findings), summary);
    }

    // Runs three scripted checks and watches the signals while they run. The spies have to be
    // connected before run(), or the first signals would be missed.
    void findingsArriveInOrderAndAreCounted()
    {
        Checkup checkup({step(CheckKind::link, CheckStatus::fine, 1, 0ms),
                         step(CheckKind::router, CheckStatus::worthALook, 3, 20ms),
                         CheckStep{CheckKind::dns, 5s, notAvailableCheck(CheckKind::dns, QStringLiteral("Not here."))}});
        QSignalSpy started(&checkup, &Checkup::checkStarted);
        QSignalSpy finished(&checkup, &Checkup::checkFinished);
        QSignalSpy done(&checkup, &Checkup::finished);
        // Each finding is reported before the next check starts.
        QList<int> startedBeforeEachFinding;
        connect(&checkup, &Checkup::checkFinished, this,
                [&](const CheckFinding &) { startedBeforeEachFinding.append(int(started.size())); });

        const QList<CheckFinding> findings = awaitTask(checkup.run(), 5s);
        QCOMPARE(findings.size(), 3);
        QCOMPARE(findings[0].status, CheckStatus::fine);
        QCOMPARE(findings[1].status, CheckStatus::worthALook);
        QCOMPARE(findings[2], couldNotCheck(CheckKind::dns, QStringLiteral("Not here.")));
        // One check had started when the first finding arrived, two at the second and three at the
        // third. Checks started together or ahead of time would give larger numbers.
        QCOMPARE(startedBeforeEachFinding, (QList<int>{1, 2, 3}));
        QCOMPARE(finished.size(), 3);
        QCOMPARE(done.size(), 1);
        // The signal carries the summary. The router's finding is the only one worth a look and
        // has no advice, so its sentence stands alone, and the DNS check that could not run is not
        // mentioned.
        QCOMPARE(done[0][0].toString(), QStringLiteral("Router done"));
        // 1 + 3 packets from the two scripted checks and none from the unavailable one, at 100
        // bytes each.
        QCOMPARE(checkup.checksSent(), 4);
        QCOMPARE(checkup.bytesUsed(), 400);
        QVERIFY(!checkup.running());
    }

    // Neither a check that hangs nor one that throws may stop the checkup: each becomes a finding
    // that says so, and the next check still runs.
    void aCheckPastItsLimitOrFailingIsNotChecked()
    {
        Checkup checkup({step(CheckKind::path, CheckStatus::fine, 2, 3000ms, 150ms),
                         CheckStep{CheckKind::ipv6, 5s, throwing}, step(CheckKind::portal, CheckStatus::fine, 0, 0ms)});
        QElapsedTimer clock;
        clock.start();
        const QList<CheckFinding> findings = awaitTask(checkup.run(), 5s);
        // The first check would wait 3 s but has a limit of 150 ms, so staying below 2 s shows
        // that it was given up.
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(findings.size(), 3);
        // The limit of 150 ms is told as 1 s, so a short limit does not read as zero.
        QCOMPARE(findings[0], couldNotCheck(CheckKind::path, QStringLiteral("The check did not finish within 1 s.")));
        // The text of the exception becomes part of the finding.
        QCOMPARE(findings[1], couldNotCheck(CheckKind::ipv6, QStringLiteral("The check failed: socket table full.")));
        QCOMPARE(findings[2].status, CheckStatus::fine);
        // What the abandoned check sent still counts.
        QCOMPARE(checkup.checksSent(), 2);
    }

    // The same cancel is tried in each position, because the number of findings kept before it
    // differs.
    void cancelInTheMiddleOfACheck_data()
    {
        QTest::addColumn<int>("cancelAt");
        QTest::newRow("first check") << 0;
        QTest::newRow("second check") << 1;
        QTest::newRow("last check") << 2;
    }
    void cancelInTheMiddleOfACheck()
    {
        QFETCH(int, cancelAt);
        Checkup checkup({step(CheckKind::link, CheckStatus::fine, 1, 200ms), step(CheckKind::router, CheckStatus::fine, 1, 200ms),
                         step(CheckKind::dns, CheckStatus::fine, 1, 200ms)});
        int startedSoFar = 0;
        // The timer starts together with the chosen check and fires 50 ms into its 200 ms, well
        // away from both ends.
        connect(&checkup, &Checkup::checkStarted, this, [&] {
            if (startedSoFar++ == cancelAt)
                QTimer::singleShot(50, &checkup, &Checkup::cancel);
        });
        QSignalSpy started(&checkup, &Checkup::checkStarted);
        QElapsedTimer clock;
        clock.start();
        const QList<CheckFinding> findings = awaitTask(checkup.run(), 5s);
        // The running check is not waited for, and none starts after it.
        QVERIFY2(clock.elapsed() < 200 * cancelAt + 180, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(int(started.size()), cancelAt + 1);
        // The check that was cut off gets a finding of its own; the ones never started get none.
        QCOMPARE(findings.size(), cancelAt + 1);
        QCOMPARE(findings.last().status, CheckStatus::couldNotCheck);
        QCOMPARE(findings.last().finding, QStringLiteral("The check was cancelled."));
        for (int i = 0; i < cancelAt; ++i)
            QCOMPARE(findings[i].status, CheckStatus::fine);
        QVERIFY(checkup.cancelled());
        QVERIFY(!checkup.running());
    }

    // The rows separate an ordinary delay from a slow resolver: 40 ms for a fresh name is still
    // fine, 450 ms is worth a look. An address for a name that does not exist is a problem even
    // when it comes at once.
    void dnsCheckReadsTheResolver_data()
    {
        QTest::addColumn<bool>("rewrites");
        QTest::addColumn<int>("freshDelayMs");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("startsWith");
        QTest::newRow("honest NXDOMAIN, fresh name 40 ms slower")
            << false << 40 << int(CheckStatus::fine) << QStringLiteral("Your DNS server 127.0.0.1 answers honestly");
        QTest::newRow("an address for a name that does not exist")
            << true << 0 << int(CheckStatus::problem)
            << QStringLiteral("Your DNS server 127.0.0.1 gives an address for names that do not exist");
        QTest::newRow("fresh names slow") << false << 450 << int(CheckStatus::worthALook)
                                          << QStringLiteral("Your DNS server 127.0.0.1 is slow");
    }
    void dnsCheckReadsTheResolver()
    {
        QFETCH(bool, rewrites);
        QFETCH(int, freshDelayMs);
        QFETCH(int, status);
        QFETCH(QString, startsWith);
        // The resolver has to exist before the setup is filled, because its port is known only
        // after binding.
        FakeResolver resolver(QStringLiteral("www.known.test"), rewrites, freshDelayMs);
        DnsCheckSetup setup;
        setup.server = QStringLiteral("127.0.0.1");
        setup.port = resolver.port();
        setup.knownName = QStringLiteral("www.known.test");
        setup.freshDomain = QStringLiteral("fresh.test");
        // A ready-made description of another server; with no candidates to ask, the advice takes
        // it over word for word.
        setup.alternative = QStringLiteral("Quad (10.0.0.9): 5 ms cached, 20 ms uncached");
        auto counter = std::make_shared<CheckCounter>();
        const CheckFinding finding = awaitTask(checkDns(setup, counter), 10s);
        QCOMPARE(int(finding.status), status);
        QVERIFY2(finding.finding.startsWith(startsWith), qPrintable(finding.finding));
        // The check itself costs three packets in each of the rows; the tests with candidates
        // build on this number.
        QCOMPARE(counter->packets(), 3);
        if (rewrites)
            QCOMPARE(finding.advice, QStringLiteral("Use an honest DNS server: Quad (10.0.0.9): 5 ms cached, 20 ms uncached."));
    }

    // Only a reply can be honest: silence proves nothing and counts as not honest. A reply with no
    // error and no address also passes, since it does not invent an address.
    void honestNxdomainAnswer_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::addColumn<int>("rcode");
        QTest::addColumn<int>("answers");
        QTest::addColumn<bool>("honest");
        QTest::newRow("NXDOMAIN") << true << 3 << 0 << true;
        QTest::newRow("an address for a name that does not exist") << true << 0 << 1 << false;
        QTest::newRow("no error and no address") << true << 0 << 0 << true;
        QTest::newRow("no answer at all") << false << 0 << 0 << false;
    }
    void honestNxdomainAnswer()
    {
        QFETCH(bool, answered);
        QFETCH(int, rcode);
        QFETCH(int, answers);
        QFETCH(bool, honest);
        const std::optional<DnsAnswer> answer =
            answered ? std::optional<DnsAnswer>(DnsAnswer{5, rcode, answers}) : std::nullopt;
        QCOMPARE(answersNxdomainHonestly(answer), honest);
    }

    // Candidates are asked in order until one answers honestly or the allowed number is used up.
    // Each one asked adds a packet to the three of the main check: 4 for one, 5 for two. Where
    // none proves honest, the advice names no server.
    void alternativeMustAnswerHonestly_data()
    {
        QTest::addColumn<QList<bool>>("rewrites"); // per candidate, fastest first
        QTest::addColumn<int>("maxCandidates");
        QTest::addColumn<QString>("advice");
        QTest::addColumn<int>("packets");
        QTest::newRow("the fastest is honest") << QList<bool>{false, false} << 2 << QStringLiteral("Switch to A.") << 4;
        QTest::newRow("the fastest rewrites, the next is honest")
            << QList<bool>{true, false} << 2 << QStringLiteral("Switch to B.") << 5;
        QTest::newRow("every candidate rewrites")
            << QList<bool>{true, true} << 2 << QStringLiteral("Switch to another DNS server.") << 5;
        // With one candidate allowed, B is never asked, and the four packets show it.
        QTest::newRow("the honest one is beyond the count asked")
            << QList<bool>{true, false} << 1 << QStringLiteral("Switch to another DNS server.") << 4;
    }
    void alternativeMustAnswerHonestly()
    {
        QFETCH(QList<bool>, rewrites);
        QFETCH(int, maxCandidates);
        QFETCH(QString, advice);
        QFETCH(int, packets);
        // The current resolver answers slowly, so the advice names the alternative.
        FakeResolver current(QStringLiteral("www.known.test"), false, 450);
        // Held by pointer because a resolver cannot be moved once its socket is connected to it.
        // The vector also keeps them all alive until the check is over.
        std::vector<std::unique_ptr<FakeResolver>> alternatives;
        DnsCheckSetup setup;
        setup.server = QStringLiteral("127.0.0.1");
        setup.port = current.port();
        setup.knownName = QStringLiteral("www.known.test");
        setup.freshDomain = QStringLiteral("fresh.test");
        setup.maxCandidates = maxCandidates;
        const QStringList names{QStringLiteral("A"), QStringLiteral("B")};
        for (qsizetype i = 0; i < rewrites.size(); ++i) {
            alternatives.push_back(std::make_unique<FakeResolver>(QStringLiteral("www.known.test"), rewrites[i], 0));
            // The alternatives differ only in port, since they all run on loopback.
            setup.candidates.append(DnsAlternative{QStringLiteral("127.0.0.1"), alternatives.back()->port(), names[i]});
        }
        auto counter = std::make_shared<CheckCounter>();
        const CheckFinding finding = awaitTask(checkDns(setup, counter), 10s);
        QCOMPARE(finding.status, CheckStatus::worthALook);
        QCOMPARE(finding.advice, advice);
        QCOMPARE(counter->packets(), packets);
    }

    // Asks for each name directly, so that the two times can be examined before dnsFinding turns
    // them into a sentence.
    void dnsCheckTimesFreshNamesApart()
    {
        // The known name comes from the cache at once, a fresh one 40 ms later: the
        // two times show it, neither is the other's.
        FakeResolver resolver(QStringLiteral("www.known.test"), false, 40);
        const auto known = awaitTask(askResolver(QStringLiteral("127.0.0.1"), resolver.port(), QStringLiteral("www.known.test"),
                                                 2s, std::make_shared<CheckCounter>()));
        const auto fresh = awaitTask(askResolver(QStringLiteral("127.0.0.1"), resolver.port(), QStringLiteral("x1.fresh.test"),
                                                 2s, std::make_shared<CheckCounter>()));
        QVERIFY(known && fresh);
        QVERIFY2(known->ms < 20, qPrintable(QString::number(known->ms)));
        // The lower bound leaves 1 ms for rounding in the timers. The upper bound only rules out
        // gross delays.
        QVERIFY2(fresh->ms >= 39 && fresh->ms < 200, qPrintable(QString::number(fresh->ms)));
        QCOMPARE(fresh->rcode, 3);
        QCOMPARE(known->answers, 1);
        const CheckFinding finding = dnsFinding(QStringLiteral("127.0.0.1"), known, fresh, {});
        // The text has to go on with a 4, so the fresh name's time must print as 40-something ms.
        // This is tighter than the bound above and also shows that the known name's time was not
        // used twice.
        QVERIFY2(finding.finding.contains(QStringLiteral(" ms for a known name and 4")), qPrintable(finding.finding));
    }

    // The socket is bound but never read, so the query arrives and nothing comes back. An unbound
    // port could be refused at once by the system, which would not test the timeout.
    void silentResolverIsAProblem()
    {
        QUdpSocket deaf;
        QVERIFY(deaf.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0));
        DnsCheckSetup setup;
        setup.server = QStringLiteral("127.0.0.1");
        setup.port = deaf.localPort();
        // Kept short because the check must sit through its silence here.
        setup.timeout = 200ms;
        const CheckFinding finding = awaitTask(checkDns(setup, std::make_shared<CheckCounter>()), 5s);
        QCOMPARE(finding.status, CheckStatus::problem);
        QCOMPARE(finding.finding, QStringLiteral("Your DNS server 127.0.0.1 does not answer."));
    }

    // The sizes are those of the DNS message alone. With 28 bytes of IPv4 and UDP headers, 548
    // makes a packet of 576 and 1472 one of 1500, the two ends of the MTU search on an ordinary
    // link; 1001 guards against rounding to even sizes.
    void paddedQueryHasTheSizeAsked_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("small") << 548;
        QTest::newRow("full Ethernet") << 1472;
        QTest::newRow("odd") << 1001;
    }
    void paddedQueryHasTheSizeAsked()
    {
        QFETCH(int, size);
        const QByteArray query = paddedDnsQuery(0x1234, QStringLiteral("www.example.com"), size);
        QCOMPARE(int(query.size()), size);
        // The last two bytes of the header count the additional records, and the padding travels
        // in one of those.
        QCOMPARE(int(quint8(query[11])), 1); // the OPT record is announced
        // The comparison stops at 10 bytes because the count in the next two differs from the
        // plain query on purpose.
        QVERIFY(query.startsWith(buildDnsQuery(0x1234, QStringLiteral("www.example.com")).left(10)));
    }

    // On 2.4 GHz the channel is (MHz - 2407) / 5, so 2472 gives 13. Channel 14 breaks the pattern:
    // 2484 would come out as 15 and needs a case of its own. On 5 GHz it is (MHz - 5000) / 5, so
    // 5825 gives 165. Channel 1 exists on both 2.4 and 6 GHz, which is why the band is told
    // separately. An unknown frequency of 0 gives channel 0 and no band.
    void channels_data()
    {
        QTest::addColumn<int>("mhz");
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("band");
        QTest::newRow("2.4 GHz channel 1") << 2412 << 1 << "2.4 GHz";
        QTest::newRow("2.4 GHz channel 13") << 2472 << 13 << "2.4 GHz";
        QTest::newRow("channel 14") << 2484 << 14 << "2.4 GHz";
        QTest::newRow("5 GHz channel 36") << 5180 << 36 << "5 GHz";
        QTest::newRow("5 GHz channel 165") << 5825 << 165 << "5 GHz";
        QTest::newRow("6 GHz channel 1") << 5955 << 1 << "6 GHz";
        QTest::newRow("nothing") << 0 << 0 << "";
    }
    void channels()
    {
        QFETCH(int, mhz);
        QFETCH(int, channel);
        QFETCH(QString, band);
        QCOMPARE(wifiChannel(mhz), channel);
        QCOMPARE(wifiBand(mhz), band);
    }

    // For findings that are not fine, the sentence column holds the finding and its advice joined
    // by a space, the way the summary prints them.
    void linkFindings_data()
    {
        QTest::addColumn<NetworkInfo>("info");
        QTest::addColumn<std::optional<WifiNeighbours>>("wifi");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("sentence");
        const AccessPointSeen six = heard(2437, 71);
        QTest::newRow("crowded 2.4 GHz, 5 GHz free")
            << wifiInfo() << std::optional(WifiNeighbours{six, crowdedSix()}) << int(CheckStatus::problem)
            << QStringLiteral("Your Wi-Fi shares channel 6 with 9 strong networks; losses start there. "
                              "Move the router to channel 11 or use 5 GHz.");
        // This adds three strong networks to the one already on 5 GHz. With four there, the advice
        // no longer offers that band, while channel 11 is still empty.
        QList<AccessPointSeen> fiveBusy = crowdedSix();
        fiveBusy << heard(5180, 70) << heard(5200, 70) << heard(5500, 80);
        // Here both ends of the 2.4 GHz band fill up as well, so no channel is left to recommend.
        // The count for channel 6 rises from 9 to 10 because of the network on 2417 MHz: that is
        // channel 2, four channels away, and it overlaps. Those on channels 1, 11 and 12 are five
        // or more away and do not count.
        QList<AccessPointSeen> everywhere = fiveBusy;
        everywhere << heard(2412, 70) << heard(2417, 70) << heard(2412, 90) << heard(2462, 60) << heard(2467, 60)
                   << heard(2462, 90);
        QTest::newRow("crowded, 5 GHz busy too")
            << wifiInfo() << std::optional(WifiNeighbours{six, fiveBusy}) << int(CheckStatus::problem)
            << QStringLiteral("Your Wi-Fi shares channel 6 with 9 strong networks; losses start there. "
                              "Move the router to channel 11.");
        QTest::newRow("crowded everywhere")
            << wifiInfo() << std::optional(WifiNeighbours{six, everywhere}) << int(CheckStatus::problem)
            << QStringLiteral("Your Wi-Fi shares channel 6 with 10 strong networks; losses start there. "
                              "Use a cable where you can.");
        // Three neighbours are worth a look where nine are a problem. The third sits on channel 5
        // and still counts, because neighbouring 2.4 GHz channels overlap.
        QTest::newRow("three neighbours are worth a look")
            << wifiInfo() << std::optional(WifiNeighbours{six, {heard(2437, 60), heard(2437, 60), heard(2432, 90)}})
            << int(CheckStatus::worthALook)
            << QStringLiteral("Your Wi-Fi shares channel 6 with 3 strong networks; losses start there. "
                              "Move the router to channel 11 or use 5 GHz.");
        // The nine networks on channel 6 do not matter to a connection on channel 36, and the one
        // on 5500 MHz is on another channel of the same band.
        QTest::newRow("free 5 GHz channel")
            << wifiInfo() << std::optional(WifiNeighbours{heard(5180, 71), crowdedSix()}) << int(CheckStatus::fine)
            << QStringLiteral("Connected by Wi-Fi on channel 36 (5 GHz), 71% signal; no strong networks share the channel.");
        // The system's figure is 71% in this row as well, so the 30% in the sentence shows that
        // the strength of the connected access point decides.
        QTest::newRow("weak signal") << wifiInfo() << std::optional(WifiNeighbours{heard(5180, 30), {}})
                                     << int(CheckStatus::worthALook)
                                     << QStringLiteral("The Wi-Fi signal is weak (30%). Move closer to the router, or "
                                                       "move it higher and away from walls.");
        NetworkInfo cable;
        cable.type = QStringLiteral("ethernet");
        cable.linkMbps = 1000;
        QTest::newRow("gigabit cable") << cable << std::optional<WifiNeighbours>() << int(CheckStatus::fine)
                                       << QStringLiteral("Connected by cable at 1000 Mbit/s.");
        // The row above holds its own copy of the record, so changing it here affects only the
        // next row.
        cable.linkMbps = 10;
        QTest::newRow("10 Mbit/s cable") << cable << std::optional<WifiNeighbours>() << int(CheckStatus::worthALook)
                                         << QStringLiteral("The cable link runs at only 10 Mbit/s. Try another cable "
                                                           "or another port on the router.");
        QTest::newRow("no connection") << noneInfo() << std::optional<WifiNeighbours>() << int(CheckStatus::problem)
                                       << QStringLiteral("The computer has no network connection. Plug in the cable "
                                                         "or join a Wi-Fi network.");
    }
    void linkFindings()
    {
        QFETCH(NetworkInfo, info);
        QFETCH(std::optional<WifiNeighbours>, wifi);
        QFETCH(int, status);
        QFETCH(QString, sentence);
        const CheckFinding finding = linkFinding(info, wifi);
        QCOMPARE(int(finding.status), status);
        // The summary of a single fine finding is the general sentence that all is well, so it
        // says nothing about the finding's own words; those are compared separately below.
        QCOMPARE(checkupSummary({finding}), status == int(CheckStatus::fine)
                                                ? QStringLiteral("Your connection is fine: every check passed.")
                                                : sentence);
        if (status == int(CheckStatus::fine))
            QCOMPARE(finding.finding, sentence);
    }

    // Windows' BSS list of the same scene reaches the same finding and advice.
    void linkFindingFromTheWlanBssList()
    {
        // Five fixed bytes and a last one of choice make a six-byte hardware address, so each
        // entry is distinct here. The frequency is stored in kHz, hence the factor of 1000.
        const auto entry = [](int last, quint32 mhz, quint32 quality) {
            return WlanBssRecord{"n", QByteArray::fromHex("0200000000") + char(last), -60, quality, mhz * 1000};
        };
        WlanInterfaceRecord connected;
        connected.state = 1;
        connected.bssid = QByteArray::fromHex("020000000001");
        // The list includes the access point in use. It has to be recognised by its address and
        // left out of the neighbours, or the sentence would speak of 10 networks instead of 9.
        connected.bssList.append(entry(1, 2437, 71));
        for (int i = 0; i < 9; ++i)
            connected.bssList.append(entry(10 + i, 2437, quint32(60 + i)));
        // The same strengths and frequencies as in crowdedSix, so that both systems can be held to
        // the same sentence.
        connected.bssList << entry(20, 2412, 55) << entry(21, 2412, 20) << entry(22, 5500, 55);
        WlanRecord record;
        record.interfaces = {connected};
        const std::optional<WifiNeighbours> wifi = readWlanNeighbours(record, std::nullopt);
        QVERIFY(wifi);
        const CheckFinding finding = linkFinding(wifiInfo(), wifi);
        QCOMPARE(int(finding.status), int(CheckStatus::problem));
        QCOMPARE(checkupSummary({finding}),
                 QStringLiteral("Your Wi-Fi shares channel 6 with 9 strong networks; losses start there. "
                                "Move the router to channel 11 or use 5 GHz."));
    }

    // Each ping result holds the number sent and the times of the replies, so loss is what is
    // missing: three replies to four pings are 25%. The typical time is the median: 0.9, 1.0, 1.2
    // and 3.5 give (1.0 + 1.2) / 2 = 1.1 ms.
    void routerFindings_data()
    {
        QTest::addColumn<std::optional<PingResult>>("ping");
        QTest::addColumn<std::optional<bool>>("dns");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("finding");
        QTest::newRow("steady, DNS answers") << std::optional(PingResult{4, {1.2, 0.9, 1.0, 3.5}}) << std::optional(true)
                                             << int(CheckStatus::fine)
                                             << "The router answers: 0% lost, 1.1 ms typical, 3.5 ms at worst. Its DNS server answers.";
        QTest::newRow("one lost") << std::optional(PingResult{4, {2.0, 2.0, 4.0}}) << std::optional<bool>()
                                  << int(CheckStatus::worthALook)
                                  << "The way to the router is uneven: 25% lost, 2.0 ms typical, 4.0 ms at worst.";
        // The median keeps one slow reply out of the typical time (3.0 ms), but the 150 ms still
        // makes the way uneven with nothing lost.
        QTest::newRow("a slow reply") << std::optional(PingResult{3, {2.0, 150.0, 3.0}}) << std::optional<bool>()
                                      << int(CheckStatus::worthALook)
                                      << "The way to the router is uneven: 0% lost, 3.0 ms typical, 150 ms at worst.";
        QTest::newRow("half lost") << std::optional(PingResult{4, {2.0, 3.0}}) << std::optional(true)
                                   << int(CheckStatus::problem)
                                   << "The way to the router loses packets: 50% lost, 2.5 ms typical, 3.0 ms at worst. "
                                      "Its DNS server answers.";
        // A result with no replies means that a router was asked and kept silent, which is a
        // problem. No result at all, in the last row, means that there was no router to ask, and
        // that is only unchecked.
        QTest::newRow("silent router") << std::optional(PingResult{4, {}}) << std::optional<bool>()
                                       << int(CheckStatus::problem) << "The router does not answer.";
        // A good ping does not make up for a silent DNS server: the finding drops to worth a look.
        // When DNS was not asked at all, the sentence leaves it out.
        QTest::newRow("router DNS silent") << std::optional(PingResult{2, {1.0, 1.0}}) << std::optional(false)
                                           << int(CheckStatus::worthALook)
                                           << "The router answers: 0% lost, 1.0 ms typical, 1.0 ms at worst. Its DNS "
                                              "server does not answer.";
        QTest::newRow("no router") << std::optional<PingResult>() << std::optional<bool>()
                                   << int(CheckStatus::couldNotCheck) << "The computer knows no router to ask.";
    }
    void routerFindings()
    {
        QFETCH(std::optional<PingResult>, ping);
        QFETCH(std::optional<bool>, dns);
        QFETCH(int, status);
        QFETCH(QString, finding);
        const CheckFinding result = routerFinding(ping, dns);
        QCOMPARE(int(result.status), status);
        QCOMPARE(result.finding, finding);
    }

    // The program's own request weighs more than the system's opinion. The system can lower an
    // open connection to worth a look, but its approval does not excuse a sign-in page, and its
    // silence costs nothing.
    void portalFindings_data()
    {
        QTest::addColumn<int>("check");
        QTest::addColumn<std::optional<bool>>("os");
        QTest::addColumn<int>("status");
        QTest::newRow("open, system agrees") << int(HttpCheck::ok) << std::optional(true) << int(CheckStatus::fine);
        QTest::newRow("open, system gives no verdict") << int(HttpCheck::ok) << std::optional<bool>() << int(CheckStatus::fine);
        QTest::newRow("open, system disagrees") << int(HttpCheck::ok) << std::optional(false) << int(CheckStatus::worthALook);
        QTest::newRow("sign-in page") << int(HttpCheck::captivePortal) << std::optional(true) << int(CheckStatus::problem);
        QTest::newRow("nothing loads") << int(HttpCheck::failed) << std::optional(false) << int(CheckStatus::problem);
    }
    void portalFindings()
    {
        QFETCH(int, check);
        QFETCH(std::optional<bool>, os);
        QFETCH(int, status);
        QCOMPARE(int(portalFinding(HttpCheck(check), os).status), status);
    }

    // The status depends on whether the system knows of the smaller size. With 1400 on both sides
    // senders can adapt, so it is only worth a look; with 996 getting through and 1500 still
    // announced, large packets vanish without notice.
    void mtuFindings_data()
    {
        QTest::addColumn<int>("largest");
        QTest::addColumn<int>("announced");
        QTest::addColumn<int>("status");
        QTest::newRow("full size passes") << 1500 << 1500 << int(CheckStatus::fine);
        QTest::newRow("smaller path that says so") << 1400 << 1400 << int(CheckStatus::worthALook);
        QTest::newRow("black hole") << 996 << 1500 << int(CheckStatus::problem);
        // This is where the search ends for a resolver that takes 1232 bytes of query, or 1260
        // with headers: 1038, 1153, 1211, 1240 and 1254 are answered, while 1269 and 1261 are not.
        // Read as a path limit it would look like a black hole, so this size is told apart.
        QTest::newRow("the resolver's own query limit, not the path's") << 1254 << 1500 << int(CheckStatus::couldNotCheck);
    }
    void mtuFindings()
    {
        QFETCH(int, largest);
        QFETCH(int, announced);
        QFETCH(int, status);
        const CheckFinding finding = mtuFinding(MtuProbeResult{1500, largest, announced});
        QCOMPARE(int(finding.status), status);
        // The number in the text can be fixed because only one row of the table ends as a problem.
        if (finding.status == CheckStatus::problem)
            QCOMPARE(finding.advice, QStringLiteral("Set this connection's MTU to 996 bytes, or ask your provider to fix the path."));
    }

    // The search, over a scripted path: what it asks, what it finds, what that means.
    void mtuSearch_data()
    {
        // The rules behind the sequences: full size is tried twice before it is given up, then 576
        // must pass, and only then does the halving start between the two. Each size in the
        // halving is asked once.
        QTest::addColumn<int>("linkMtu");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QList<int>>("lost");
        QTest::addColumn<int>("announced");
        QTest::addColumn<QList<int>>("sent");
        QTest::addColumn<int>("largest"); // -1: no result
        QTest::addColumn<int>("status");
        QTest::newRow("clean") << 1500 << 1500 << QList<int>{} << 1500 << QList<int>{1500} << 1500
                               << int(CheckStatus::fine);
        // Attempt 0 is lost and attempt 1 passes at the same size, so the second try is what keeps
        // one lost packet from starting a search.
        QTest::newRow("one full-size packet lost is no black hole")
            << 1500 << 1500 << QList<int>{0} << 1500 << QList<int>{1500, 1500} << 1500 << int(CheckStatus::fine);
        // After 576 passes, the middle of 576 and 1500 is 1038, which fails; then 807, 922 and 980
        // pass, 1009 fails, 994 passes and 1001 fails. The gap of 7 between 994 and 1001 ends the
        // search, and the largest size that passed is reported, not the true limit of 1000.
        QTest::newRow("black hole above 1000")
            << 1500 << 1000 << QList<int>{} << 1500 << QList<int>{1500, 1500, 576, 1038, 807, 922, 980, 1009, 994, 1001}
            << 994 << int(CheckStatus::problem);
        // The search stops at 1398 although 1400 is announced. The finding has to allow for this
        // shortfall, or a path that announces its limit properly would be taken for a black hole.
        QTest::newRow("a smaller path that says so")
            << 1500 << 1400 << QList<int>{} << 1400
            << QList<int>{1500, 1500, 576, 1038, 1269, 1384, 1442, 1413, 1398, 1405} << 1398
            << int(CheckStatus::worthALook);
        // When even 576 gets no answer there is no working size to search from, so the result is
        // empty and not zero.
        QTest::newRow("nothing answered") << 1500 << 0 << QList<int>{} << 0 << QList<int>{1500, 1500, 576} << -1
                                          << int(CheckStatus::couldNotCheck);
        QTest::newRow("a link no bigger than the smallest probe sends nothing")
            << 576 << 576 << QList<int>{} << 0 << QList<int>{} << -1 << int(CheckStatus::couldNotCheck);
        // The total length field of an IPv4 packet has 16 bits, so 65535 is the most that can be
        // asked for.
        QTest::newRow("loopback's 65536 is tried as IPv4's largest packet")
            << 65536 << 65536 << QList<int>{} << 65536 << QList<int>{65535} << 65535 << int(CheckStatus::fine);
    }
    void mtuSearch()
    {
        QFETCH(int, linkMtu);
        QFETCH(int, limit);
        QFETCH(QList<int>, lost);
        QFETCH(int, announced);
        QFETCH(QList<int>, sent);
        QFETCH(int, largest);
        QFETCH(int, status);
        // The search works through a pointer to this object, which therefore has to outlive the
        // awaited task.
        ScriptedMtuSender sender(limit, lost, announced);
        const std::optional<MtuProbeResult> result = awaitTask(searchPathMtu(linkMtu, &sender));
        QCOMPARE(sender.sent, sent);
        // An empty result is written as -1 so that it fits the int column.
        QCOMPARE(result ? result->largest : -1, largest);
        QCOMPARE(int(mtuFinding(result).status), status);
    }

    // The real probe against a resolver on loopback: full size passes, one packet counted.
    // Where the system will not send such packets (wine may not), it could not check.
    void mtuProbeOnLoopback()
    {
        // With no delay, every well-formed query gets a reply of some kind, so the resolver
        // answers whatever name the probe asks for.
        FakeResolver resolver(QStringLiteral("known.test"), false, 0);
        auto counter = std::make_shared<CheckCounter>();
        const std::optional<MtuProbeResult> result =
            awaitTask(probePathMtu(QStringLiteral("127.0.0.1"), resolver.port(), 2000ms, counter), 20s);
        if (!result) {
#ifdef Q_OS_WIN
            qInfo("no path MTU probe here; %lld packets sent", qlonglong(counter->packets()));
            // An empty result is accepted on Windows only, and then it must read as unchecked
            // rather than as a fault of the connection.
            QCOMPARE(mtuFinding(result).status, CheckStatus::couldNotCheck);
            return;
#else
            // QFAIL returns from the function, so the lines below can rely on a result being
            // there.
            QFAIL("the probe did not run on loopback");
#endif
        }
        qInfo("loopback: link %d, largest %d, announced %d", result->linkMtu, result->largest, result->announcedMtu);
        // The link's size has to be reported as the size really tried, since loopback may announce
        // more than one IPv4 packet can hold.
        QCOMPARE(result->largest, result->linkMtu);
        QCOMPARE(mtuFinding(result).status, CheckStatus::fine);
        QCOMPARE(counter->packets(), 1);
        // One packet of full size, counted with its headers, so the bytes equal the link's MTU
        // exactly.
        QCOMPARE(counter->bytes(), qint64(result->linkMtu));
    }

    // The verdict's first sentence says where; its last sentence of advice what to do.
    void pathFindings_data()
    {
        // A verdict can hold several sentences, and the checkup has room for one of each kind. The
        // long inputs below are there to show what gets cut.
        QTest::addColumn<std::optional<PathVerdict>>("verdict");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("finding");
        QTest::addColumn<QString>("advice");
        // The remark about hop 2 goes, and so does the opening of the advice, which only repeats
        // where the losses start. Loss is a problem, while delay in the next row is only worth a
        // look.
        QTest::newRow("loss in the provider's network")
            << std::optional(verdictOf(PathVerdict::Finding::loss,
                                       QStringLiteral("The losses start in your provider's network (hop 3) and carry on "
                                                      "to the end of the path (60% lost at the end). Hop 2 is slow to "
                                                      "answer pings (normal for many routers)."),
                                       QStringLiteral("Your router is fine; the losses start in your provider's network "
                                                      "(hop 3). Save a report for your provider from History.")))
            << int(CheckStatus::problem)
            << QStringLiteral("The losses start in your provider's network (hop 3) and carry on to the end of the "
                              "path (60% lost at the end).")
            << QStringLiteral("Save a report for your provider from History.");
        QTest::newRow("delay at the router")
            << std::optional(verdictOf(PathVerdict::Finding::delay,
                                       QStringLiteral("The delay starts at your router (hop 1) and carries on to the end "
                                                      "of the path (+45 ms from there to the end). The problem is on "
                                                      "your local network."),
                                       QStringLiteral("The delays start at your router (hop 1). Restart the router; if it "
                                                      "keeps happening, connect by cable.")))
            << int(CheckStatus::worthALook)
            << QStringLiteral("The delay starts at your router (hop 1) and carries on to the end of the path (+45 ms "
                              "from there to the end).")
            << QStringLiteral("Restart the router; if it keeps happening, connect by cable.");
        // The dots inside the address must not end the sentence; the cut comes at the full stop
        // after the bracket, and the remark about hop 4 is dropped.
        QTest::newRow("clean path to an address")
            << std::optional(verdictOf(PathVerdict::Finding::clean,
                                       QStringLiteral("No loss or delay that carries on along the path to 1.1.1.1 (9 "
                                                      "hops). Hop 4 is slow to answer pings (normal for many routers).")))
            << int(CheckStatus::fine)
            << QStringLiteral("No loss or delay that carries on along the path to 1.1.1.1 (9 hops).") << QString();
        QTest::newRow("too few answers")
            << std::optional(verdictOf(PathVerdict::Finding::tooFew,
                                       QStringLiteral("Too few answers to say where the trouble starts (3 of the 5 a hop "
                                                      "needs).")))
            << int(CheckStatus::couldNotCheck)
            << QStringLiteral("Too few answers to say where the trouble starts (3 of the 5 a hop needs).") << QString();
        QTest::newRow("nothing answered")
            << std::optional(verdictOf(PathVerdict::Finding::noPath,
                                       QStringLiteral("Nothing along the path to 1.1.1.1 answered the trace.")))
            << int(CheckStatus::couldNotCheck) << QStringLiteral("Nothing along the path to 1.1.1.1 answered the trace.")
            << QString();
        // No verdict at all differs from a verdict that found nothing: here no trace could be
        // made, so the check supplies its own sentence.
        QTest::newRow("a device that cannot trace")
            << std::optional<PathVerdict>() << int(CheckStatus::couldNotCheck)
            << QStringLiteral("This device cannot trace the path.") << QString();
    }
    void pathFindings()
    {
        QFETCH(std::optional<PathVerdict>, verdict);
        QFETCH(int, status);
        QFETCH(QString, finding);
        QFETCH(QString, advice);
        const CheckFinding found = pathFinding(verdict);
        QCOMPARE(found.kind, CheckKind::path);
        QCOMPARE(int(found.status), status);
        QCOMPARE(found.finding, finding);
        QCOMPARE(found.advice, advice);
    }

    // The newest graded test of the last hour stands for the line under load.
    void underLoadFindings_data()
    {
        // Grades A and B are fine, C is worth a look, and D and F are problems.
        QTest::addColumn<QList<SpeedRecord>>("tests");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("finding");
        QTest::addColumn<bool>("advised");
        const QString none = QStringLiteral("No speed test measured the line under load in the last hour.");
        QTest::newRow("no test") << QList<SpeedRecord>{} << int(CheckStatus::couldNotCheck) << none << false;
        QTest::newRow("a good grade")
            << QList{loadTest(12, QStringLiteral("B"), 45)} << int(CheckStatus::fine)
            << QStringLiteral("A speed test 12 min ago measured the line under load: +45 ms on download, grade B "
                              "(idle 12.0 ms).")
            << false;
        // 59 minutes still count and 61, further down, do not, which pins the limit of an hour
        // from both sides.
        QTest::newRow("C is worth a look") << QList{loadTest(59, QStringLiteral("C"))} << int(CheckStatus::worthALook)
                                           << QStringLiteral("A speed test 59 min ago measured the line under load: "
                                                             "+180 ms on download, grade C (idle 12.0 ms).")
                                           << true;
        // An age of zero minutes is told as "just now".
        QTest::newRow("F is a problem, just now")
            << QList{loadTest(0, QStringLiteral("F"), 450)} << int(CheckStatus::problem)
            << QStringLiteral("A speed test just now measured the line under load: +450 ms on download, grade F "
                              "(idle 12.0 ms).")
            << true;
        QTest::newRow("older than an hour") << QList{loadTest(61, QStringLiteral("A"))}
                                            << int(CheckStatus::couldNotCheck) << none << false;
        // The newest test stands first in this list and last in the next one, so the choice has to
        // go by time and not by position.
        QTest::newRow("the newest wins, in any order")
            << QList{loadTest(5, QStringLiteral("D"), 300), loadTest(30, QStringLiteral("A"), 10)}
            << int(CheckStatus::problem)
            << QStringLiteral("A speed test 5 min ago measured the line under load: +300 ms on download, grade D "
                              "(idle 12.0 ms).")
            << true;
        // The test of 2 minutes ago has latency but no grade. It is passed over and does not hide
        // the older one, which can still be judged.
        QTest::newRow("a newer test without a grade leaves the graded one")
            << QList{loadTest(40, QStringLiteral("A"), 10), loadTest(2, std::nullopt)} << int(CheckStatus::fine)
            << QStringLiteral("A speed test 40 min ago measured the line under load: +10 ms on download, grade A "
                              "(idle 12.0 ms).")
            << false;
    }
    void underLoadFindings()
    {
        QFETCH(QList<SpeedRecord>, tests);
        QFETCH(int, status);
        QFETCH(QString, finding);
        QFETCH(bool, advised);
        // The test is chosen first and then judged, both against the same moment, so the age in
        // the sentence agrees with the limit used for choosing.
        const CheckFinding found = underLoadFinding(recentLoadTest(tests, checkedAt), checkedAt);
        QCOMPARE(found.kind, CheckKind::underLoad);
        QCOMPARE(int(found.status), status);
        QCOMPARE(found.finding, finding);
        // The advice is looked at only for the words that name the remedy, and it must be absent
        // when the line is fine or was never measured.
        QCOMPARE(found.advice.contains(QStringLiteral("smart queue management")), advised);
    }

    // A trace already running (the diagnosis's) is waited for and its verdict taken; the
    // check sends nothing of its own and counts nothing twice. One that outlasts the
    // check's time leaves it unchecked.
    void pathCheckWaitsForARunningTrace_data()
    {
        // The check gets 500 ms in both rows, so the gate opens either well within that time or
        // long after it.
        QTest::addColumn<int>("releaseMs");
        QTest::addColumn<int>("status");
        QTest::newRow("ends in time") << 100 << int(CheckStatus::fine);
        QTest::newRow("outlasts the check") << 2000 << int(CheckStatus::couldNotCheck);
    }
    void pathCheckWaitsForARunningTrace()
    {
        QFETCH(int, releaseMs);
        QFETCH(int, status);
        testing_support::FakeBridge bridge;
        AppLog log;
        // Keeps the engine's log lines out of the test output.
        log.setConsoleWriter([](const QByteArray &) {});
        auto gate = std::make_shared<Completion>();
        int traces = 0;
        EngineWiring wiring;
        wiring.targets = {ProbeTarget{QStringLiteral("192.0.2.9"), 443}};
        // Replaces the real trace and counts how often one is begun. The counter is taken by
        // reference, so it must live as long as the engine that holds this function.
        wiring.pathTrace = [gate, &traces](ProbeTarget, std::shared_ptr<bool>) {
            ++traces;
            return gatedTrace(gate);
        };
        // The rest of the wiring stays empty; only what a path trace uses is filled in.
        wiring.time = makeSystemTimeSource();
        NetworkEngine engine(&bridge, &log, Settings{}, wiring);
        // The trace starts with this call and stops at the closed gate, so it is already running
        // when the check asks for one.
        auto running = engine.runPathTrace();
        QVERIFY(engine.pathTracing());
        // The gate opens from the event loop while the check below is waiting; opening it directly
        // here would end the trace too early.
        QTimer::singleShot(releaseMs, &engine, [gate] { gate->complete(); });
        auto counter = std::make_shared<CheckCounter>();
        QElapsedTimer clock;
        clock.start();
        const CheckFinding finding = awaitTask(checkPath(&engine, counter, 500ms), 5s);
        // The check may use its 500 ms but must not stay until the trace ends at 2000 ms.
        QVERIFY(clock.elapsed() < 1500);
        QCOMPARE(int(finding.status), status);
        if (finding.status == CheckStatus::fine)
            QCOMPARE(finding.finding, QStringLiteral("No loss or delay that carries on along the path to 192.0.2.9 (5 hops)."));
        else
            QCOMPARE(finding.finding, QStringLiteral("Another path trace is still running."));
        // The check joined the trace that was there and began no second one.
        QCOMPARE(traces, 1);
        QCOMPARE(counter->packets(), 0);
        // In the second row the trace goes on after the check has given up. It has to end before
        // the engine and the log are destroyed, and its packets are counted only then.
        QTRY_VERIFY_WITH_TIMEOUT(!engine.pathTracing(), 3000);
        // The engine counts the 50 probes of the trace once, in both rows, while the checkup's own
        // counter stays at zero.
        QCOMPARE(engine.checksSent(), 50);
    }
};

// The sockets, timers and coroutines need an event loop but no display, so a core application is
// enough.
QTEST_GUILESS_MAIN(CheckupTest)
#include "checkup_test.moc"
