// The pure readers of the Linux bridge, fed with texts the kernel and the tools print.
#include "platform/bridge/linux_iproute.h"
#include "platform/bridge/linux_iw.h"
#include "platform/bridge/linux_nm.h"
#include "platform/bridge/linux_resolv.h"
#include "platform/bridge/linux_sysfs.h"
#include "platform/bridge/proc_net_dev.h"
#include "platform/bridge/proc_route.h"

#include <QTest>
#include <QtEndian>

using OptBool = std::optional<bool>;
using OptString = std::optional<QString>;
using OptCounters = std::optional<CounterPair>;
// QTest moves the cells of a data table through QMetaType, so a type used as a column, such as
// OptCounters or WlanInfo below, has to be declared to it. The macro specialises a Qt template and
// must stay at global scope, outside the namespace below.
Q_DECLARE_METATYPE(OptBool)
Q_DECLARE_METATYPE(OptString)
Q_DECLARE_METATYPE(OptCounters)
Q_DECLARE_METATYPE(WlanInfo)

namespace {
// Column titles as in /proc/net/route. The reader insists on this line: a table without it is
// refused, and the header alone is a valid table with no routes.
const char *const kRouteHeader =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

QString routeLine(const char *iface, const char *dest, const char *gw, const char *flags, int metric,
                  const char *mask)
{
    // The call with four strings fills %1 to %4 in one pass; the later calls each fill the lowest
    // marker left, so metric must come before mask. The fixed zeros are RefCnt and Use, then MTU,
    // Window and IRTT.
    return QStringLiteral("%1\t%2\t%3\t%4\t0\t0\t%5\t%6\t0\t0\t0\n")
        .arg(QLatin1String(iface), QLatin1String(dest), QLatin1String(gw), QLatin1String(flags))
        .arg(metric)
        .arg(QLatin1String(mask));
}

// Eight receive columns come before eight transmit columns, so the bytes received are the first
// number after the interface name and the bytes sent are the ninth.
const char *const kDevHeader =
    "Inter-|   Receive                                                |  Transmit\n"
    " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs drop fifo colls carrier compressed\n";
} // namespace

// Feeds fixed texts to the readers and compares what they return, so no slot needs a live network.
// QTest pairs slots by name: one ending in _data fills a table, and the slot without that ending
// runs once per row and fetches the cells by column name. The slots share no state and can run in
// any order.
class LinuxReadersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The doubled backslashes put a literal backslash, x and two hex digits into the input; the
    // expected column holds the real characters.
    void ssidText_data()
    {
        QTest::addColumn<QString>("escaped");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QStringLiteral("Home") << QStringLiteral("Home");
        QTest::newRow("utf-8 escapes") << QStringLiteral("Caf\\xc3\\xa9") << QStringLiteral("Caf\u00e9");
        // E9 alone is not valid UTF-8, so the bytes are read as Latin-1 instead, which gives the
        // same letter as the row above.
        QTest::newRow("latin-1 byte") << QStringLiteral("Caf\\xe9") << QStringLiteral("Caf\u00e9");
        // An escape needs two hex digits; with one it stays as plain text.
        QTest::newRow("cut escape kept") << QStringLiteral("A\\x4") << QStringLiteral("A\\x4");
        // Three control characters, 0A, 1B and 00, become one U+FFFD each, while the printable [2J
        // stays. The B after 0a is also a hex digit, so an escape must stop after two.
        QTest::newRow("line break and terminal escape shown, not acted on")
            << QStringLiteral("A\\x0aB\\x1b[2J\\x00") << QStringLiteral("A\uFFFDB\uFFFD[2J\uFFFD");
        // E2 80 AE is U+202E, which would reverse how the rest is displayed. The three bytes make
        // one character and so one U+FFFD.
        QTest::newRow("right-to-left override") << QStringLiteral("evil\\xe2\\x80\\xaetxt.exe")
                                                << QStringLiteral("evil\uFFFDtxt.exe");
        // The text is not valid UTF-8, so it falls back to Latin-1. There 85 is a control
        // character and is replaced, while FF is an ordinary letter and is kept.
        QTest::newRow("latin-1 C1 control") << QStringLiteral("A\\x85B\\xff") << QStringLiteral("A\uFFFDB\u00ff");
        // The joiner U+200D is a format character just like U+202E above, so replacing that whole
        // Unicode category would break this row.
        QTest::newRow("emoji joined by ZWJ kept")
            << QStringLiteral("\\xf0\\x9f\\x91\\xa9\\xe2\\x80\\x8d\\xf0\\x9f\\x92\\xbb")
            << QStringLiteral("\U0001F469\u200D\U0001F4BB");
    }
    void ssidText()
    {
        QFETCH(QString, escaped);
        QFETCH(QString, expected);
        QCOMPARE(unescapeSsid(escaped), expected);
    }

    // An empty interfaceName cell means that the reader must return no route at all.
    void kernelRoute_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("interfaceName");
        QTest::addColumn<QString>("gateway");
        QTest::newRow("via gateway") << QByteArray(R"([{"dst":"1.1.1.1","gateway":"10.77.0.2","dev":"vA","prefsrc":"10.77.0.1"}])")
                                     << QStringLiteral("vA") << QStringLiteral("10.77.0.2");
        // A missing gateway does not make the answer invalid, and prefsrc must not be taken for
        // one.
        QTest::newRow("tunnel, no gateway") << QByteArray(R"([{"dst":"1.1.1.1","dev":"tun0","prefsrc":"10.8.0.2"}])")
                                            << QStringLiteral("tun0") << QString();
        // A name starting with a dash could pass for an option on a command line, so the whole
        // answer is refused.
        QTest::newRow("option-like name") << QByteArray(R"([{"dst":"1.1.1.1","dev":"-x"}])") << QString() << QString();
        QTest::newRow("not json") << QByteArray("RTNETLINK answers: Network is unreachable") << QString() << QString();
    }
    void kernelRoute()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, interfaceName);
        QFETCH(QString, gateway);
        const auto route = parseIpRouteGet(json);
        QCOMPARE(route.has_value(), !interfaceName.isEmpty());
        if (route) {
            QCOMPARE(route->interfaceName, interfaceName);
            // A missing gateway is folded into an empty string here, so the empty cell of the
            // tunnel row matches.
            QCOMPARE(route->gateway.value_or(QString()), gateway);
        }
    }

    void networkManagerValues()
    {
        // C0 A8 01 01 is 192.168.1.1. The argument is in network byte order whatever the host's
        // own order, hence the conversion.
        QCOMPARE(nmIpv4Text(qToBigEndian(0xC0A80101U)), QStringLiteral("192.168.1.1"));
        QCOMPARE(nmDeviceKind(2), QStringLiteral("wifi"));
        QCOMPARE(nmDeviceKind(8), QStringLiteral("cellular"));
        // A device code without a kind of its own falls back to "other".
        QCOMPARE(nmDeviceKind(29), QStringLiteral("other"));
        // NetworkManager has two pairs of answers: 1 and 2 are a definite yes and no, 3 and 4 a
        // guessed yes and no. A guessed yes counts as metered; unknown, 0, does not.
        QVERIFY(nmMetered(1) && nmMetered(3));
        QVERIFY(!nmMetered(0) && !nmMetered(2) && !nmMetered(4));
    }

    void routeTable()
    {
        // Three default routes with metrics 600, 100 and 700, plus a subnet route on eth0 that
        // shares the lowest metric, 100, and must not be picked as a default.
        const QString text = QLatin1String(kRouteHeader)
                             + routeLine("wlan0", "00000000", "0101A8C0", "0003", 600, "00000000")
                             + routeLine("eth0", "00000000", "010200C0", "0003", 100, "00000000")
                             + routeLine("eth0", "000200C0", "00000000", "0001", 100, "00FFFFFF")
                             + routeLine("wwan0", "00000000", "00000000", "0001", 700, "00000000");
        const auto routes = parseProcRoute(text);
        QVERIFY(routes);
        // The reader keeps the subnet route too; leaving it out is the job of pickDefaultRoute.
        QCOMPARE(routes->size(), 4);

        // The caller decides by name which interfaces are usable, so the choice of route needs no
        // access to the system.
        const auto all = [](const QString &) { return true; };
        auto best = pickDefaultRoute(*routes, all);
        QVERIFY(best);
        QCOMPARE(best->interfaceName, QStringLiteral("eth0"));
        // 010200C0 read from its last byte pair backwards is C0 00 02 01, that is 192.0.2.1.
        QCOMPARE(ipv4Text(best->gateway), QStringLiteral("192.0.2.1"));
        QVERIFY(best->hasGateway());

        // The best route's interface is down: the next metric wins, not the subnet route.
        best = pickDefaultRoute(*routes, [](const QString &name) { return name != QLatin1String("eth0"); });
        QVERIFY(best);
        QCOMPARE(best->interfaceName, QStringLiteral("wlan0"));
        QCOMPARE(ipv4Text(best->gateway), QStringLiteral("192.168.1.1"));

        // A default route straight onto a device (point-to-point) has no gateway.
        best = pickDefaultRoute(*routes, [](const QString &name) { return name == QLatin1String("wwan0"); });
        QVERIFY(best);
        QVERIFY(!best->hasGateway());

        // With no usable interface the result is empty rather than the best of the refused routes.
        QVERIFY(!pickDefaultRoute(*routes, [](const QString &) { return false; }));
    }

    // One bad row fails the whole table instead of being skipped, so a caller does not choose from
    // a partial list.
    void routeTableRejectsBadText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        // The row itself is well formed; the reader must check the first line, not just drop it.
        QTest::newRow("no header") << routeLine("eth0", "00000000", "010200C0", "0003", 0, "00000000");
        QTest::newRow("short line") << QLatin1String(kRouteHeader) + QStringLiteral("eth0\t00000000\t010200C0\n");
        QTest::newRow("bad hex") << QLatin1String(kRouteHeader) + routeLine("eth0", "0000ZZ00", "010200C0", "0003", 0, "00000000");
        // Spelled out by hand because routeLine takes the metric as an int and cannot produce the
        // x.
        QTest::newRow("bad metric") << QLatin1String(kRouteHeader)
                                           + QStringLiteral("eth0\t00000000\t010200C0\t0003\t0\t0\tx\t00000000\t0\t0\t0\n");
    }
    void routeTableRejectsBadText()
    {
        QFETCH(QString, text);
        QVERIFY(!parseProcRoute(text));
    }

    // A table without routes is a successful, empty result, unlike the empty text above, which is
    // a failure.
    void routeTableWithoutRoutes()
    {
        const auto routes = parseProcRoute(QLatin1String(kRouteHeader));
        QVERIFY(routes);
        QVERIFY(routes->isEmpty());
    }

    void netDev_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<OptCounters>("expected");
        const QString header = QLatin1String(kDevHeader);
        // Received bytes are 500 + 1000 = 1500 and sent bytes 70 + 30 = 100. The 9999 of lo enters
        // neither sum, and lo is missing from the names.
        QTest::newRow("loopback left out")
            << header + QStringLiteral("    lo: 9999 10 0 0 0 0 0 0 9999 10 0 0 0 0 0 0\n"
                                       "  eth0: 500 5 0 0 0 0 0 0 70 1 0 0 0 0 0 0\n"
                                       " wlan0: 1000 5 0 0 0 0 0 0 30 1 0 0 0 0 0 0\n")
            << OptCounters(CounterPair{1500, 100, {QStringLiteral("eth0"), QStringLiteral("wlan0")}});
        // No blank follows the colon, so the name must be split off at the colon and not at white
        // space.
        QTest::newRow("old glued form") << header + QStringLiteral("eth0:123 1 0 0 0 0 0 0 45 1 0 0 0 0 0 0\n")
                                        << OptCounters(CounterPair{123, 45, {QStringLiteral("eth0")}});
        // Zero counters are a valid reading, distinct from the empty optional expected for
        // unreadable text.
        QTest::newRow("only loopback") << header + QStringLiteral("    lo: 9 1 0 0 0 0 0 0 9 1 0 0 0 0 0 0\n")
                                       << OptCounters(CounterPair{0, 0});
        QTest::newRow("empty") << QString() << OptCounters();
        QTest::newRow("no header") << QStringLiteral("eth0: 1 1 0 0 0 0 0 0 1 1 0 0 0 0 0 0\n") << OptCounters();
        QTest::newRow("truncated line") << header + QStringLiteral("eth0: 1 1 0 0\n") << OptCounters();
        QTest::newRow("not a number") << header + QStringLiteral("eth0: x 1 0 0 0 0 0 0 1 1 0 0 0 0 0 0\n")
                                      << OptCounters();
        // 9223372036854775807 is the largest signed 64-bit value, so adding 1 would overflow. The
        // reading fails instead of wrapping.
        QTest::newRow("sum beyond 64 bits")
            << header + QStringLiteral("a: 9223372036854775807 1 0 0 0 0 0 0 1 1 0 0 0 0 0 0\n"
                                       "b: 1 1 0 0 0 0 0 0 1 1 0 0 0 0 0 0\n")
            << OptCounters();
    }
    void netDev()
    {
        QFETCH(QString, text);
        QFETCH(OptCounters, expected);
        QCOMPARE(parseProcNetDev(text), expected);
    }

    void iwLink_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<WlanInfo>("expected");
        // Signal maps to percent as 2 * (dBm + 100): -57 gives 86. The frequency may carry a
        // decimal part, the blank after the SSID is trimmed, and the rate comes from the rx line,
        // not from the 650.0 of tx.
        QTest::newRow("5 GHz VHT")
            << QStringLiteral("Connected to 00:11:22:33:44:55 (on wlan0)\n"
                              "\tSSID: Home Net 5G \n"
                              "\tfreq: 5180.0\n"
                              "\tRX: 123456 bytes (789 packets)\n"
                              "\tsignal: -57 dBm\n"
                              "\trx bitrate: 866.7 MBit/s VHT-MCS 9 80MHz short GI VHT-NSS 2\n"
                              "\ttx bitrate: 650.0 MBit/s VHT-MCS 7 80MHz short GI VHT-NSS 2\n")
            << WlanInfo{QStringLiteral("Home Net 5G"), QStringLiteral("802.11ac"), QStringLiteral("5 GHz"), 86, 866.7};
        // The rx line names no MCS, so the radio type comes from the tx line while the rate stays
        // the 1.0 of rx. -30 dBm would give 140 and is capped at 100.
        QTest::newRow("2.4 GHz legacy rx, HT tx")
            << QStringLiteral("Connected to 00:11:22:33:44:55 (on wlan0)\n"
                              "\tSSID: cafe\n\tfreq: 2437\n\tsignal: -30 dBm\n"
                              "\trx bitrate: 1.0 MBit/s\n\ttx bitrate: 72.2 MBit/s MCS 7 short GI\n")
            << WlanInfo{QStringLiteral("cafe"), QStringLiteral("802.11n"), QStringLiteral("2.4 GHz"), 100, 1.0};
        // -101 dBm would give -2 and is raised to 0, which is still a known signal and not a
        // missing one.
        QTest::newRow("6 GHz HE, weak")
            << QStringLiteral("Connected to aa:bb:cc:dd:ee:ff (on wlp2s0)\n"
                              "\tSSID: six\n\tfreq: 5955\n\tsignal: -101 dBm\n"
                              "\trx bitrate: 1200.9 MBit/s 80MHz HE-MCS 11 HE-NSS 2 HE-GI 0 HE-DCM 0\n")
            << WlanInfo{QStringLiteral("six"), QStringLiteral("802.11ax"), QStringLiteral("6 GHz"), 0, 1200.9};
        // Lines absent from the report leave their fields unset; the SSID is still returned.
        QTest::newRow("no rates") << QStringLiteral("Connected to aa:bb:cc:dd:ee:ff (on wlan0)\n\tSSID: x\n")
                                  << WlanInfo{QStringLiteral("x"), {}, {}, {}, {}};
        QTest::newRow("not connected") << QStringLiteral("Not connected.\n") << WlanInfo{};
        QTest::newRow("empty") << QString() << WlanInfo{};
    }
    void iwLink()
    {
        QFETCH(QString, text);
        QFETCH(WlanInfo, expected);
        const WlanInfo got = parseIwLink(text);
        // Comparing field by field makes a failure name the field that differs.
        QCOMPARE(got.ssid, expected.ssid);
        QCOMPARE(got.radioType, expected.radioType);
        QCOMPARE(got.band, expected.band);
        QCOMPARE(got.signalPct, expected.signalPct);
        QCOMPARE(got.rxMbps, expected.rxMbps);
    }

    // Accepts exactly four decimal octets of 0 to 255 and nothing around them, not even white
    // space.
    void ipv4Literal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << QStringLiteral("1.1.1.1") << true;
        QTest::newRow("edges") << QStringLiteral("0.255.10.199") << true;
        QTest::newRow("octet 256") << QStringLiteral("1.1.1.256") << false;
        QTest::newRow("three parts") << QStringLiteral("1.1.1") << false;
        QTest::newRow("five parts") << QStringLiteral("1.1.1.1.1") << false;
        // Some address parsers read a leading zero as octal, so such text is ambiguous and
        // refused.
        QTest::newRow("leading zero") << QStringLiteral("01.1.1.1") << false;
        QTest::newRow("blank") << QStringLiteral(" 1.1.1.1") << false;
        QTest::newRow("trailing text") << QStringLiteral("1.1.1.1; reboot") << false;
        // A regular expression ending in $ would let this final line break through; a check
        // written that way needs a strict end anchor.
        QTest::newRow("trailing line break") << QStringLiteral("1.1.1.1\n") << false;
        QTest::newRow("option") << QStringLiteral("--interface=x") << false;
        QTest::newRow("ipv6") << QStringLiteral("2606:4700::1111") << false;
        QTest::newRow("host name") << QStringLiteral("dns.test") << false;
        QTest::newRow("empty") << QString() << false;
        // U+0661 is a digit to Unicode-aware checks, so the octets must be tested against ASCII 0
        // to 9.
        QTest::newRow("arabic digits") << QStringLiteral("\u0661.1.1.1") << false;
    }
    void ipv4Literal()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(isIpv4Literal(text), valid);
    }

    void resolvConf()
    {
        const QString text = QStringLiteral("# Generated\n"
                                            "search lan\n"
                                            "nameserver 192.0.2.53\n"
                                            "nameserver\tfe80::1%eth0\n"
                                            "  nameserver 198.51.100.7  # second\n"
                                            "#nameserver 10.0.0.1\n"
                                            "nameserver 300.1.1.1\n"
                                            "options edns0\n");
        // The order of the file is kept.
        QCOMPARE(parseResolvConf(text), (QStringList{QStringLiteral("192.0.2.53"), QStringLiteral("198.51.100.7")}));
        QVERIFY(parseResolvConf(QString()).isEmpty());
    }

    void linkKind_data()
    {
        QTest::addColumn<bool>("wireless");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("uevent");
        QTest::addColumn<QString>("kind");
        QTest::newRow("ethernet") << false << QStringLiteral("1\n") << QStringLiteral("INTERFACE=eth0\nIFINDEX=2\n") << QStringLiteral("ethernet");
        // The wireless flag is looked at before the type number, which is 1 here just as for
        // ethernet.
        QTest::newRow("wireless wins over type 1") << true << QStringLiteral("1") << QStringLiteral("DEVTYPE=wlan") << QStringLiteral("wifi");
        // DEVTYPE=wwan also outranks type 1, whereas a DEVTYPE such as bridge in the next row
        // leaves the decision to the number.
        QTest::newRow("wwan of type 1") << false << QStringLiteral("1") << QStringLiteral("DEVTYPE=wwan\nINTERFACE=wwan0") << QStringLiteral("cellular");
        QTest::newRow("bridge") << false << QStringLiteral("1") << QStringLiteral("DEVTYPE=bridge") << QStringLiteral("ethernet");
        QTest::newRow("tunnel") << false << QStringLiteral("65534") << QString() << QStringLiteral("other");
        // A type that could not be read arrives as empty text and gives "other", not an error.
        QTest::newRow("unreadable") << false << QString() << QString() << QStringLiteral("other");
    }
    void linkKind()
    {
        QFETCH(bool, wireless);
        QFETCH(QString, type);
        QFETCH(QString, uevent);
        QFETCH(QString, kind);
        QCOMPARE(classifyLink(wireless, type, uevent), kind);
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The moc include after it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(LinuxReadersTest)
#include "linux_readers_test.moc"
