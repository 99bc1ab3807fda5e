// Where the trouble starts, read from hand-made traces: who each hop belongs
// to, which hop a loss or delay that carries on to the end starts at, which
// hops are only slow to answer, and when there are too few samples to name any.
#include "net/engine/path_verdict.h"

#include <QTest>

// Builds network traces by hand, without sending any packet, and checks what the engine concludes
// from them. The address checks come first, because sorting hops into router, access network,
// provider and beyond rests on which addresses are public. The verdict, advice and label checks
// then feed synthetic five-hop traces to judgePath and compare its finding, hop, part and wording.
// Each data-driven slot is fed by its _data twin, and the declarations here let Qt Test carry
// these custom types in its columns.
Q_DECLARE_METATYPE(PathTrace)
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<PingResult>)

namespace {

// One hop: `replies` of `sent` answered in `ms` each; no address when none
// answered.
TraceHop hop(const QString &address, int sent, int replies, double ms)
{
    // The hop number and target flag are left for the caller to fill in, as only trace() knows the
    // position.
    TraceHop h;
    // A hop with no reply must look unknown, so its address stays empty; the part rows for silent
    // hops depend on this.
    if (replies > 0)
        h.address = address;
    h.sent = sent;
    // Times climb by 0.1 ms per reply, so ten replies at 2.0 ms run from 2.0 to 2.9: a little
    // spread, far smaller than the delays under test. Lost probes show only as the gap between
    // sent and the number of times.
    for (int i = 0; i < replies; ++i)
        h.timesMs.append(ms + 0.1 * i);
    return h;
}

// The chain the lab tests build: home router, the provider's access router, the
// provider's public edge, a router beyond it and the target.
const QStringList chain{"10.80.1.2", "100.64.80.2", "198.51.100.2", "203.0.113.2", "192.0.2.2"};

// `lost[i]` of `sent` probes lost at hop i+1, each answer `ms[i]` (a short list
// repeats its last value).
PathTrace trace(int sent, QList<int> lost, QList<double> ms = {1.0, 2.0, 3.0, 4.0, 5.0})
{
    // Needs a non-empty `ms`, since its last value is read on every pass, and losses no greater
    // than `sent`. An empty `lost` means no loss at all.
    PathTrace t;
    t.target = chain.last();
    t.port = 443;
    // Set even when the losses silence the target too, so the "nothing answered" row has to get
    // its noPath finding from the hops themselves.
    t.reached = true;
    for (int i = 0; i < chain.size(); ++i) {
        // With {0, 0, 5} hops 1 and 2 lose nothing while hops 3, 4 and 5 lose five each, which is
        // a loss that carries on. A trailing 0, as in {0, 6, 0}, confines the loss to the middle
        // hop.
        const int l = lost.value(i, lost.isEmpty() ? 0 : lost.last());
        TraceHop h = hop(chain[i], sent, sent - l, ms.value(i, ms.last()));
        h.hop = i + 1;
        h.target = i + 1 == chain.size();
        t.hops.append(h);
    }
    return t;
}

// Four pings, four answers: the router ping that lets the advice call the router fine.
PingResult goodPing()
{
    return PingResult{4, {1.0, 1.1, 0.9, 1.0}};
}

} // namespace

class PathVerdictTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Ranges are probed near their edges: 172.31 is the last private block of 172.16/12 and 172.32
    // lies just outside, as 100.127 and 100.128 do for 100.64/10.
    void addresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("nonPublic");
        QTest::newRow("private 10/8") << "10.1.2.3" << true;
        QTest::newRow("private 172.16/12") << "172.31.0.1" << true;
        QTest::newRow("public 172.32") << "172.32.0.1" << false;
        QTest::newRow("private 192.168/16") << "192.168.1.1" << true;
        QTest::newRow("shared 100.64/10 low") << "100.64.0.1" << true;
        QTest::newRow("shared 100.64/10 high") << "100.127.255.254" << true;
        QTest::newRow("public 100.128") << "100.128.0.1" << false;
        // This documentation range has to count as public, because the test chain uses such
        // addresses for the provider's edge and the hops after it.
        QTest::newRow("public v4") << "198.51.100.2" << false;
        QTest::newRow("link-local v4") << "169.254.0.5" << true;
        QTest::newRow("unique-local v6") << "fd00::1" << true;
        QTest::newRow("link-local v6") << "fe80::1" << true;
        QTest::newRow("public v6") << "2001:db8::1" << false;
        // Text that does not parse as an address is expected to give false, the same answer as a
        // public address.
        QTest::newRow("not an address") << "router" << false;
    }
    void addresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, nonPublic);
        QCOMPARE(isNonPublicAddress(address), nonPublic);
    }

    void parts()
    {
        // Two access hops (one silent), the provider's edge and its next hop in the
        // same block, then another block: beyond, and a private hop there stays
        // beyond.
        PathTrace t;
        const QList<std::optional<QString>> addresses{
            QStringLiteral("192.168.1.1"), QStringLiteral("100.70.0.1"), std::nullopt,
            QStringLiteral("198.51.1.1"), QStringLiteral("198.51.9.9"), QStringLiteral("203.0.113.1"),
            QStringLiteral("10.9.9.9")};
        for (const auto &a : addresses) {
            // Only the address is filled in, so the parts must be worked out without hop numbers
            // or samples.
            TraceHop h;
            h.address = a;
            t.hops.append(h);
        }
        const QList<PathPart> expected{PathPart::router, PathPart::accessNetwork, PathPart::accessNetwork,
                                       PathPart::provider, PathPart::provider, PathPart::beyond,
                                       PathPart::beyond};
        QCOMPARE(hopParts(t), expected);
    }

    // Values in a row must follow the column order and match the column types exactly, which is
    // why enums are cast to int and signal values are wrapped in std::optional<int>.
    void verdicts_data()
    {
        QTest::addColumn<PathTrace>("path");
        QTest::addColumn<std::optional<int>>("wifi");
        QTest::addColumn<int>("finding");
        QTest::addColumn<int>("hop");  // 0: none named
        // The marker is -1 and not 0, as 0 can be the number of a real part.
        QTest::addColumn<int>("part"); // -1: none
        QTest::addColumn<bool>("likely");
        QTest::addColumn<QList<int>>("slow");
        QTest::addColumn<QList<int>>("silent");
        QTest::addColumn<QString>("says");

        using F = PathVerdict::Finding;
        // An empty signal reading stands for a cable connection.
        const std::optional<int> wired;
        const int none = -1;
        QTest::newRow("clean path") << trace(10, {0}) << wired << int(F::clean) << 0 << none << false << QList<int>{}
                                    << QList<int>{} << "No loss or delay that carries on";
        QTest::newRow("loss from the provider's edge")
            << trace(10, {0, 0, 5}) << wired << int(F::loss) << 3 << int(PathPart::provider) << false << QList<int>{}
            << QList<int>{} << "The losses start in your provider's network (hop 3)";
        QTest::newRow("loss from the access network")
            << trace(10, {0, 4}) << wired << int(F::loss) << 2 << int(PathPart::accessNetwork) << false << QList<int>{}
            << QList<int>{} << "start in your provider's access network (hop 2)";
        QTest::newRow("loss beyond the provider")
            << trace(10, {0, 0, 0, 6}) << wired << int(F::loss) << 4 << int(PathPart::beyond) << false << QList<int>{}
            << QList<int>{} << "in the internet beyond your provider (hop 4)";
        QTest::newRow("loss from the router, wired")
            << trace(10, {5}) << wired << int(F::loss) << 1 << int(PathPart::router) << false << QList<int>{}
            << QList<int>{} << "The problem is on your local network.";
        // The same trace as the wired row above; only the signal of 30 moves the blame from the
        // router to the Wi-Fi. At 80 it goes back to the router.
        QTest::newRow("loss from hop 1 on weak Wi-Fi")
            << trace(10, {5}) << std::optional<int>(30) << int(F::loss) << 1 << int(PathPart::wifi) << false
            << QList<int>{} << QList<int>{} << "start on your Wi-Fi (hop 1)";
        QTest::newRow("loss from hop 1 on good Wi-Fi")
            << trace(10, {5}) << std::optional<int>(80) << int(F::loss) << 1 << int(PathPart::router) << false
            << QList<int>{} << QList<int>{} << "start at your router (hop 1)";
        QTest::newRow("middle hop drops its own answers")
            << trace(10, {0, 6, 0}) << wired << int(F::clean) << 0 << none << false << QList<int>{2} << QList<int>{}
            << "Hop 2 is slow to answer pings (normal for many routers).";
        // Hop 4 answers all ten probes, which shows that traffic gets through hop 3. Its six
        // losses are therefore its own, and the loss that lasts to the target starts at hop 5.
        QTest::newRow("a lossy middle hop is not where a later loss starts")
            << trace(10, {0, 0, 6, 0, 5}) << wired << int(F::loss) << 5 << int(PathPart::beyond) << false
            << QList<int>{3} << QList<int>{} << "(hop 5)";
        QTest::newRow("a silent hop is passed over")
            << trace(10, {0, 0, 10, 4}) << wired << int(F::loss) << 4 << int(PathPart::provider) << false
            << QList<int>{} << QList<int>{3} << "(hop 4)";
        QTest::newRow("a silent hop on a clean path") << trace(10, {0, 10, 0}) << wired << int(F::clean) << 0 << none
                                                      << false << QList<int>{} << QList<int>{2} << "No loss";
        // The single loss repeats at hops 3, 4 and 5, so it does carry on to the end; it is still
        // too small to count.
        QTest::newRow("one loss in ten is no verdict") << trace(10, {0, 0, 1}) << wired << int(F::clean) << 0 << none
                                                       << false << QList<int>{} << QList<int>{} << "No loss";
        // The step from 2 to 45 ms stays in every later hop, so the delay is real. In the next row
        // hop 2 takes 60 ms but hop 3 answers in 3, so only hop 2's own answers are slow.
        QTest::newRow("delay from the provider's edge")
            << trace(10, {0}, {1, 2, 45, 46, 47}) << wired << int(F::delay) << 3 << int(PathPart::provider) << false
            << QList<int>{} << QList<int>{} << "The delay starts in your provider's network (hop 3)";
        QTest::newRow("a slow middle hop is not a delay")
            << trace(10, {0}, {1, 60, 3, 4, 5}) << wired << int(F::clean) << 0 << none << false << QList<int>{2}
            << QList<int>{} << "Hop 2 is slow";
        // No earlier hop exists to compare with, so hop 1 has to be judged on its own 40 ms; the
        // later hops add just 1 ms each.
        QTest::newRow("a slow router delays everything")
            << trace(10, {0}, {40, 41, 42, 43, 44}) << wired << int(F::delay) << 1 << int(PathPart::router) << false
            << QList<int>{} << QList<int>{} << "The delay starts at your router (hop 1)";
        // Half the probes are lost, as in the ten-sample rows, but six samples only support a
        // hedged verdict: `likely` is set and the sentence says so.
        QTest::newRow("six samples: likely")
            << trace(6, {0, 0, 3}) << wired << int(F::loss) << 3 << int(PathPart::provider) << true << QList<int>{}
            << QList<int>{} << "The losses likely start in your provider's network (hop 3)";
        QTest::newRow("three samples: too few to blame") << trace(3, {0, 0, 2}) << wired << int(F::tooFew) << 0 << none
                                                         << false << QList<int>{} << QList<int>{} << "Too few answers";
        // Hop 2 answers none of its three probes, yet it must not be listed as slow or silent:
        // with so few samples no hop is named in any list.
        QTest::newRow("three samples of a slow hop: too few as well")
            << trace(3, {0, 3, 0}) << wired << int(F::tooFew) << 0 << none << false << QList<int>{} << QList<int>{}
            << "Too few answers";
        QTest::newRow("nothing answered") << trace(10, {10}) << wired << int(F::noPath) << 0 << none << false
                                          << QList<int>{} << QList<int>{} << "Nothing along the path";
    }
    void verdicts()
    {
        QFETCH(PathTrace, path);
        QFETCH(std::optional<int>, wifi);
        QFETCH(int, finding);
        QFETCH(int, hop);
        QFETCH(int, part);
        QFETCH(bool, likely);
        QFETCH(QList<int>, slow);
        QFETCH(QList<int>, silent);
        QFETCH(QString, says);

        // The router ping is good in every row, even where the trace loses answers at hop 1, so
        // those router and Wi-Fi verdicts have to come from the trace.
        const PathVerdict verdict = judgePath(path, goodPing(), wifi, WindowStats{});
        QCOMPARE(int(verdict.finding), finding);
        QCOMPARE(verdict.hop.value_or(0), hop);
        QCOMPARE(verdict.part ? int(*verdict.part) : -1, part);
        QCOMPARE(verdict.likely, likely);
        QCOMPARE(verdict.slowHops, slow);
        QCOMPARE(verdict.silentHops, silent);
        // Only a fragment is matched, so a row pins the telling part of the sentence and leaves
        // the rest free to change.
        QVERIFY2(verdict.sentence.contains(says), qPrintable(verdict.sentence));
        // A hop is named only with a finding that carries on to the end.
        QCOMPARE(verdict.advice.isEmpty(), hop == 0);
    }

    // Unlike the sentences above, advice is compared whole, so any change of wording in judgePath
    // has to be repeated here.
    void advice_data()
    {
        QTest::addColumn<PathTrace>("path");
        QTest::addColumn<std::optional<int>>("wifi");
        QTest::addColumn<std::optional<PingResult>>("routerPing");
        QTest::addColumn<QString>("advice");
        QTest::newRow("provider, on good Wi-Fi")
            << trace(10, {0, 0, 5}) << std::optional<int>(80) << std::optional<PingResult>(goodPing())
            << "Your router and Wi-Fi are fine; the losses start in your "
               "provider's network (hop 3). Save a report "
               "for your provider from History.";
        QTest::newRow("provider, wired") << trace(10, {0, 0, 5}) << std::optional<int>()
                                         << std::optional<PingResult>(goodPing())
                                         << "Your router is fine; the losses start in your provider's network "
                                            "(hop 3). Save a report for your "
                                            "provider from History.";
        // Same trace as the row before, but two of four router pings are missing. The opening
        // words that clear the router must then go, and the advice starts straight at the losses.
        QTest::newRow("provider, but the router ping lost some")
            << trace(10, {0, 0, 5}) << std::optional<int>() << std::optional<PingResult>(PingResult{4, {1.0, 1.0}})
            << "The losses start in your provider's network (hop 3). Save a report "
               "for your provider from History.";
        QTest::newRow("router") << trace(10, {5}) << std::optional<int>() << std::optional<PingResult>(goodPing())
                                << "The losses start at your router (hop 1). Restart the router; if it "
                                   "keeps happening, connect by cable "
                                   "to see whether the router or the link to it is at fault.";
        // The advice quotes the signal reading itself, so the 35 passed in has to come back as
        // "35%".
        QTest::newRow("weak Wi-Fi") << trace(10, {5}) << std::optional<int>(35) << std::optional<PingResult>(goodPing())
                                    << "The losses start on your Wi-Fi (signal 35%). Move closer to the "
                                       "router, use the 5 GHz band or a "
                                       "cable.";
    }
    void advice()
    {
        QFETCH(PathTrace, path);
        QFETCH(std::optional<int>, wifi);
        QFETCH(std::optional<PingResult>, routerPing);
        QFETCH(QString, advice);
        QCOMPARE(judgePath(path, routerPing, wifi, WindowStats{}).advice, advice);
    }

    void labels()
    {
        // Hop 2 loses six of ten, hop 3 is silent and hops 4 and 5 answer everything, which gives
        // a slow label, a silent label and plain ones from a single trace.
        const PathTrace t = trace(10, {0, 6, 10, 0});
        const PathVerdict verdict = judgePath(t, goodPing(), std::nullopt, WindowStats{});
        const QList<PathPart> parts = hopParts(t);
        // Hops are counted from 1 here, while the list of parts starts at index 0.
        QCOMPARE(hopLabel(verdict, parts, 1), QStringLiteral("your router"));
        QCOMPARE(hopLabel(verdict, parts, 2),
                 QStringLiteral("your provider's access network, slow to answer "
                                "pings (normal for many routers)"));
        QCOMPARE(hopLabel(verdict, parts, 3),
                 QStringLiteral("your provider's access network, does not answer "
                                "pings (normal for many routers)"));
        // With hop 3 silent, hop 4 is the first public address and takes the provider's place, so
        // hop 5, in another block, is beyond.
        QCOMPARE(hopLabel(verdict, parts, 5), QStringLiteral("the internet beyond your provider"));
    }
};

// Runs the slots with a core application only, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file and must be complete by then.
QTEST_GUILESS_MAIN(PathVerdictTest)
#include "path_verdict_test.moc"
