// The readers of the Windows program reports: netsh's Wi-Fi report, the adapter's link
// speed text and netstat's byte counters.
#include "fixture.h"

#include "platform/bridge/link_speed.h"
#include "platform/bridge/netsh_wlan.h"
#include "platform/bridge/netstat_e.h"

#include <QtTest>

#include <stdexcept>

// Table-driven Qt tests feed report text to three parsers and compare what comes back with the
// expected values. Each test slot is paired with a slot of the same name ending in _data, which Qt
// Test runs first; the test body then runs once per row and fetches the columns by name. For the
// Wi-Fi and link speed readers a missing value is an empty optional, kept apart from a real zero.
// These declarations let the optional types travel through the test table as column types.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<double>)

namespace {
// Always gives an optional that holds a value, so even an empty string here would differ from
// noText. The source is decoded as UTF-8, which the umlaut and U+FFFD expectations need.
std::optional<QString> text(const char *value)
{
    return QString::fromUtf8(value);
}
// Typed empties are needed because a row's << takes the column type from its argument: a bare
// std::nullopt has its own type and would not match the declared column.
const std::optional<QString> noText;
const std::optional<int> noInt;
const std::optional<double> noReal;
} // namespace

class TestWindowsParsers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Values in a row must follow the column order below, with the same types; several columns
    // share a type, so swapping two of them would go unnoticed until the comparison fails.
    void netshWlan_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<std::optional<QString>>("ssid");
        QTest::addColumn<std::optional<QString>>("radioType");
        QTest::addColumn<std::optional<QString>>("band");
        QTest::addColumn<std::optional<int>>("signalPct");
        QTest::addColumn<std::optional<double>>("rxMbps");

        const auto file = [](const char *name) { return QString::fromUtf8(fixture(name)); };
        QTest::newRow("one interface, CRLF, trailing blanks")
            << file("netsh_wlan_one.txt") << text("Home Net 5G") << text("802.11ax") << text("5 GHz")
            << std::optional<int>(86) << std::optional<double>(1201);
        // Fields are found independently of each other: a report can lack the band and still yield
        // name, radio type, signal and rate.
        QTest::newRow("several interfaces: first matching line wins, first one disconnected")
            << file("netsh_wlan_several.txt") << text("Cafe Guest") << text("802.11n") << noText
            << std::optional<int>(72) << std::optional<double>(144.4);
        QTest::newRow("no band line")
            << file("netsh_wlan_no_band.txt") << text("Office") << text("802.11ac") << noText
            << std::optional<int>(99) << std::optional<double>(433.3);
        // German keeps the labels "SSID" and "Signal"; the others are not recognised.
        QTest::newRow("German report")
            << file("netsh_wlan_german.txt") << text("FRITZ!Box 7590 ÜG") << noText << noText
            << std::optional<int>(86) << noReal;
        QTest::newRow("Japanese report")
            << file("netsh_wlan_japanese.txt") << text("home-net") << noText << noText << noInt
            << noReal;
        // A null string is valid input and leaves all five fields empty.
        QTest::newRow("empty text") << QString() << noText << noText << noText << noInt << noReal;
        QTest::newRow("wlan service not running")
            << QStringLiteral("The Wireless AutoConfig Service (wlansvc) is not running.\r\n")
            << noText << noText << noText << noInt << noReal;
        // "BSSID" ends in "SSID", so a search for the bare label anywhere in the line would
        // wrongly report the hardware address as the network name.
        QTest::newRow("BSSID alone is no SSID")
            << QStringLiteral("    BSSID                  : 3c:a6:2f:aa:bb:cc\r\n") << noText << noText
            << noText << noInt << noReal;
        // An empty value must not swallow the next line (it would read "BSSID : ..." as the name).
        QTest::newRow("empty values do not reach into the next line")
            << QStringLiteral("    SSID                   : \r\n"
                              "    BSSID                  : 3c:a6:2f:aa:bb:cc\r\n"
                              "    Radio type             :\r\n"
                              "    Authentication         : Open\r\n"
                              "    Signal                 : \r\n"
                              "    Profile                : 42\r\n")
            << noText << noText << noText << noInt << noReal;
        // The percent sign may be set off by a blank, and a plain LF ends a line as well as CRLF
        // does: "54 %" still gives 54.
        QTest::newRow("signal with blank before percent, LF line ends")
            << QStringLiteral("    Signal : 54 %\n    Receive rate (Mbps) : 6.5\n") << noText << noText
            << noText << std::optional<int>(54) << std::optional<double>(6.5);
        // Unreadable numbers leave the field empty and raise no exception, unlike a malformed
        // number in parseLinkSpeed.
        QTest::newRow("values that are not numbers")
            << QStringLiteral("    Signal : strong\r\n    Receive rate (Mbps) : fast\r\n") << noText
            << noText << noText << noInt << noReal;
        // The name is the access point owner's choice, as on Linux: what would end a line,
        // drive a terminal or turn the text around is shown as U+FFFD.
        QTest::newRow("controls and overrides in the name")
            << QStringLiteral("    SSID : a\u001B[31mb\rc\u202Egnp.exe\r\n") << text("a\uFFFD[31mb\uFFFDc\uFFFDgnp.exe")
            << noText << noText << noInt << noReal;
        // Out-of-range values are dropped, not clamped: 250% gives no signal rather than 100, and
        // -5 gives no rate rather than 0.
        QTest::newRow("signal and rate out of range")
            << QStringLiteral("    Signal : 250%\r\n    Receive rate (Mbps) : -5\r\n") << noText << noText << noText
            << noInt << noReal;
        // Both limits are inclusive. A rate of 0 comes back as a present value, which is not the
        // same as noReal.
        QTest::newRow("signal and rate at their ends")
            << QStringLiteral("    Signal : 100%\r\n    Receive rate (Mbps) : 0\r\n") << noText << noText << noText
            << std::optional<int>(100) << std::optional<double>(0);
        QTest::newRow("negative signal, absurd rate")
            << QStringLiteral("    Signal : -1%\r\n    Receive rate (Mbps) : 1e300\r\n") << noText << noText << noText
            << noInt << noReal;
        QTest::newRow("labels are case-sensitive")
            << QStringLiteral("    ssid : lower\r\n    RADIO TYPE : 802.11g\r\n") << noText << noText
            << noText << noInt << noReal;
    }

    void netshWlan()
    {
        QFETCH(QString, report);
        QFETCH(std::optional<QString>, ssid);
        QFETCH(std::optional<QString>, radioType);
        QFETCH(std::optional<QString>, band);
        QFETCH(std::optional<int>, signalPct);
        QFETCH(std::optional<double>, rxMbps);

        const WlanInfo info = parseNetshWlan(report);
        QCOMPARE(info.ssid, ssid);
        QCOMPARE(info.radioType, radioType);
        QCOMPARE(info.band, band);
        QCOMPARE(info.signalPct, signalPct);
        // Comparing optionals uses their plain ==, so the rate must be exactly the double the
        // literal gives, without the tolerance QCOMPARE applies to bare doubles.
        QCOMPARE(info.rxMbps, rxMbps);
    }

    void linkSpeed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("mbps");

        // Results are in Mbps with steps of 1000: 2.5 Gbps becomes 2500 and 100 Kbps becomes 0.1.
        QTest::newRow("1 Gbps") << QStringLiteral("1 Gbps") << std::optional<double>(1000);
        QTest::newRow("2.5 Gbps") << QStringLiteral("2.5 Gbps") << std::optional<double>(2500);
        QTest::newRow("866.7 Mbps") << QStringLiteral("866.7 Mbps") << std::optional<double>(866.7);
        QTest::newRow("100 Kbps") << QStringLiteral("100 Kbps") << std::optional<double>(0.1);
        QTest::newRow("no blank before the unit") << QStringLiteral("54Mbps") << std::optional<double>(54);
        // The leftmost speed wins, so this gives 10000 and not 1000.
        QTest::newRow("first match inside other text")
            << QStringLiteral("up to 10 Gbps (now 1 Gbps)") << std::optional<double>(10000);
        // Without a K, M or G prefix the text does not count as a speed, so the result is empty
        // rather than 0.
        QTest::newRow("0 bps has no unit letter") << QStringLiteral("0 bps") << noReal;
        QTest::newRow("lower-case unit") << QStringLiteral("100 mbps") << noReal;
        QTest::newRow("missing value read as null") << QStringLiteral("null") << noReal;
        QTest::newRow("empty") << QString() << noReal;
    }

    void linkSpeed()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, mbps);
        const std::optional<double> result = parseLinkSpeed(text);
        // Must come before the dereference below: QCOMPARE leaves the function on a mismatch, so
        // past this point result holds a value whenever mbps does.
        QCOMPARE(result.has_value(), mbps.has_value());
        // Unit scaling can round, so the comparison allows a small relative error. That kind of
        // tolerance is no use around zero; no row expects 0.
        if (mbps)
            QVERIFY2(qFuzzyCompare(*result, *mbps), qPrintable(QString::number(*result)));
    }

    // These texts have the shape of a speed, with dots and a known unit, but the number part is
    // not a decimal. They sit in their own table because the outcome is an exception, not a value.
    void linkSpeedNotADecimal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("several dots") << QStringLiteral("1.2.3 Gbps");
        QTest::newRow("a lone dot") << QStringLiteral(". Mbps");
    }

    void linkSpeedNotADecimal()
    {
        QFETCH(QString, text);
        // Passes only if std::invalid_argument or a type derived from it is thrown; an empty
        // result or another exception fails the row.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, parseLinkSpeed(text));
    }

    // Where found is false, the two zeros merely fill the columns and are never compared.
    void netstatE_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<bool>("found");
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("sent");

        QTest::newRow("English report, CRLF")
            << QString::fromUtf8(fixture("netstat_e.txt")) << true << qint64(3219445513)
            << qint64(412907761);
        QTest::newRow("French report, trailing blanks")
            << QString::fromUtf8(fixture("netstat_e_french.txt")) << true << qint64(500) << qint64(70);
        QTest::newRow("leading blanks and carriage return")
            << QStringLiteral("   Received   Sent\r\n   Bytes   500   70  \r\n") << true << qint64(500)
            << qint64(70);
        // Both counts are far above 4294967296, the range of 32 bits, so a narrower type in the
        // parser would fail here.
        QTest::newRow("beyond 32 bits")
            << QStringLiteral("Bytes 9000000000000 8000000000000\r\n") << true
            << qint64(9000000000000) << qint64(8000000000000);
        QTest::newRow("empty") << QString() << false << qint64(0) << qint64(0);
        // Two numbers at the end of a line are not enough: a label of more than one word rules the
        // line out, which keeps packet counts from being taken for bytes.
        QTest::newRow("only labels of two words")
            << QStringLiteral("Unicast packets  10  20\r\nNon-unicast packets  1  2\r\n") << false
            << qint64(0) << qint64(0);
        // The first count exceeds the qint64 maximum of 9223372036854775807. The whole pair is
        // then dropped, although 70 alone would be readable.
        QTest::newRow("a count beyond 64 bits")
            << QStringLiteral("Bytes 99999999999999999999 70\r\n") << false << qint64(0) << qint64(0);
        QTest::newRow("error text")
            << QStringLiteral("The system cannot find the file specified.\r\n") << false << qint64(0)
            << qint64(0);
    }

    void netstatE()
    {
        QFETCH(QString, report);
        QFETCH(bool, found);
        QFETCH(qint64, received);
        QFETCH(qint64, sent);
        const std::optional<CounterPair> pair = parseNetstatE(report);
        QCOMPARE(pair.has_value(), found);
        // Guards the dereference: the check above has already established that pair holds a value
        // when found is true.
        if (found) {
            QCOMPARE(pair->received, received);
            QCOMPARE(pair->sent, sent);
        }
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The .moc include below must
// stay, since the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestWindowsParsers)
#include "windows_parsers_test.moc"
