// The engine's pure rules: interval, state decision, traffic arithmetic, advice texts
// (the number formatting all texts share has its own test in the core).
#include "net/engine/decide_state.h"
#include "net/engine/interval.h"
#include "net/engine/recommendations.h"
#include "net/engine/traffic.h"

#include "core/stats/stats.h"

#include <QTest>

#include <cmath>

using Samples = QList<std::optional<double>>;
using OptReal = std::optional<double>;

// QTest data tables store their cells through Qt's meta-type system, so each project or optional
// type used in addColumn() and QFETCH() is declared here. A new column type of that kind needs its
// own line.
Q_DECLARE_METATYPE(NetState)
Q_DECLARE_METATYPE(Samples)
Q_DECLARE_METATYPE(OptReal)
Q_DECLARE_METATYPE(Settings)
Q_DECLARE_METATYPE(NetworkInfo)
Q_DECLARE_METATYPE(std::optional<PingResult>)
Q_DECLARE_METATYPE(std::optional<DnsResult>)

namespace {

// Builds a window without losses; the order is kept, which matters for jitter because it compares
// neighbouring samples.
Samples answered(std::initializer_list<double> values)
{
    Samples samples;
    for (double v : values)
        samples.append(v);
    return samples;
}

// `lost` absent samples followed by `kept` answers of `ms`.
Samples lossy(int lost, int kept, double ms = 20)
{
    // The answers are all equal, so they add no jitter and loss alone can tip a result: lossy(2,
    // 8) is 2 of 10, or 20 %.
    Samples samples;
    for (int i = 0; i < lost; ++i)
        samples.append(std::nullopt);
    for (int i = 0; i < kept; ++i)
        samples.append(ms);
    return samples;
}

// `manual` has an effect only when `adaptive` is false.
Settings withAdaptive(bool adaptive, int manual = 10)
{
    Settings s;
    s.adaptive = adaptive;
    s.manualIntervalSec = manual;
    return s;
}

// Starts from unknownInfo() so that a row depends only on the connection type and on the fields it
// sets itself.
NetworkInfo infoOf(const QString &type)
{
    NetworkInfo info = unknownInfo();
    info.type = type;
    return info;
}

} // namespace

// Qt Test runs a slot once per row of the slot with the same name plus `_data`, so the two must be
// renamed together. QFETCH looks columns up by name and type, and both have to match addColumn().
class EngineRulesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void interval_data()
    {
        QTest::addColumn<NetState>("state");
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<int>("unstableTicks");
        QTest::addColumn<int>("seconds");

        // Default settings pin the default paces too: changing one of them in Settings breaks
        // these rows even if the rule is unchanged.
        const Settings defaults;
        QTest::newRow("normal") << NetState::normal << defaults << 0 << 5;
        // A stopped engine has no pace of its own and falls through to the normal 5 s.
        QTest::newRow("stopped takes normal") << NetState::stopped << defaults << 0 << 5;
        QTest::newRow("idle") << NetState::idle << defaults << 0 << 20;
        QTest::newRow("busy") << NetState::busy << defaults << 0 << 30;
        QTest::newRow("offline") << NetState::offline << defaults << 0 << 10;
        QTest::newRow("unstable, first wait") << NetState::unstable << defaults << 1 << 3;
        // Ticks 19 and 20 enclose the switch: up to 19 the fast 3 s pace holds, from 20 on the
        // unstable state drops to the normal 5 s, so a long bad spell is not probed at full speed
        // forever.
        QTest::newRow("unstable, 19th wait") << NetState::unstable << defaults << 19 << 3;
        QTest::newRow("unstable, 20th wait") << NetState::unstable << defaults << 20 << 5;
        QTest::newRow("unstable, long spell") << NetState::unstable << defaults << 500 << 5;

        // Both values lie under the adaptive floor of 2 s, so 1 and 0 each come out as 2.
        Settings tiny;
        tiny.idleSec = 1;
        tiny.unstableSec = 0;
        QTest::newRow("adaptive below 2 is raised") << NetState::idle << tiny << 0 << 2;
        QTest::newRow("adaptive 0 is raised") << NetState::unstable << tiny << 0 << 2;
        // Busy would give 30 s in adaptive mode; the manual 10 s wins.
        QTest::newRow("manual ignores state") << NetState::busy << withAdaptive(false) << 0 << 10;
        QTest::newRow("manual unstable") << NetState::unstable << withAdaptive(false, 7) << 3 << 7;
        // The 2 s floor belongs to adaptive mode only, and the real-time test depends on that for
        // its one-second steps.
        QTest::newRow("manual has no lower bound") << NetState::normal << withAdaptive(false, 1) << 0 << 1;
    }
    void interval()
    {
        QFETCH(NetState, state);
        QFETCH(Settings, settings);
        QFETCH(int, unstableTicks);
        QFETCH(int, seconds);
        // The lost-check argument is left at its default here; the next test passes it as true.
        QCOMPARE(intervalFor(state, settings, unstableTicks), std::chrono::seconds(seconds));
    }

    // After a lost check adaptive mode waits the unstable pace in every state but
    // offline (and a long unstable spell keeps its normal pace); manual mode keeps its own.
    void intervalAfterALostCheck_data()
    {
        QTest::addColumn<NetState>("state");
        QTest::addColumn<bool>("adaptive");
        QTest::addColumn<int>("unstableTicks");
        QTest::addColumn<int>("seconds");
        // Idle would wait 20 s and busy 30 s, so without this rule an outage that begins in a slow
        // state would be noticed late.
        QTest::newRow("idle") << NetState::idle << true << 0 << 3;
        QTest::newRow("busy") << NetState::busy << true << 0 << 3;
        QTest::newRow("normal") << NetState::normal << true << 0 << 3;
        QTest::newRow("unstable") << NetState::unstable << true << 4 << 3;
        // Tick 25 is past the limit of 20, so the lost check does not bring the 3 s pace back.
        QTest::newRow("unstable, long spell") << NetState::unstable << true << 25 << 5;
        // Offline already expects lost checks, so one more does not shorten its 10 s.
        QTest::newRow("offline keeps its pause") << NetState::offline << true << 0 << 10;
        QTest::newRow("manual") << NetState::idle << false << 0 << 10;
    }
    void intervalAfterALostCheck()
    {
        QFETCH(NetState, state);
        QFETCH(bool, adaptive);
        QFETCH(int, unstableTicks);
        QFETCH(int, seconds);
        Settings settings;
        settings.adaptive = adaptive;
        settings.manualIntervalSec = 10;
        QCOMPARE(intervalFor(state, settings, unstableTicks, true), std::chrono::seconds(seconds));
    }

    void decide_data()
    {
        // The rows fix an order of precedence: failures, then heavy traffic, then loss, jitter or
        // a latency spike, then low traffic, and normal when nothing matches. Rows named
        // "outranks" satisfy two rules at once, so reordering the tests in decideState() breaks
        // them.
        QTest::addColumn<OptReal>("baseline");
        QTest::addColumn<int>("failures");
        QTest::addColumn<OptReal>("traffic");
        QTest::addColumn<Samples>("samples");
        QTest::addColumn<NetState>("expected");

        // Loss is 0 and neighbours differ by 2 ms at most, so these samples trigger no quality
        // rule and leave the decision to the other inputs.
        const Samples calm = answered({20, 21, 20, 22, 21});
        const Samples allLost = lossy(10, 0);

        // Traffic of 5000 would be busy and the samples are all lost, yet three failures in a row
        // decide.
        QTest::newRow("three failures outrank heavy traffic") << OptReal() << 3 << OptReal(5000) << allLost
                                                              << NetState::offline;
        QTest::newRow("two failures are not offline") << OptReal() << 2 << OptReal() << calm << NetState::normal;
        // Heavy traffic explains lost probes by itself, so a window with 100 % loss still reads as
        // busy.
        QTest::newRow("traffic outranks loss") << OptReal() << 0 << OptReal(900) << allLost << NetState::busy;
        // The comparison is strict: 800 is the limit itself and only more than that is busy.
        QTest::newRow("traffic equal to busy is not busy") << OptReal() << 0 << OptReal(800) << calm
                                                           << NetState::normal;
        QTest::newRow("traffic equal to idle is normal") << OptReal() << 0 << OptReal(30) << calm
                                                         << NetState::normal;
        // Idle is strict as well: 30 in the row above is normal, 29.9 is idle.
        QTest::newRow("traffic just below idle") << OptReal() << 0 << OptReal(29.9) << calm << NetState::idle;
        // An absent rate means unknown, not zero; treating it as 0 would turn each machine without
        // counters idle.
        QTest::newRow("no counters: never idle") << OptReal() << 0 << OptReal() << calm << NetState::normal;
        // Loss is 100 % here, but quality is judged from five samples on, so a few early losses
        // cannot make the state unstable.
        QTest::newRow("four lost samples are too few") << OptReal() << 0 << OptReal() << lossy(4, 0)
                                                       << NetState::normal;
        // Loss counts from the threshold on: 2 of 10 is exactly 20 % and already unstable, while 1
        // of 10 in the next row is not.
        QTest::newRow("loss exactly at threshold") << OptReal() << 0 << OptReal() << lossy(2, 8)
                                                   << NetState::unstable;
        QTest::newRow("loss just below threshold") << OptReal() << 0 << OptReal() << lossy(1, 9)
                                                   << NetState::normal;
        QTest::newRow("loss outranks idle traffic") << OptReal() << 0 << OptReal(1) << lossy(5, 5)
                                                    << NetState::unstable;
        // Neighbours differ by 40 each time, so jitter is exactly 40, which is still allowed.
        // Unlike loss, jitter has to exceed its limit; with 61 in place of 60 it is 41 and the
        // state turns unstable.
        QTest::newRow("jitter exactly at threshold") << OptReal() << 0 << OptReal() << answered({20, 60, 20, 60, 20})
                                                     << NetState::normal;
        QTest::newRow("jitter above threshold") << OptReal() << 0 << OptReal() << answered({20, 61, 20, 61, 20})
                                                << NetState::unstable;
        // A spike needs both conditions: the median above 2.5 times the baseline (71 against 50)
        // and more than 50 ms over it (71 - 20 = 51).
        QTest::newRow("spike: median 71 on baseline 20") << OptReal(20) << 0 << OptReal()
                                                         << answered({71, 71, 71, 71, 71}) << NetState::unstable;
        // 70 is 3.5 times the baseline, but the difference is 50 and not more, so the absolute
        // condition fails alone.
        QTest::newRow("no spike: difference exactly 50") << OptReal(20) << 0 << OptReal()
                                                         << answered({70, 70, 70, 70, 70}) << NetState::normal;
        // The reverse case: 95 - 40 = 55 passes the absolute condition, but 95 is under 2.5 * 40 =
        // 100.
        QTest::newRow("no spike: below 2.5 x baseline") << OptReal(40) << 0 << OptReal()
                                                        << answered({95, 95, 95, 95, 95}) << NetState::normal;
        // A steady 400 ms is not a spike by itself; without a baseline there is nothing to measure
        // the rise against.
        QTest::newRow("no spike without baseline") << OptReal() << 0 << OptReal() << answered({400, 400, 400, 400, 400})
                                                   << NetState::normal;
        // 300 would pass both spike conditions, so only the count of four samples holds it back.
        QTest::newRow("spike needs 5 samples") << OptReal(20) << 0 << OptReal() << answered({300, 300, 300, 300})
                                               << NetState::normal;
        // No samples means no loss to judge, rather than a division by zero or 100 % loss, so the
        // traffic rule still applies.
        QTest::newRow("empty list, idle traffic") << OptReal() << 0 << OptReal(3) << Samples() << NetState::idle;
    }
    void decide()
    {
        QFETCH(OptReal, baseline);
        QFETCH(int, failures);
        QFETCH(OptReal, traffic);
        QFETCH(Samples, samples);
        QFETCH(NetState, expected);
        // Default thresholds are used, so the limits named in the rows are the defaults of
        // Thresholds.
        QCOMPARE(decideState(baseline, failures, Thresholds{}, traffic, samples), expected);
    }

    // A speed test's bytes seen on the wire, headers and the peer's acknowledgements
    // included, are not other programs' traffic; traffic beside it still shows.
    void ownTransferIsNotOtherTraffic_data()
    {
        QTest::addColumn<qint64>("payloadDown");
        QTest::addColumn<qint64>("payloadUp");
        QTest::addColumn<qint64>("otherDown");
        QTest::addColumn<bool>("busy");
        // Taking off the payload alone would not do: 4.5 % headers on 40 MB are 1,800,000 bytes,
        // or 4800 kbit/s over 3 s, far above the busy limit of 800.
        QTest::newRow("download alone") << qint64(40000000) << qint64(0) << qint64(0) << false;
        // The acknowledgements matter too: 2.3 % of 20 MB is 460,000 bytes received, about 1227
        // kbit/s, which would read as busy by itself.
        QTest::newRow("upload alone") << qint64(0) << qint64(20000000) << qint64(0) << false;
        // 3,000,000 bytes in 3 s are 8000 kbit/s. This guards against an allowance so generous
        // that it swallows real traffic along with the overhead.
        QTest::newRow("download beside a large other transfer") << qint64(40000000) << qint64(0) << qint64(3000000) << true;
    }
    void ownTransferIsNotOtherTraffic()
    {
        QFETCH(qint64, payloadDown);
        QFETCH(qint64, payloadUp);
        QFETCH(qint64, otherDown);
        QFETCH(bool, busy);
        // On the wire: 4.5 % headers over the payload, 2.3 % acknowledgements the other way.
        const auto wire = [](qint64 payload) { return qint64(double(payload) * 1.045); };
        const auto acks = [](qint64 payload) { return qint64(double(payload) * 0.023); };
        const CounterPair before{1000000, 2000000};
        // Each direction carries its own payload with headers plus the acknowledgements for the
        // opposite payload.
        const CounterPair after{before.received + wire(payloadDown) + acks(payloadUp) + otherDown,
                                before.sent + wire(payloadUp) + acks(payloadDown)};
        // Own check bytes are 0, so the transfer allowance is the only thing taken off.
        const auto rates = trafficRates(before, after, 3.0, 0, OwnTransfer{payloadDown, payloadUp});
        QVERIFY(rates);
        // No row has other upload traffic, so the sending side must come out at zero, never
        // negative, even where the allowance is larger than the overhead.
        QCOMPARE(rates->upKbps, 0.0);
        const double busyKbps = Thresholds{}.busyKbps;
        // Both directions are added and compared strictly, the way the busy rule treats its limit.
        QCOMPARE(rates->downKbps + rates->upKbps > busyKbps, busy);
    }

    void traffic_data()
    {
        QTest::addColumn<qint64>("receivedDelta");
        QTest::addColumn<qint64>("sentDelta");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<qint64>("ownBytes");
        QTest::addColumn<bool>("sampled");
        QTest::addColumn<double>("down");
        QTest::addColumn<double>("up");

        // Own bytes are split evenly between the directions: 1200 takes 600 off each. Down:
        // (3,000,000 - 600) * 8 / 3 s = 7998.4 kbit/s; up: (600,000 - 600) * 8 / 3 s = 1598.4.
        QTest::newRow("own traffic taken off both ways") << qint64(3000000) << qint64(600000) << 3.0 << qint64(1200)
                                                         << true << 7998.4 << 1598.4;
        // 100 - 600 is negative and is held at 0, while the other direction is still computed:
        // (5000 - 600) * 8 bits in 1 s = 35.2 kbit/s.
        QTest::newRow("own bytes above a delta give 0") << qint64(100) << qint64(5000) << 1.0 << qint64(1200) << true
                                                        << 0.0 << 35.2;
        // A counter that runs backwards has been reset, so its delta means nothing. One bad
        // direction discards the whole sample, although the other delta is fine.
        QTest::newRow("received counter reset") << qint64(-1) << qint64(10) << 3.0 << qint64(0) << false << 0.0
                                                << 0.0;
        QTest::newRow("sent counter reset") << qint64(10) << qint64(-5000) << 3.0 << qint64(0) << false << 0.0 << 0.0;
        // Without elapsed time a rate would divide by zero, and a clock set back would give
        // negative rates; both yield no sample.
        QTest::newRow("no time passed") << qint64(10) << qint64(10) << 0.0 << qint64(0) << false << 0.0 << 0.0;
        QTest::newRow("clock went back") << qint64(10) << qint64(10) << -3.0 << qint64(0) << false << 0.0 << 0.0;
    }
    void traffic()
    {
        QFETCH(qint64, receivedDelta);
        QFETCH(qint64, sentDelta);
        QFETCH(double, seconds);
        QFETCH(qint64, ownBytes);
        QFETCH(bool, sampled);
        QFETCH(double, down);
        QFETCH(double, up);

        const CounterPair before{1000000, 2000000};
        // The deltas sit on large, different starting values, so using an absolute counter or
        // mixing up the two directions would show.
        const CounterPair after{before.received + receivedDelta, before.sent + sentDelta};
        const auto rates = trafficRates(before, after, seconds, ownBytes);
        QCOMPARE(rates.has_value(), sampled);
        // The rates exist only for sampled rows; the zeros in the other rows are placeholders and
        // are not compared.
        if (sampled) {
            QCOMPARE(rates->downKbps, down);
            QCOMPARE(rates->upKbps, up);
        }
    }

    void throughputOfNewestSamples()
    {
        // No samples gives no value instead of 0, which decideState() would take for an idle line.
        QCOMPARE(totalThroughput({}, {}), OptReal());
        QCOMPARE(totalThroughput({7998.4}, {1598.4}), OptReal(9596.8));
        // Each direction is averaged and the averages are added: (100 + 300) / 2 + (10 + 30) / 2 =
        // 220.
        QCOMPARE(totalThroughput({100, 300}, {10, 30}), OptReal(220));
    }

    void recommendations_data()
    {
        // Texts are compared word for word and in order, so any change of wording, rounding or
        // sequence in buildRecommendations() has to be repeated here.
        QTest::addColumn<NetState>("state");
        QTest::addColumn<NetworkInfo>("info");
        QTest::addColumn<Samples>("samples");
        QTest::addColumn<std::optional<PingResult>>("router");
        QTest::addColumn<std::optional<DnsResult>>("dns");
        QTest::addColumn<QStringList>("expected");

        const Samples calm = answered({20, 20, 20, 20, 20});
        const NetworkInfo ethernet = infoOf(QStringLiteral("ethernet"));
        NetworkInfo weakWifi = infoOf(QStringLiteral("wifi"));
        // One point under the limit of 50, together with the OS reporting no internet, so that two
        // texts are due at once.
        weakWifi.signalPct = 49;
        weakWifi.osInternet = false;
        NetworkInfo wifi50 = infoOf(QStringLiteral("wifi"));
        wifi50.signalPct = 50;
        // Empty optionals stand for a router that was not pinged and a DNS comparison with nothing
        // to suggest.
        const std::optional<PingResult> noRouter;
        const std::optional<DnsResult> noDns;

        const QString offlineCellular = QStringLiteral(
            "No connection. Check that mobile data is on, then try reconnecting or restarting your router.");
        // Total loss, a silent router and a DNS suggestion are all present, but offline returns
        // its single text and nothing else. On mobile data the hint names mobile data in place of
        // Wi-Fi or cable.
        QTest::newRow("offline on mobile data: one text only")
            << NetState::offline << infoOf(QStringLiteral("cellular")) << lossy(10, 0)
            << std::optional<PingResult>(PingResult{4, {}}) << std::optional<DnsResult>(DnsResult{"Google", "8.8.8.8", {9, 9, 9, 9, 9}})
            << QStringList{offlineCellular};
        QTest::newRow("offline on cable")
            << NetState::offline << ethernet << Samples() << noRouter << noDns
            << QStringList{QStringLiteral(
                   "No connection. Check that Wi-Fi / cable is on, then try reconnecting or restarting your router.")};
        QTest::newRow("nothing wrong") << NetState::normal << ethernet << calm << noRouter << noDns << QStringList();
        // 3 of 4 is 75 % loss, yet the advice waits for five samples just as the state decision
        // does.
        QTest::newRow("four samples, three lost: no loss text")
            << NetState::normal << ethernet << lossy(3, 1) << noRouter << noDns << QStringList();
        // 2 of 10 is exactly the threshold, which is enough here as in decideState().
        QTest::newRow("loss at threshold over 10 probes")
            << NetState::unstable << ethernet << lossy(2, 8) << noRouter << noDns
            << QStringList{QStringLiteral(
                   "Packet loss is 20% over the last 10 probes. Try reconnecting to the network.")};
        // The signal limit is strict: 50 is accepted, and 49 in the next row is weak.
        QTest::newRow("signal exactly 50: no text") << NetState::normal << wifi50 << calm << noRouter << noDns
                                                    << QStringList();
        QTest::newRow("captive portal and weak signal, in order")
            << NetState::normal << weakWifi << calm << noRouter << noDns
            << QStringList{
                   QStringLiteral("The OS reports no internet on this network. You may need to sign in (captive portal)."),
                   QStringLiteral("Wi-Fi signal is weak (49%). Move closer to the router or use the 5 GHz band.")};
        // The Wi-Fi hint is appended straight after this sentence, so the separating space remains
        // when there is no hint. Trimming the text would break this row.
        QTest::newRow("jitter on ethernet ends with a space")
            << NetState::unstable << ethernet << answered({20, 70, 20, 70, 20}) << noRouter << noDns
            << QStringList{QStringLiteral("Jitter is 50 ms. Calls and games may stutter. ")};
        QTest::newRow("jitter on wifi carries the hint")
            << NetState::unstable << wifi50 << answered({20, 70, 20, 70, 20}) << noRouter << noDns
            << QStringList{QStringLiteral("Jitter is 50 ms. Calls and games may stutter. A wired connection or a less "
                                          "crowded Wi-Fi channel usually helps.")};
        // The router is not slow at exactly 30 ms, and 81 - 30 = 51 ms are added behind it, so the
        // blame goes to the provider or route.
        QTest::newRow("router 30.0 ms, median 81: beyond the router")
            << NetState::normal << ethernet << answered({81, 81, 81}) << std::optional<PingResult>(PingResult{4, {30, 30, 30, 30}})
            << noDns
            << QStringList{QStringLiteral("Local network is fine (router 30 ms) but internet latency is 81 ms: the delay "
                                          "is beyond your router (ISP or route).")};
        // The limit is applied to the unrounded value: 30.4 is over 30 although the text shows 30
        // ms. The slow router then replaces the "beyond your router" text instead of joining it.
        QTest::newRow("router 30.4 ms: the router is slow")
            << NetState::normal << ethernet << answered({81, 81, 81})
            << std::optional<PingResult>(PingResult{4, {30.4, 30.4, 30.4, 30.4}}) << noDns
            << QStringList{QStringLiteral("Your router itself answers slowly (30 ms, 0% loss): the problem is on your "
                                          "local network, not the ISP.")};
        // Three replies to four pings are 25 % loss, enough for this text even though 2 ms is
        // fast.
        QTest::newRow("router losing pings")
            << NetState::normal << ethernet << calm << std::optional<PingResult>(PingResult{4, {2, 2, 2}}) << noDns
            << QStringList{QStringLiteral("Your router itself answers slowly (2 ms, 25% loss): the problem is on your "
                                          "local network, not the ISP.")};
        // Having no replies at all proves nothing about the router, since many ignore pings. It is
        // therefore not reported as 100 % loss, even at a latency of 200 ms.
        QTest::newRow("router without reply: no router text")
            << NetState::normal << ethernet << answered({200, 200, 200}) << std::optional<PingResult>(PingResult{4, {}})
            << noDns << QStringList();
        // The five lookups are unsorted with 13 in the middle, which is also their mean. The
        // bandwidth text comes before the DNS one.
        QTest::newRow("busy and a faster DNS, in order")
            << NetState::busy << ethernet << calm << noRouter
            << std::optional<DnsResult>(DnsResult{"Cloudflare", "1.1.1.1", {12, 14, 13, 15, 11}})
            << QStringList{
                   QStringLiteral("Other apps are using a lot of bandwidth. Latency rises under load; pause large "
                                  "downloads if a call or game feels laggy."),
                   QStringLiteral("Cloudflare DNS answered in 13 ms, faster than your current DNS. Consider switching "
                                  "(DNS only affects lookup time, not download speed).")};
    }
    void recommendations()
    {
        QFETCH(NetState, state);
        QFETCH(NetworkInfo, info);
        QFETCH(Samples, samples);
        QFETCH(std::optional<PingResult>, router);
        QFETCH(std::optional<DnsResult>, dns);
        QFETCH(QStringList, expected);
        // The samples go through the real computeStats(), so a change in how loss, jitter or the
        // median is computed also shows up here.
        QCOMPARE(buildRecommendations(dns, router, info, state, computeStats(samples), Thresholds{}), expected);
    }
};

// The rules need no window system, so the test runs with a plain QCoreApplication and works
// without a display.
QTEST_GUILESS_MAIN(EngineRulesTest)
#include "engine_rules_test.moc"
