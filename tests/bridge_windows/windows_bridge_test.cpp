// The Windows bridge driven through a recording runner (commands, fixtures of the Windows
// programs, exit codes) and through the real process runner against real programs that
// stand in for the Windows ones.
#include "fixture.h"
#include "recording_runner.h"

#include "coro_wait.h"
#include "platform/bridge/windows_bridge.h"
#include "platform/bridge/wlan_api.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace std::chrono_literals;
using testing_support::awaitTask;
using testing_support::awaitVoid;

Q_DECLARE_METATYPE(NetworkInfo)
Q_DECLARE_METATYPE(CommandOutput)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(WlanRecord)
Q_DECLARE_METATYPE(WlanInfo)
Q_DECLARE_METATYPE(std::optional<WifiNeighbours>)

namespace {

// The wrapper that asks for elevation, up to the point where the Base64 text starts. -PassThru
// with -Wait yields a finished process object, so that the wrapper can end with the exit code of
// the elevated script.
const QString outerPrefix = QStringLiteral(
    "try { $p = Start-Process powershell -Verb RunAs -WindowStyle Hidden -Wait -PassThru "
    "-ArgumentList '-NoProfile','-EncodedCommand','");
// Closes the quote that the prefix opened; Base64 has no single quote, so the encoded text cannot
// end that literal early. If Start-Process itself throws, as it does when consent is refused, the
// wrapper exits with 1223.
const QString outerSuffix = QStringLiteral("'; exit $p.ExitCode } catch { exit 1223 }");

// Puts the fields on one line so that a failed QCOMPARE shows which one differs. The flag
// wlanLocationDenied is not part of the text, so a test that depends on it has to compare the
// structs as well.
QString describe(const NetworkInfo &info)
{
    // A missing value becomes a bare dash while text is put in quotes, so an empty string, shown
    // as "", stays distinct from no value at all. The rows with an empty and with a missing ip
    // rely on that difference.
    const auto text = [](const auto &value) -> QString {
        if (!value)
            return QStringLiteral("-");
        // The branch is chosen at compile time for each field type. Numbers and booleans go
        // through QVariant, so 866.7 prints as 866.7 and true as true, without quotes.
        if constexpr (std::is_same_v<std::decay_t<decltype(*value)>, QString>)
            return QLatin1Char('"') + *value + QLatin1Char('"');
        else
            return QVariant::fromValue(*value).toString();
    };
    // The first arg call fills %1 to %9 in one pass, and the second fills the two places left, %10
    // and %11. A new field needs its placeholder and its value added in the same order.
    return QStringLiteral("type=%1 name=%2 details=%3 signal=%4 link=%5 gw=%6 ip=%7 dns=[%8] "
                          "idx=%9 static=%10 internet=%11")
        .arg(info.type, text(info.name), text(info.details), text(info.signalPct),
             text(info.linkMbps), text(info.gateway), text(info.localIp),
             info.dnsServers.join(QLatin1Char(',')), text(info.interfaceIndex))
        .arg(text(info.staticDns), text(info.osInternet));
}

// Text that does not parse gives an empty object, not an error, so a typing mistake in a literal
// shows up later as rows that read like "{}". It also takes the bytes from with() and without(),
// which is how rows chain two changes.
QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Gives JSON on a single line, as the script's ConvertTo-Json -Compress prints it.
// bridgeOnRealPrograms also places this text between single quotes in a shell script, which works
// as long as the values contain no single quote.
QByteArray compact(const QJsonObject &json)
{
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

// Works on its own copy, so the shared base object stays as it is for the following rows. An
// existing key is replaced, and a new one is added.
QByteArray with(QJsonObject json, const char *key, const QJsonValue &value)
{
    json.insert(QLatin1String(key), value);
    return compact(json);
}

// Removes the key from a copy. A key that is not there is ignored silently, so a misspelt name
// would give the unchanged base answer.
QByteArray without(QJsonObject json, const char *key)
{
    json.remove(QLatin1String(key));
    return compact(json);
}

// The script's answer for a wired connection, which has to read as ethernetInfo(). The two belong
// together: a changed value here needs the matching change there, for example "1 Gbps" here and
// 1000 there.
const QJsonObject ethernetJson = object(
    R"({"alias":"Ethernet","desc":"Realtek PCIe GbE Family Controller","media":"802.3",)"
    R"("link":"1 Gbps","gw":"192.168.1.1","ip":"192.168.1.20","dns":["192.168.1.1","9.9.9.9"],)"
    R"("idx":7,"staticDns":true,"conn":"Internet"})");
// The script's answer for a wireless connection, read as wifiAdapterInfo() when nothing refines
// it. Its desc is the adapter description that the WLAN records below use, so the API's interface
// can be matched with the script's adapter.
const QJsonObject wifiJson = object(
    R"({"alias":"Wi-Fi","desc":"Intel(R) Wi-Fi 6 AX201 160MHz","media":"Native 802.11",)"
    R"("link":"866.7 Mbps","gw":"192.168.178.1","ip":"192.168.178.34",)"
    R"("dns":["192.168.178.1"],"idx":12,"staticDns":false,"conn":"Internet"})");

// What ethernetJson must read as. The signal is left without a value, since a wired connection has
// none, and the comparison covers that as well.
NetworkInfo ethernetInfo()
{
    NetworkInfo info;
    info.type = QStringLiteral("ethernet");
    info.name = QStringLiteral("Ethernet");
    info.details = QStringLiteral("Realtek PCIe GbE Family Controller");
    // The link speed is kept in Mbit/s, so the script's "1 Gbps" becomes 1000.
    info.linkMbps = 1000;
    info.gateway = QStringLiteral("192.168.1.1");
    info.localIp = QStringLiteral("192.168.1.20");
    info.dnsServers = QStringList{QStringLiteral("192.168.1.1"), QStringLiteral("9.9.9.9")};
    info.interfaceIndex = 7;
    info.staticDns = true;
    info.osInternet = true;
    return info;
}

// Recorded WLAN API answers. 1 is wlan_interface_state_connected, 4 disconnected; PHY 8
// is VHT (802.11ac), 10 HE (802.11ax).
WlanInterfaceRecord connectedTo(const char *description, const QByteArray &ssid, quint32 quality, quint32 phy,
                                quint32 rxKbps, std::optional<quint32> channel)
{
    // The error codes, the BSSID and the BSS list keep their defaults, so the record stands for
    // calls that succeeded. Tests about failures set those fields afterwards.
    WlanInterfaceRecord entry;
    entry.description = QString::fromUtf8(description);
    entry.state = 1;
    entry.ssid = ssid;
    entry.signalQuality = quality;
    entry.phyType = phy;
    // The API gives this rate in kbit/s while the result is in Mbit/s: 866700 here is expected as
    // 866.7.
    entry.rxRateKbps = rxKbps;
    entry.channel = channel;
    return entry;
}

// A BSS list entry: BSSID 02:00:00:00:00:<last>, frequency in MHz.
WlanBssRecord bss(const QByteArray &ssid, int last, quint32 mhz, quint32 quality, qint32 rssi = -60)
{
    // Five fixed bytes and the last one make the six bytes of a BSSID, so bss("Home", 1, ...) is
    // 02:00:00:00:00:01. The record holds the frequency in kHz, hence the factor: 2437 MHz is
    // stored as 2437000.
    return WlanBssRecord{ssid, QByteArray::fromHex("0200000000") + QByteArray(1, char(last)), rssi, quality,
                         mhz * 1000};
}

// Builds the expected side of a neighbour test. The BSSID is text here, with colons and upper-case
// hex digits, while the record side holds raw bytes.
AccessPointSeen seenAp(const char *ssid, const char *bssid, int mhz, int strength)
{
    return AccessPointSeen{QString::fromUtf8(ssid), QString::fromLatin1(bssid), mhz, strength};
}

// Connected through 02:00:00:00:00:01, hearing `list`.
WlanInterfaceRecord hearing(QList<WlanBssRecord> list)
{
    WlanInterfaceRecord entry = connectedTo("A", "Home", 80, 7, 144000, 6);
    // These are the same six bytes that bss(..., 1, ...) produces. The access point in use is
    // found by this address, so a list without an entry numbered 1 stands for one that was not
    // heard.
    entry.bssid = QByteArray::fromHex("020000000001");
    entry.bssList = std::move(list);
    return entry;
}

// Leaves the open and enumeration errors at their defaults, so the record counts as a successful
// query even with an empty interface list.
WlanRecord wlanRecord(QList<WlanInterfaceRecord> interfaces)
{
    WlanRecord record;
    record.interfaces = std::move(interfaces);
    return record;
}

// The values go into WlanInfo by position, so this order has to follow the order of its fields.
WlanInfo wlanOf(std::optional<QString> ssid, std::optional<QString> radio, std::optional<QString> band,
                std::optional<int> signal, std::optional<double> rx)
{
    return WlanInfo{std::move(ssid), std::move(radio), std::move(band), signal, rx};
}

// Answers every query with one recorded record.
class RecordedWlan : public WlanApi
{
public:
    // The counter belongs to the test and is only pointed to, because the bridge takes ownership
    // of this object. It must be declared before the bridge so that it outlives every query.
    explicit RecordedWlan(WlanRecord record, int *queries)
        : m_record(std::move(record))
        , m_queries(queries)
    {
    }
    // Answers without BSS lists, as the plain query does. A bridge that used this query for the
    // neighbours would find no access point, and the neighbour test would fail.
    WlanRecord query() override
    {
        ++*m_queries;
        WlanRecord plain = m_record;
        // Only the copy is emptied; m_record keeps its lists for a later queryWithNeighbours().
        for (WlanInterfaceRecord &entry : plain.interfaces)
            entry.bssList.clear();
        return plain;
    }
    // Counts on the same counter as query(), so a count of 1 means one query of either kind, not
    // one of each.
    WlanRecord queryWithNeighbours() override
    {
        ++*m_queries;
        return m_record;
    }

private:
    WlanRecord m_record;
    int *m_queries;
};

// The Wi-Fi adapter as the script alone describes it (netsh found nothing).
NetworkInfo wifiAdapterInfo()
{
    // The name is the adapter's alias and the details are its description, since no SSID or radio
    // type is known at this point. The signal stays without a value.
    NetworkInfo info;
    info.type = QStringLiteral("wifi");
    info.name = QStringLiteral("Wi-Fi");
    info.details = QStringLiteral("Intel(R) Wi-Fi 6 AX201 160MHz");
    info.linkMbps = 866.7;
    info.gateway = QStringLiteral("192.168.178.1");
    info.localIp = QStringLiteral("192.168.178.34");
    info.dnsServers = QStringList{QStringLiteral("192.168.178.1")};
    info.interfaceIndex = 12;
    info.staticDns = false;
    info.osInternet = true;
    return info;
}

// Starts from what the script gives and replaces the four fields that a Wi-Fi report can refine.
// Gateway, addresses, DNS servers and index still come from the script, so they are the same in
// every Wi-Fi row.
NetworkInfo wifiInfo(const char *name, std::optional<QString> details, std::optional<int> signal,
                     double link)
{
    NetworkInfo info = wifiAdapterInfo();
    info.name = QString::fromUtf8(name);
    info.details = details;
    info.signalPct = signal;
    info.linkMbps = link;
    return info;
}

// Takes the value by copy, applies one change and returns it, so that a row states just how it
// differs from the base result.
template <typename Change>
NetworkInfo changed(NetworkInfo info, Change change)
{
    change(info);
    return info;
}

// Turns the script carried by an elevation call back into text. It is written apart from the
// bridge's own encoder, so a mistake in the encoder is not undone here by the same mistake. A
// single byte left at the end is ignored.
QString decodeUtf16le(const QByteArray &bytes)
{
    QString text;
    // The low byte comes first: AC 20 gives 0x20AC, the euro sign. The casts to uchar matter
    // because a plain char may be signed, and a byte such as AC would then set all the higher bits
    // when widened.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text.append(QChar(static_cast<char16_t>(static_cast<uchar>(bytes[i])
                                                | (static_cast<uchar>(bytes[i + 1]) << 8))));
    return text;
}

// A report's UTF-8 text as a console program writes it here: in the console's OEM code
// page on Windows, in the locale's encoding (UTF-8) elsewhere.
QByteArray consoleBytes(const QByteArray &utf8)
{
#ifdef Q_OS_WIN
    const std::wstring text = QString::fromUtf8(utf8).toStdWString();
    // The first call has no buffer and returns just the number of bytes needed; the second one
    // fills a buffer of that size. The text length is passed explicitly, so no terminating zero
    // gets into the output.
    const int size = WideCharToMultiByte(GetOEMCP(), 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr);
    QByteArray bytes(size, Qt::Uninitialized);
    WideCharToMultiByte(GetOEMCP(), 0, text.c_str(), int(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
#else
    return utf8;
#endif
}

// Every program by its full path under the folders of a default installation.
WindowsPrograms windowsPrograms()
{
    // The folders are fixed and not taken from the machine, so the expected full paths are the
    // same wherever the tests run. The system folder comes first, then the Windows folder, where
    // explorer.exe is looked for.
    return WindowsPrograms::under(QStringLiteral("C:\\Windows\\System32"), QStringLiteral("C:\\Windows"));
}

// The inner script an elevation call carries, after checking the outer script around it.
QString innerScriptOf(const RecordingRunner::Call &call)
{
    // Problems come back as text in angle brackets, because the QCOMPARE and QVERIFY macros leave
    // a function with a plain return and so do not fit one that returns a value. The caller's
    // comparison then fails and shows the reason.
    if (call.program != windowsPrograms().powershell || call.arguments.size() != 4
        || call.arguments.mid(0, 3)
               != QStringList{QStringLiteral("-NoProfile"), QStringLiteral("-NonInteractive"),
                              QStringLiteral("-Command")})
        return QStringLiteral("<not a PowerShell -Command call>");
    const QString outer = call.arguments.at(3);
    if (!outer.startsWith(outerPrefix) || !outer.endsWith(outerSuffix))
        return QStringLiteral("<outer script changed: %1>").arg(outer);
    // What remains between the two fixed parts is the encoded script. Its length is the whole text
    // less the prefix and the suffix.
    const QString encoded = outer.mid(outerPrefix.size(),
                                      outer.size() - outerPrefix.size() - outerSuffix.size());
    // The anchors \A and \z cover the whole text; $ would also accept a line break at the end. The
    // length check that follows completes the format, as padded Base64 comes in groups of four
    // characters.
    static const QRegularExpression base64(QStringLiteral("\\A[A-Za-z0-9+/]*={0,2}\\z"));
    if (!base64.match(encoded).hasMatch() || encoded.size() % 4 != 0)
        return QStringLiteral("<not standard Base64: %1>").arg(encoded);
    // PowerShell's -EncodedCommand takes Base64 of UTF-16LE text, so the bytes are decoded in that
    // form. Malformed input gives an empty result instead of a partly decoded script.
    return decodeUtf16le(QByteArray::fromBase64(encoded.toLatin1(),
                                                QByteArray::AbortOnBase64DecodingErrors));
}

QString setDnsInner(const QString &index, const QString &servers)
{
    return QStringLiteral("try { Set-DnsClientServerAddress -InterfaceIndex %1 -ServerAddresses "
                          "@(%2) -ErrorAction Stop; ipconfig /flushdns | Out-Null; exit 0 } "
                          "catch { exit 1 }")
        .arg(index, servers);
}

// Creates or replaces a small shell script that the real runner can start. A failed check ends
// just this helper: the test is marked as failed, but the calling slot goes on to its next line.
void writeProgram(const QString &path, const QByteArray &body)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + body + "\n");
    // The file has to be closed before it is started: the text must have reached the disk, and a
    // POSIX system may refuse to execute a file that is still open for writing.
    file.close();
    // The execute right makes it a program. The write right is kept because the same path is
    // written again with another body later in the test.
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                | QFileDevice::ExeOwner));
}

} // namespace

// Qt Test runs the private slots in their order of declaration. Slots that need a bridge build it
// themselves, so recorded calls and canned answers do not carry over from one row to the next.
// Slots ending in _data are not tests; they supply the rows.
class TestWindowsBridge : public QObject
{
    Q_OBJECT

    // The bridge's private parts, reached through its friend.
    static QByteArray utf16le(const QString &text) { return WindowsBridge::utf16le(text); }

    // The bridge owns the runner, and the raw pointer is there to set answers and read the
    // recorded calls. It is valid as long as the bridge in the same fixture lives.
    struct Fixture
    {
        RecordingRunner *runner;
        std::unique_ptr<WindowsBridge> bridge;
    };
    static Fixture makeBridge()
    {
        // The raw pointer has to be taken before the move, which leaves the unique_ptr empty. No
        // WLAN API is passed, so Wi-Fi details come from netsh in tests that use this fixture, and
        // the read limits are the default ones.
        auto runner = std::make_unique<RecordingRunner>();
        RecordingRunner *raw = runner.get();
        return Fixture{raw, std::make_unique<WindowsBridge>(std::move(runner), WindowsReadLimits{}, windowsPrograms())};
    }

private Q_SLOTS:
    // Each row has PowerShell's output, netsh's output and the expected result. Two fallbacks are
    // kept apart: noneInfo() for a script that ran and found no connection, and unknownInfo() for
    // a read that failed.
    void networkInfo_data()
    {
        QTest::addColumn<CommandOutput>("script");
        QTest::addColumn<CommandOutput>("netsh");
        QTest::addColumn<NetworkInfo>("expected");

        const auto ran = [](const QByteArray &out) { return RecordingRunner::ran(out); };
        // Both values are a default CommandOutput, meaning the program cannot be started. The
        // names differ to tell a row that tests this failure from one where netsh should not be
        // asked at all.
        const CommandOutput notStarted;
        const CommandOutput noNetsh;

        QTest::newRow("ethernet") << ran(compact(ethernetJson)) << noNetsh << ethernetInfo();
        QTest::newRow("output with CRLF and blanks around it")
            << ran("\r\n" + compact(ethernetJson) + "  \r\n") << noNetsh << ethernetInfo();
        QTest::newRow("{} : no adapter up with a default route") << ran("{}\r\n") << noNetsh << noneInfo();
        // No output at all reads like "{}", as no connection, and not as a failed read. Only text
        // that is there but is not a single JSON object counts as failed.
        QTest::newRow("empty output") << ran("") << noNetsh << noneInfo();
        QTest::newRow("blank output") << ran(" \r\n\r\n") << noNetsh << noneInfo();
        QTest::newRow("not JSON") << ran("Get-NetRoute : Access is denied.\r\n") << noNetsh << unknownInfo();
        QTest::newRow("a JSON array") << ran("[{\"alias\":\"Ethernet\"}]") << noNetsh << unknownInfo();
        QTest::newRow("two objects") << ran("{}\r\n{}") << noNetsh << unknownInfo();
        QTest::newRow("powershell cannot be started") << notStarted << noNetsh << unknownInfo();
        // The output is complete and would parse, yet it must not be used: reaching the time limit
        // alone makes the read fail.
        QTest::newRow("powershell ended at its time limit")
            << RecordingRunner::timedOut(compact(ethernetJson)) << noNetsh << unknownInfo();

        // Wi-Fi: netsh refines name, details, signal and rate.
        QTest::newRow("wifi with SSID, radio type, band, signal and rate")
            << ran(compact(wifiJson)) << ran(fixture("netsh_wlan_one.txt"))
            << wifiInfo("Home Net 5G", QStringLiteral("802.11ax \u00B7 5 GHz"), 86, 1201);
        QTest::newRow("wifi without band")
            << ran(compact(wifiJson)) << ran(fixture("netsh_wlan_no_band.txt"))
            << wifiInfo("Office", QStringLiteral("802.11ac"), 99, 433.3);
        QTest::newRow("wifi, several interfaces")
            << ran(compact(wifiJson)) << ran(fixture("netsh_wlan_several.txt"))
            << wifiInfo("Cafe Guest", QStringLiteral("802.11n"), 72, 144.4);
        // When netsh gives nothing usable, the result is what the script alone knows, so a Wi-Fi
        // connection is still reported with its adapter's name.
        QTest::newRow("wifi, netsh cannot be started") << ran(compact(wifiJson)) << notStarted
                                                       << wifiAdapterInfo();
        // The report is readable, but it comes from a program that was stopped, so none of it may
        // replace the script's values.
        QTest::newRow("wifi, netsh ended at its limit after a partial report")
            << ran(compact(wifiJson)) << RecordingRunner::timedOut(fixture("netsh_wlan_one.txt"))
            << wifiAdapterInfo();
        // In this report the SSID and the signal are recognised but not the radio type or the
        // rate, so the details and 866.7 are still the script's. The text is converted first
        // because the name contains characters whose bytes depend on the console's encoding.
        QTest::newRow("wifi, German report")
            << ran(compact(wifiJson)) << ran(consoleBytes(fixture("netsh_wlan_german.txt")))
            << wifiInfo("FRITZ!Box 7590 ÜG", QStringLiteral("Intel(R) Wi-Fi 6 AX201 160MHz"), 86, 866.7);
        // Only the SSID is taken from this report. The signal stays without a value, and the
        // details and the rate remain those of the script.
        QTest::newRow("wifi, Japanese report")
            << ran(compact(wifiJson)) << ran(fixture("netsh_wlan_japanese.txt"))
            << wifiInfo("home-net", QStringLiteral("Intel(R) Wi-Fi 6 AX201 160MHz"), std::nullopt,
                        866.7);
        QTest::newRow("wifi, wlan service stopped")
            << ran(compact(wifiJson))
            << ran("The Wireless AutoConfig Service (wlansvc) is not running.\r\n") << wifiAdapterInfo();

        // The medium.
        const auto typed = [](const char *type) {
            // Changes the type and nothing else, so these rows also show that the medium has no
            // effect on the other fields.
            return changed(ethernetInfo(), [type](NetworkInfo &i) { i.type = QString::fromLatin1(type); });
        };
        QTest::newRow("media Wireless WAN") << ran(with(ethernetJson, "media", QStringLiteral("Wireless WAN")))
                                            << noNetsh << typed("cellular");
        QTest::newRow("media Mobile Broadband")
            << ran(with(ethernetJson, "media", QStringLiteral("Mobile Broadband"))) << noNetsh
            << typed("cellular");
        QTest::newRow("media empty") << ran(with(ethernetJson, "media", QString())) << noNetsh << typed("other");
        QTest::newRow("media missing") << ran(without(ethernetJson, "media")) << noNetsh << typed("other");
        QTest::newRow("media BlueTooth") << ran(with(ethernetJson, "media", QStringLiteral("BlueTooth")))
                                         << noNetsh << typed("other");
        // The medium is compared with regard to case: "Wireless WAN" is cellular, while the same
        // words in lower case fall to "other".
        QTest::newRow("media wan in lower case")
            << ran(with(ethernetJson, "media", QStringLiteral("wireless wan"))) << noNetsh << typed("other");

        // The other keys.
        QTest::newRow("gw empty, ip empty")
            << ran(with(object(with(ethernetJson, "gw", QString())), "ip", QString())) << noNetsh
            << changed(ethernetInfo(), [](NetworkInfo &i) {
                   // The two keys treat an empty text differently: an empty gateway counts as no
                   // gateway, while an empty address is kept as an empty text. In the next row
                   // both keys are missing and both fields have no value.
                   i.gateway.reset();
                   i.localIp = QString();
               });
        QTest::newRow("gw and ip missing")
            << ran(without(object(without(ethernetJson, "gw")), "ip")) << noNetsh
            << changed(ethernetInfo(), [](NetworkInfo &i) {
                   i.gateway.reset();
                   i.localIp.reset();
               });
        // A single text is accepted as a list with one entry, because PowerShell can reduce a list
        // of one element to the element itself.
        QTest::newRow("dns a single text") << ran(with(ethernetJson, "dns", QStringLiteral("1.1.1.1")))
                                           << noNetsh << changed(ethernetInfo(), [](NetworkInfo &i) {
                                                  i.dnsServers = QStringList{QStringLiteral("1.1.1.1")};
                                              });
        QTest::newRow("dns missing") << ran(without(ethernetJson, "dns")) << noNetsh
                                     << changed(ethernetInfo(), [](NetworkInfo &i) { i.dnsServers.clear(); });
        QTest::newRow("dns null") << ran(with(ethernetJson, "dns", QJsonValue())) << noNetsh
                                  << changed(ethernetInfo(), [](NetworkInfo &i) { i.dnsServers.clear(); });
        // Only a missing key leaves the internet state unknown. A key that is there with
        // "NoTraffic" or with an empty text means no internet, as this row and the next one show.
        QTest::newRow("conn NoTraffic") << ran(with(ethernetJson, "conn", QStringLiteral("NoTraffic")))
                                        << noNetsh
                                        << changed(ethernetInfo(), [](NetworkInfo &i) { i.osInternet = false; });
        QTest::newRow("conn empty") << ran(with(ethernetJson, "conn", QString())) << noNetsh
                                    << changed(ethernetInfo(), [](NetworkInfo &i) { i.osInternet = false; });
        QTest::newRow("conn missing") << ran(without(ethernetJson, "conn")) << noNetsh
                                      << changed(ethernetInfo(), [](NetworkInfo &i) { i.osInternet.reset(); });
        QTest::newRow("idx and staticDns missing")
            << ran(without(object(without(ethernetJson, "idx")), "staticDns")) << noNetsh
            << changed(ethernetInfo(), [](NetworkInfo &i) {
                   i.interfaceIndex.reset();
                   i.staticDns.reset();
               });
        QTest::newRow("names outside ASCII")
            << ran(with(ethernetJson, "alias", QStringLiteral("Ethernet-Verbindung für Büro")))
            << noNetsh << changed(ethernetInfo(), [](NetworkInfo &i) {
                   i.name = QStringLiteral("Ethernet-Verbindung für Büro");
               });

        // A key of the wrong type means the output is not the script's: the read fails.
        QTest::newRow("alias a number") << ran(with(ethernetJson, "alias", 5)) << noNetsh << unknownInfo();
        QTest::newRow("desc a boolean") << ran(with(ethernetJson, "desc", true)) << noNetsh << unknownInfo();
        QTest::newRow("gw a number") << ran(with(ethernetJson, "gw", 1)) << noNetsh << unknownInfo();
        // A number inside quotes is not converted: the key has to be a JSON number, and otherwise
        // the whole read fails.
        QTest::newRow("idx a text") << ran(with(ethernetJson, "idx", QStringLiteral("7"))) << noNetsh
                                    << unknownInfo();
        // 1.0e12 is a valid JSON number but far above 2147483647, the largest 32-bit integer. It
        // has to fail the read and not be cut to some other index.
        QTest::newRow("idx beyond the integer range") << ran(with(ethernetJson, "idx", 1.0e12))
                                                      << noNetsh << unknownInfo();
        QTest::newRow("staticDns a text") << ran(with(ethernetJson, "staticDns", QStringLiteral("yes")))
                                          << noNetsh << unknownInfo();
        QTest::newRow("link with several dots")
            << ran(with(ethernetJson, "link", QStringLiteral("1.2.3 Gbps"))) << noNetsh << unknownInfo();
        // The netsh report is a good one, so the failure can only come from the script's answer.
        // Since the expected type is not Wi-Fi, the check in networkInfo() also demands that netsh
        // was not started.
        QTest::newRow("wifi alias a number, netsh not asked")
            << ran(with(wifiJson, "alias", 5)) << ran(fixture("netsh_wlan_one.txt")) << unknownInfo();
    }

    void networkInfo()
    {
        QFETCH(CommandOutput, script);
        QFETCH(CommandOutput, netsh);
        QFETCH(NetworkInfo, expected);

        Fixture f = makeBridge();
        // Answers are found by the lower-case program name without folder and ".exe", so
        // "powershell" matches the full path that the bridge uses.
        f.runner->answers.insert(QStringLiteral("powershell"), script);
        f.runner->answers.insert(QStringLiteral("netsh"), netsh);
        const NetworkInfo info = awaitTask(f.bridge->networkInfo());
        // The text comparison comes first because it prints both sides on failure. The struct
        // comparison after it covers what the text leaves out.
        QCOMPARE(describe(info), describe(expected));
        QVERIFY(info == expected);
        // netsh is asked only about a Wi-Fi connection.
        for (const RecordingRunner::Call &call : std::as_const(f.runner->calls)) {
            // This checks one direction: a netsh call is allowed only for a Wi-Fi result. That
            // netsh really is asked for Wi-Fi is shown by networkInfoCommands().
            if (call.name() == QLatin1String("netsh"))
                QCOMPARE(expected.type, QStringLiteral("wifi"));
        }
    }

    void networkInfoCommands()
    {
        // Reads twice to show that nothing is cached and that the command does not change between
        // reads.
        Fixture f = makeBridge();
        f.runner->answers.insert(QStringLiteral("powershell"), RecordingRunner::ran(compact(wifiJson)));
        f.runner->answers.insert(QStringLiteral("netsh"), RecordingRunner::ran(fixture("netsh_wlan_one.txt")));
        awaitTask(f.bridge->networkInfo());
        awaitTask(f.bridge->networkInfo());

        const QString script = windowsNetworkInfoScript();
        const QStringList psArguments{QStringLiteral("-NoProfile"), QStringLiteral("-NonInteractive"),
                                      QStringLiteral("-Command"), script};
        // The count is checked before the loop indexes the list. Two reads make four calls,
        // PowerShell at 0 and 2 and netsh at 1 and 3, which is how the loop finds them.
        QCOMPARE(f.runner->calls.size(), 4);
        for (int read = 0; read < 2; ++read) {
            const RecordingRunner::Call &ps = f.runner->calls.at(read * 2);
            const RecordingRunner::Call &netsh = f.runner->calls.at(read * 2 + 1);
            QCOMPARE(ps.program, QStringLiteral("C:\\Windows\\System32\\WindowsPowerShell\\v1.0\\powershell.exe"));
            QCOMPARE(ps.arguments, psArguments); // the same script on every call
            // The fixture passes default limits, so this and the check for netsh below fix those
            // defaults: 30 seconds for the script and 10 for a console program.
            QCOMPARE(ps.limit, std::optional<std::chrono::milliseconds>(30s));
            QCOMPARE(netsh.program, QStringLiteral("C:\\Windows\\System32\\netsh.exe"));
            QCOMPARE(netsh.arguments, (QStringList{QStringLiteral("wlan"), QStringLiteral("show"),
                                                   QStringLiteral("interfaces")}));
            QCOMPARE(netsh.limit, std::optional<std::chrono::milliseconds>(10s));
        }

        // The script asks the single cmdlets, never the slow all-in-one one, and prints one
        // line of JSON with every key the reader knows; its double quotes are kept.
        QVERIFY(!script.contains(QLatin1String("Get-NetIPConfiguration")));
        // These are plain substring checks that respect case and spacing, so even a reformatted
        // script can fail here. The keys have to stay in step with what the reader expects.
        const char *needed[] = {"$ErrorActionPreference = 'SilentlyContinue'",
                                "Get-NetRoute -DestinationPrefix 0.0.0.0/0",
                                "Get-NetAdapter -InterfaceIndex",
                                "HKLM:\\SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces\\",
                                "Get-NetConnectionProfile -InterfaceIndex",
                                "-AddressFamily IPv4",
                                "Get-DnsClientServerAddress",
                                "Select-Object -First 1",
                                "'{}'",
                                "[pscustomobject]",
                                "alias = \"$($adapter.Name)\"",
                                "dns = @(",
                                "staticDns = [bool]",
                                "ConvertTo-Json -Compress"};
        // The searched text is also the failure message, so the output names the missing piece.
        for (const char *text : needed)
            QVERIFY2(script.contains(QLatin1String(text)), text);
    }

    // When found is false, the two numbers are placeholders and are not compared.
    void trafficCounters_data()
    {
        QTest::addColumn<CommandOutput>("netstat");
        QTest::addColumn<bool>("found");
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("sent");
        // The received count is above 2147483647, so the row also shows that the counters are not
        // held in 32-bit signed integers.
        QTest::newRow("report") << RecordingRunner::ran(fixture("netstat_e.txt")) << true
                                << qint64(3219445513) << qint64(412907761);
        // The report is read by its layout and not by its English labels, and an exit code of 1
        // does not discard it. Only a failed start or a reached limit does.
        QTest::newRow("French report, exit code ignored")
            << RecordingRunner::ran(fixture("netstat_e_french.txt"), 1) << true << qint64(500) << qint64(70);
        QTest::newRow("netstat cannot be started") << CommandOutput{} << false << qint64(0) << qint64(0);
        QTest::newRow("netstat ended at its limit")
            << RecordingRunner::timedOut(fixture("netstat_e.txt")) << false << qint64(0) << qint64(0);
    }

    void trafficCounters()
    {
        QFETCH(CommandOutput, netstat);
        QFETCH(bool, found);
        QFETCH(qint64, received);
        QFETCH(qint64, sent);

        Fixture f = makeBridge();
        f.runner->answers.insert(QStringLiteral("netstat"), netstat);
        const std::optional<CounterPair> pair = awaitTask(f.bridge->trafficCounters());
        QCOMPARE(pair.has_value(), found);
        // The value is looked at only when one is expected; the comparison above has already ended
        // the test if the two disagree.
        if (found)
            QCOMPARE(*pair, (CounterPair{received, sent}));
        QCOMPARE(f.runner->calls.size(), 1);
        QCOMPARE(f.runner->calls[0].program, QStringLiteral("C:\\Windows\\System32\\netstat.exe"));
        QCOMPARE(f.runner->calls[0].arguments, QStringList{QStringLiteral("-e")});
        QCOMPARE(f.runner->calls[0].limit, std::optional<std::chrono::milliseconds>(10s));
    }

    void setDnsCommandText()
    {
        Fixture f = makeBridge();
        f.runner->answers.insert(QStringLiteral("powershell"), RecordingRunner::ran(""));
        const QStringList servers{QStringLiteral("1.1.1.1"), QStringLiteral("1.0.0.1")};
        // An empty optional means that the change was made. A text would be a message about what
        // went wrong.
        QCOMPARE(awaitTask(f.bridge->setDns(12, servers)), std::optional<QString>());

        QCOMPARE(f.runner->calls.size(), 1);
        const RecordingRunner::Call &call = f.runner->calls[0];
        QCOMPARE(call.limit, std::optional<std::chrono::milliseconds>()); // the prompt may stay open
        // Written out in full and not built with setDnsInner(), so a mistake in that helper cannot
        // hide a change in the command.
        const QString inner = QStringLiteral(
            "try { Set-DnsClientServerAddress -InterfaceIndex 12 -ServerAddresses "
            "@('1.1.1.1','1.0.0.1') -ErrorAction Stop; ipconfig /flushdns | Out-Null; exit 0 } "
            "catch { exit 1 }");
        QCOMPARE(innerScriptOf(call), inner);
        // The exact outer text, Base64 included.
        QCOMPARE(call.arguments.at(3),
                 outerPrefix + QString::fromLatin1(utf16le(inner).toBase64()) + outerSuffix);
    }

    // Each row gives the texts passed in and the quoted list that must reach the command. Entries
    // are judged one at a time: an invalid one is dropped whole, never trimmed or repaired, and
    // the valid ones keep their order.
    void setDnsAddresses_data()
    {
        QTest::addColumn<QStringList>("servers");
        QTest::addColumn<QString>("sent"); // empty: nothing valid, nothing started

        const auto list = [](std::initializer_list<const char *> items) {
            QStringList result;
            for (const char *item : items)
                result.append(QString::fromUtf8(item));
            return result;
        };
        QTest::newRow("one valid, one host name") << list({"dns.google", "8.8.8.8"}) << "'8.8.8.8'";
        QTest::newRow("order kept, invalid dropped")
            << list({"9.9.9.9", "x", "149.112.112.112"}) << "'9.9.9.9','149.112.112.112'";
        QTest::newRow("the edges of the range") << list({"0.0.0.0", "255.255.255.255"})
                                                << "'0.0.0.0','255.255.255.255'";
        QTest::newRow("empty list") << QStringList() << QString();
        QTest::newRow("empty text") << list({""}) << QString();
        QTest::newRow("host name") << list({"one.one.one.one"}) << QString();
        QTest::newRow("trailing text") << list({"1.1.1.1x", "1.1.1.1 x"}) << QString();
        // Blanks are not trimmed away, so an otherwise good address with a space or a tab next to
        // it is refused.
        QTest::newRow("blanks around") << list({" 1.1.1.1", "1.1.1.1 ", "1.1.1.1\t"}) << QString();
        // A line break at the end must be refused as well; a pattern that ends in $ would let the
        // first of these through.
        QTest::newRow("line breaks") << list({"1.1.1.1\n", "1.1.1.1\r\n8.8.8.8"}) << QString();
        QTest::newRow("octet above 255") << list({"256.1.1.1", "1.1.1.300"}) << QString();
        // Some parsers read a leading zero as octal, which would turn 010 into 8. Refusing such
        // texts leaves just one meaning for each accepted address.
        QTest::newRow("leading zeros") << list({"01.1.1.1", "1.1.1.010"}) << QString();
        QTest::newRow("too few or too many parts") << list({"1.1.1", "1.1.1.1.1", "1..1.1"}) << QString();
        QTest::newRow("signs and hex") << list({"+1.1.1.1", "-1.1.1.1", "0x1.1.1.1"}) << QString();
        // These are a full-width 1 (U+FF11) and an Arabic-Indic 1 (U+0661), written as UTF-8
        // bytes. Unicode counts both as digits, so a general digit test would accept them.
        QTest::newRow("digits that are not ASCII")
            << list({"\xEF\xBC\x91.1.1.1", "\xD9\xA1.1.1.1"}) << QString();
        QTest::newRow("zone and port") << list({"1.1.1.1%12", "1.1.1.1:53"}) << QString();
        QTest::newRow("two in one text") << list({"1.1.1.1,8.8.8.8", "1.1.1.1','8.8.8.8"}) << QString();
        // IPv6 addresses reach the command as they were typed, including the form that ends in a
        // dotted IPv4 address.
        QTest::newRow("IPv6 literals") << list({"2606:4700:4700::1111", "::1", "::ffff:1.2.3.4"})
                                       << "'2606:4700:4700::1111','::1','::ffff:1.2.3.4'";
        // In turn: a zone index, nine groups where eight are allowed, a letter that is not a hex
        // digit, too many colons, and brackets as used in URLs.
        QTest::newRow("malformed IPv6") << list({"fe80::1%12", "1:2:3:4:5:6:7:8:9", "2001:db8::g", ":::", "[::1]"})
                                        << QString();
        // A single quote would close the PowerShell literal, and the rest would run as commands
        // with administrator rights. The entry is therefore dropped, and with nothing left no
        // program is started.
        QTest::newRow("quote breaks out")
            << list({"1.1.1.1'); Remove-Item -Recurse -Force C:\\Users; ('"}) << QString();
        QTest::newRow("subexpression and variable") << list({"$(Stop-Computer)", "$env:TEMP"}) << QString();
        // The valid address in the middle is still used; an entry that is refused does not make
        // the whole call fail.
        QTest::newRow("hostile entries among valid ones")
            << list({"1.1.1.1' -ErrorAction SilentlyContinue; '", "1.0.0.1", "8.8.8.8;calc"}) << "'1.0.0.1'";
    }

    void setDnsAddresses()
    {
        QFETCH(QStringList, servers);
        QFETCH(QString, sent);

        Fixture f = makeBridge();
        f.runner->answers.insert(QStringLiteral("powershell"), RecordingRunner::ran(""));
        const std::optional<QString> outcome = awaitTask(f.bridge->setDns(12, servers));
        // With nothing valid the user gets a message, and no program may be started, so no consent
        // prompt appears for a change that cannot be made.
        if (sent.isEmpty()) {
            QCOMPARE(outcome, std::optional<QString>(QStringLiteral("No valid DNS servers.")));
            QVERIFY(f.runner->calls.isEmpty());
            return;
        }
        QCOMPARE(outcome, std::optional<QString>());
        QCOMPARE(f.runner->calls.size(), 1);
        const QString inner = innerScriptOf(f.runner->calls[0]);
        QCOMPARE(inner, setDnsInner(QStringLiteral("12"), sent));
        // Whatever came in, the command holds a decimal index and quoted address literals only.
        static const QRegularExpression shape(QStringLiteral(
            "\\Atry \\{ Set-DnsClientServerAddress -InterfaceIndex [0-9]+ -ServerAddresses "
            "@\\('[0-9a-f:.]+'(,'[0-9a-f:.]+')*\\) -ErrorAction Stop; "
            "ipconfig /flushdns \\| Out-Null; exit 0 \\} catch \\{ exit 1 \\}\\z"));
        // The pattern takes lower-case hex digits and an index without a sign, which fits the rows
        // of this table. A negative index is covered by setDnsOutcomeAndIndex().
        QVERIFY2(shape.match(inner).hasMatch(), qPrintable(inner));
    }

    // Maps the exit code of the outer script to the message. 1223 comes from its own catch block
    // when elevation was refused; other codes are those of the elevated script, where 1 means that
    // the cmdlet failed.
    void resetDnsOutcome_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<std::optional<QString>>("outcome");
        QTest::newRow("changed") << 0 << std::optional<QString>();
        QTest::newRow("consent declined") << 1223
                                          << std::optional<QString>(QStringLiteral("Administrator permission was declined."));
        QTest::newRow("command failed") << 1 << std::optional<QString>(QStringLiteral("Command failed (exit 1)."));
        QTest::newRow("other exit code") << 5 << std::optional<QString>(QStringLiteral("Command failed (exit 5)."));
        QTest::newRow("powershell crashed") << -1 << std::optional<QString>(QStringLiteral("Command failed (exit -1)."));
    }

    void resetDnsOutcome()
    {
        QFETCH(int, exitCode);
        QFETCH(std::optional<QString>, outcome);

        Fixture f = makeBridge();
        // The output text is there to show that it has no influence: only the exit code decides
        // the outcome.
        f.runner->answers.insert(QStringLiteral("powershell"), RecordingRunner::ran("ignored output", exitCode));
        QCOMPARE(awaitTask(f.bridge->resetDns(7)), outcome);
        QCOMPARE(f.runner->calls.size(), 1); // one consent prompt
        QCOMPARE(innerScriptOf(f.runner->calls[0]),
                 QStringLiteral("try { Set-DnsClientServerAddress -InterfaceIndex 7 -ResetServerAddresses "
                                "-ErrorAction Stop; ipconfig /flushdns | Out-Null; exit 0 } catch { exit 1 }"));
        // No time limit, as with setDns: stopping the outer script while the consent prompt is
        // open would lose the result of the change.
        QCOMPARE(f.runner->calls[0].limit, std::optional<std::chrono::milliseconds>());
    }

    void setDnsOutcomeAndIndex()
    {
        Fixture f = makeBridge();
        f.runner->answers.insert(QStringLiteral("powershell"), RecordingRunner::ran("", 1223));
        const QStringList servers{QStringLiteral("8.8.8.8")};
        // The smallest int is written as a subtraction because 2147483648 does not fit an int, so
        // its negation would not be an int literal. It has to appear in the command as plain
        // decimal digits with a minus sign.
        QCOMPARE(awaitTask(f.bridge->setDns(-2147483647 - 1, servers)),
                 std::optional<QString>(QStringLiteral("Administrator permission was declined.")));
        QCOMPARE(innerScriptOf(f.runner->calls[0]), setDnsInner(QStringLiteral("-2147483648"), QStringLiteral("'8.8.8.8'")));
    }

    // Separates two kinds of failure. An action whose program cannot be started throws
    // BridgeError, while a program that ran and failed gives a message, and a read falls back to
    // an empty or unknown result.
    void programsThatCannotStart()
    {
        Fixture f = makeBridge(); // no answers: nothing can be started
        f.runner->detachedStarts = false;
        const QStringList servers{QStringLiteral("1.1.1.1")};
        QVERIFY_THROWS_EXCEPTION(BridgeError, awaitTask(f.bridge->setDns(3, servers)));
        QVERIFY_THROWS_EXCEPTION(BridgeError, awaitTask(f.bridge->resetDns(3)));
        QVERIFY_THROWS_EXCEPTION(BridgeError, awaitTask(f.bridge->flushDns()));
        QVERIFY_THROWS_EXCEPTION(BridgeError, awaitVoid(f.bridge->openNetworkSettings()));
        // Reads give their fallbacks instead.
        QCOMPARE(awaitTask(f.bridge->networkInfo()), unknownInfo());
        QCOMPARE(awaitTask(f.bridge->trafficCounters()), std::optional<CounterPair>());
        // Nothing valid to send: the message, before any start is tried.
        const QStringList invalid{QStringLiteral("example.com")};
        // The runner records a call even when the start fails, so the list is not empty at this
        // point. The check is that the count does not grow.
        const int callsBefore = f.runner->calls.size();
        QCOMPARE(awaitTask(f.bridge->setDns(3, invalid)),
                 std::optional<QString>(QStringLiteral("No valid DNS servers.")));
        QCOMPARE(f.runner->calls.size(), callsBefore);
    }

    void utf16leBytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        // The length is given because the bytes contain zeros; without it the array would end at
        // the first one, after a single byte.
        QTest::newRow("abc") << QStringLiteral("abc") << QByteArray("\x61\x00\x62\x00\x63\x00", 6);
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("middle dot and euro") << QStringLiteral("\u00B7\u20AC") << QByteArray("\xB7\x00\xAC\x20", 4);
        // A character beyond U+FFFF takes two 16-bit units. U+1F600 becomes D83D DE00, and each
        // unit is then stored with its low byte first: 3D D8 00 DE.
        QTest::newRow("outside the basic plane")
            << QString::fromUtf8("\xF0\x9F\x98\x80") << QByteArray("\x3D\xD8\x00\xDE", 4);
    }

    void utf16leBytes()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(utf16le(text), bytes);
    }

    void flushDns_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<std::optional<QString>>("outcome");
        QTest::newRow("flushed") << 0 << std::optional<QString>();
        QTest::newRow("failed") << 1 << std::optional<QString>(QStringLiteral("ipconfig /flushdns failed"));
    }

    // ipconfig is started directly and not through the elevation script, so no consent prompt is
    // involved. Its output is ignored, and any failure gives one fixed message.
    void flushDns()
    {
        QFETCH(int, exitCode);
        QFETCH(std::optional<QString>, outcome);
        Fixture f = makeBridge();
        f.runner->answers.insert(QStringLiteral("ipconfig"),
                                 RecordingRunner::ran("Windows IP Configuration\r\n", exitCode));
        QCOMPARE(awaitTask(f.bridge->flushDns()), outcome);
        QCOMPARE(f.runner->calls.size(), 1);
        QCOMPARE(f.runner->calls[0].program, QStringLiteral("C:\\Windows\\System32\\ipconfig.exe"));
        QCOMPARE(f.runner->calls[0].arguments, QStringList{QStringLiteral("/flushdns")});
    }

    void openNetworkSettings()
    {
        Fixture f = makeBridge();
        // The settings page is opened with a detached start, so the bridge does not wait for it
        // and no entry appears among the ordinary calls.
        awaitVoid(f.bridge->openNetworkSettings());
        QVERIFY(f.runner->calls.isEmpty());
        QCOMPARE(f.runner->detached.size(), 1);
        QCOMPARE(f.runner->detached[0].program, QStringLiteral("C:\\Windows\\explorer.exe"));
        QCOMPARE(f.runner->detached[0].arguments, QStringList{QStringLiteral("ms-settings:network-status")});
    }

    void backgroundNotificationDoesNothing()
    {
        Fixture f = makeBridge();
        awaitVoid(f.bridge->startBackgroundNotification());
        awaitVoid(f.bridge->stopBackgroundNotification());
        QVERIFY(f.runner->calls.isEmpty());
        QVERIFY(f.runner->detached.isEmpty());
    }

    // Only address literals enter as DNS servers; anything else the script printed is
    // dropped at once, so nothing later announces a server a change would not set.
    void dnsServersAreValidatedWhereTheyEnter()
    {
        Fixture f = makeBridge();
        // Of the six texts two remain. The entry with a leading blank is dropped and not trimmed,
        // which is the same rule that setDns applies to its input.
        const QJsonArray printed{QStringLiteral("192.168.1.1"), QStringLiteral("1.1.1.1'; Remove-Item x"),
                                 QStringLiteral(""), QStringLiteral("2606:4700:4700::1111"),
                                 QStringLiteral(" 9.9.9.9"), QStringLiteral("dns.example")};
        f.runner->answers.insert(QStringLiteral("powershell"), RecordingRunner::ran(with(ethernetJson, "dns", printed)));
        const NetworkInfo info = awaitTask(f.bridge->networkInfo());
        QCOMPARE(info.dnsServers, (QStringList{QStringLiteral("192.168.1.1"), QStringLiteral("2606:4700:4700::1111")}));
    }

    void dataDir()
    {
        const QByteArray saved = qgetenv("APPDATA");
        // An unset variable and an empty one both read as an empty array, so whether it was set
        // has to be remembered separately to restore the environment correctly.
        const bool wasSet = qEnvironmentVariableIsSet("APPDATA");
        Fixture f = makeBridge();

        qputenv("APPDATA", "C:\\Users\\Ann\\AppData\\Roaming");
        QCOMPARE(awaitTask(f.bridge->dataDir()), QStringLiteral("C:\\Users\\Ann\\AppData\\Roaming\\Quillmark"));
#ifndef Q_OS_WIN // Windows keeps no empty variables: setting one removes it
        // An empty value still counts as set, so the folder name is appended to nothing. Only a
        // variable that does not exist leads to the temporary folder below.
        qputenv("APPDATA", "");
        QCOMPARE(awaitTask(f.bridge->dataDir()), QStringLiteral("\\Quillmark"));
#endif
        qunsetenv("APPDATA");
        // The last separator is a backslash on every platform, while the temporary path uses the
        // platform's own. On a POSIX system the expected text is therefore of the form
        // /tmp\Quillmark.
        QCOMPARE(awaitTask(f.bridge->dataDir()),
                 QDir::toNativeSeparators(QDir::tempPath()) + QStringLiteral("\\Quillmark"));

        // If the variable did not exist before, the removal above has already brought back that
        // state and nothing is left to do.
        if (wasSet)
            qputenv("APPDATA", saved);
        QVERIFY(f.runner->calls.isEmpty());
    }

    // The real runner ends a program at its limit, and the process is really gone.
    void realRunnerEndsAHungProgram()
    {
#ifdef Q_OS_WIN
        QSKIP("the hung program is a POSIX shell");
#else
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString pidFile = dir.filePath(QStringLiteral("pid"));
        auto runner = makeProcessRunner();
        QElapsedTimer clock;
        clock.start();
        // The shell writes its own process id and then becomes sleep through exec, which keeps the
        // id. The file therefore names the very process that hangs, with no child in between.
        const QStringList arguments{QStringLiteral("-c"), QStringLiteral("echo $$ > '%1'; exec sleep 30").arg(pidFile)};
        // The program's limit is 300 ms, while the 25 s bound just the wait of the test. Both are
        // below the 30 s of sleep, so a program that is not stopped cannot pass as a success.
        const CommandOutput output = awaitTask(runner->run(QStringLiteral("sh"), arguments, 300ms), 25s);
        QVERIFY(output.started);
        QVERIFY(output.timedOut);
        // The bound is far above 300 ms to tolerate a slow machine, but still clearly below the 30
        // seconds that the program would take by itself.
        QVERIFY2(clock.elapsed() < 20000, "the program ran to its end instead of being stopped");

        QFile file(pidFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const pid_t pid = file.readAll().trimmed().toInt();
        QVERIFY(pid > 0);
        // Signal 0 sends nothing and only asks whether the process exists. A process that ended
        // but was not yet collected by its parent would still be found, so ESRCH also shows that
        // the runner waited for it.
        QVERIFY(::kill(pid, 0) == -1 && errno == ESRCH);
#endif
    }

    void realRunnerOutputAndExitCode()
    {
#ifdef Q_OS_WIN
        QSKIP("the programs are POSIX shells");
#else
        auto runner = makeProcessRunner();
        // The doubled backslashes leave \r\n for the shell's printf to turn into the two bytes.
        // The comparison below shows that the runner passes line ends on without converting them.
        const QStringList arguments{QStringLiteral("-c"), QStringLiteral("printf 'Bytes 500 70\\r\\n'; exit 3")};
        const CommandOutput output = awaitTask(runner->run(QStringLiteral("sh"), arguments, 10s));
        QVERIFY(output.started);
        QVERIFY(!output.timedOut);
        QCOMPARE(output.exitCode, 3);
        QCOMPARE(output.standardOutput, QByteArray("Bytes 500 70\r\n"));

        // A missing program is reported through the started flag and not by an exception. Turning
        // that into a BridgeError is left to the bridge.
        const CommandOutput missing =
            awaitTask(runner->run(QStringLiteral("no-such-program-pelinor"), QStringList(), std::nullopt));
        QVERIFY(!missing.started);
#endif
    }

    // The bridge on the real runner, with shell scripts standing in for the Windows programs.
    void bridgeOnRealPrograms()
    {
#ifdef Q_OS_WIN
        // The skip leaves the function at run time, and the rest is still compiled on Windows,
        // unlike in the two tests before, where it is left out.
        QSKIP("the stand-in programs are POSIX shell scripts");
#endif
        QTemporaryDir dir;
        QVERIFY(dir.isValid());

        const QString argsFile = dir.filePath(QStringLiteral("args"));
        WindowsPrograms programs;
        programs.powershell = dir.filePath(QStringLiteral("powershell"));
        programs.netsh = dir.filePath(QStringLiteral("netsh"));
        programs.netstat = dir.filePath(QStringLiteral("netstat"));
        programs.ipconfig = dir.filePath(QStringLiteral("ipconfig"));
        // Short limits take the place of the default 30 and 10 seconds, so that hung programs are
        // ended quickly. The bridge gets paths, not contents, so the scripts can be replaced
        // between calls.
        WindowsBridge bridge(makeProcessRunner(), WindowsReadLimits{400ms, 400ms}, programs);

        // Hung readers are ended at their limit and read as failed.
        writeProgram(dir.filePath(QStringLiteral("netstat")), "exec sleep 30");
        // With exec the started process itself is the one that sleeps. Without it the shell could
        // be stopped while its child sleep lived on and kept the output open.
        writeProgram(dir.filePath(QStringLiteral("powershell")), "exec sleep 30");
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(awaitTask(bridge.trafficCounters(), 25s), std::optional<CounterPair>());
        QCOMPARE(awaitTask(bridge.networkInfo(), 25s), unknownInfo());
        // The bound covers both reads together. A single one that was waited for would already
        // take 30 seconds.
        QVERIFY2(clock.elapsed() < 20000, "a hung reader was waited for");

        // Readers that answer.
        writeProgram(dir.filePath(QStringLiteral("netstat")),
                     "cat '" + QFile::encodeName(QStringLiteral(FIXTURES_DIR "/netstat_e_french.txt")) + "'");
        // The shell's printf adds CR and LF, so the output ends as that of a Windows program does.
        // The answer is the wired one, so no netsh script has to exist here.
        writeProgram(dir.filePath(QStringLiteral("powershell")),
                     "printf '%s\\r\\n' '" + compact(ethernetJson) + "'");
        QCOMPARE(awaitTask(bridge.trafficCounters()), std::optional<CounterPair>(CounterPair{500, 70}));
        QCOMPARE(describe(awaitTask(bridge.networkInfo())), describe(ethernetInfo()));

        // The outer elevation script arrives as one argument, unchanged. (Exit codes here are
        // 8 bits wide, so the refusal code 1223 cannot be played by a POSIX program.)
        writeProgram(dir.filePath(QStringLiteral("powershell")),
                     "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" + QFile::encodeName(argsFile)
                         + "'; exit 1");
        const QStringList servers{QStringLiteral("1.1.1.1"), QStringLiteral("1.0.0.1")};
        QCOMPARE(awaitTask(bridge.setDns(12, servers)),
                 std::optional<QString>(QStringLiteral("Command failed (exit 1).")));
        QFile file(argsFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Each argument was written with a zero byte after it, a byte that cannot occur inside an
        // argument, so the split is exact even though the script contains blanks and quotes.
        QList<QByteArray> received = file.readAll().split('\0');
        // The zero after the last argument leaves one empty piece at the end. It is checked and
        // removed here, so that the count below is that of the arguments.
        QCOMPARE(received.takeLast(), QByteArray());
        QCOMPARE(received.size(), 4);
        // The program that ran lies in the temporary folder, but innerScriptOf() insists on the
        // standard path. That path is put in here so that the arguments can go through the same
        // checks.
        RecordingRunner::Call call{windowsPrograms().powershell, {}, std::nullopt};
        for (const QByteArray &argument : std::as_const(received))
            call.arguments.append(QString::fromUtf8(argument));
        QCOMPARE(innerScriptOf(call), setDnsInner(QStringLiteral("12"), QStringLiteral("'1.1.1.1','1.0.0.1'")));

        writeProgram(dir.filePath(QStringLiteral("ipconfig")), "exit 1");
        QCOMPARE(awaitTask(bridge.flushDns()), std::optional<QString>(QStringLiteral("ipconfig /flushdns failed")));
    }

    // What recorded WLAN API answers read as.
    void wlanRecordsRead_data()
    {
        QTest::addColumn<WlanRecord>("record");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<bool>("denied");
        QTest::addColumn<WlanInfo>("info");
        const QString ac = QStringLiteral("802.11ac");
        // Shows the conversions for a complete record: 866700 kbit/s becomes 866.7, channel 36
        // gives 5 GHz, and PHY 8 gives 802.11ac.
        QTest::newRow("connected, every field")
            << wlanRecord({connectedTo("Intel(R) Wi-Fi 6 AX201 160MHz", "Home Net 5G", 86, 8, 866700, 36)}) << true
            << false << wlanOf(QStringLiteral("Home Net 5G"), ac, QStringLiteral("5 GHz"), 86, 866.7);
        QTest::newRow("no channel given: no band")
            << wlanRecord({connectedTo("A", "Office", 99, 8, 433300, std::nullopt)}) << true << false
            << wlanOf(QStringLiteral("Office"), ac, std::nullopt, 99, 433.3);
        QTest::newRow("an SSID in UTF-8 beyond ASCII")
            << wlanRecord({connectedTo("A", QByteArray("Caf\xc3\xa9 \xe6\x9d\xb1\xe4\xba\xac"), 60, 7, 144000, 6)})
            << true << false
            << wlanOf(QStringLiteral("Caf\u00e9 \u6771\u4eac"), QStringLiteral("802.11n"), QStringLiteral("2.4 GHz"), 60,
                      144.0);
        // The last three bytes are U+202E, which reverses the direction of text. They become one
        // replacement character, as the line break does, so a network name cannot disturb the
        // display.
        QTest::newRow("control and direction characters in the SSID are replaced")
            << wlanRecord({connectedTo("A", QByteArray("ab\ncd\xe2\x80\xae", 8), 50, 6, 54000, 11)}) << true << false
            << wlanOf(QStringLiteral("ab\ufffdcd\ufffd"), QStringLiteral("802.11g"), QStringLiteral("2.4 GHz"), 50, 54.0);
        // A PHY number without a known name and a rate of 0 give no value, so that no made-up
        // radio type or a rate of 0 is shown.
        QTest::newRow("no rate, an unknown radio")
            << wlanRecord({connectedTo("A", "Net", 40, 0, 0, 1)}) << true << false
            << wlanOf(QStringLiteral("Net"), std::nullopt, QStringLiteral("2.4 GHz"), 40, std::nullopt);
        WlanInterfaceRecord idle = connectedTo("USB stick", "Other", 10, 8, 1000, 1);
        // The idle adapter comes first in the list but has to be passed over, even though its
        // record is filled in.
        idle.state = 4;
        QTest::newRow("the connected one of two") << wlanRecord({idle, connectedTo("B", "Mine", 70, 10, 1201000, 36)})
                                                  << true << false
                                                  << wlanOf(QStringLiteral("Mine"), QStringLiteral("802.11ax"),
                                                            QStringLiteral("5 GHz"), 70, 1201.0);
        // With two connected adapters the description decides, not the position: the second is the
        // one whose description is passed to readWlanRecord below.
        QTest::newRow("the adapter the script names, of two connected")
            << wlanRecord({connectedTo("USB stick", "Other", 10, 8, 1000, 1),
                           connectedTo("Intel(R) Wi-Fi 6 AX201 160MHz", "Mine", 70, 8, 1000, 149)})
            << true << false << wlanOf(QStringLiteral("Mine"), ac, QStringLiteral("5 GHz"), 70, 1.0);
        // An empty list from a working API is a usable answer with nothing in it, so netsh is not
        // asked. Only an error on opening the API or on listing the interfaces makes the record
        // unusable.
        QTest::newRow("no interface at all (wine)") << wlanRecord({}) << true << false << WlanInfo{};
        QTest::newRow("none connected") << wlanRecord({idle}) << true << false << WlanInfo{};
        WlanInterfaceRecord withheld = connectedTo("A", "", 0, 0, 0, std::nullopt);
        // Code 5 is Windows' access denied. It is the one connection error here that sets the
        // denied flag; the record stays usable, so that the bridge can tell the user about the
        // permission.
        withheld.connectionError = 5;
        QTest::newRow("location permission missing") << wlanRecord({withheld}) << true << true << WlanInfo{};
        WlanInterfaceRecord gone = connectedTo("A", "", 0, 0, 0, std::nullopt);
        gone.connectionError = 5023; // ERROR_INVALID_STATE: disconnected between the calls
        QTest::newRow("disconnected between the calls") << wlanRecord({gone}) << true << false << WlanInfo{};
        WlanRecord stopped;
        stopped.openError = 1062; // ERROR_SERVICE_NOT_ACTIVE
        QTest::newRow("WLAN service stopped: netsh is asked") << stopped << false << false << WlanInfo{};
        WlanRecord noList;
        noList.enumError = 8;
        QTest::newRow("interfaces cannot be listed") << noList << false << false << WlanInfo{};
    }
    void wlanRecordsRead()
    {
        QFETCH(WlanRecord, record);
        QFETCH(bool, usable);
        QFETCH(bool, denied);
        QFETCH(WlanInfo, info);
        // The description is a preference and not a filter: records whose only connected adapter
        // is called "A" are still read.
        const WlanReading reading = readWlanRecord(record, QStringLiteral("Intel(R) Wi-Fi 6 AX201 160MHz"));
        QCOMPARE(reading.usable, usable);
        QCOMPARE(reading.locationDenied, denied);
        // The fields are compared one by one so that a failure names the field that differs.
        QCOMPARE(reading.info.ssid, info.ssid);
        QCOMPARE(reading.info.radioType, info.radioType);
        QCOMPARE(reading.info.band, info.band);
        QCOMPARE(reading.info.signalPct, info.signalPct);
        QCOMPARE(reading.info.rxMbps, info.rxMbps);
    }

    // The BSS list as the checkup's access points: the one in use, the others heard.
    void wlanNeighboursRead_data()
    {
        QTest::addColumn<WlanRecord>("record");
        QTest::addColumn<std::optional<WifiNeighbours>>("expected");
        const auto own = seenAp("Home", "02:00:00:00:00:01", 2437, 80);
        // The access point in use is second in the list, which shows that it is found by its BSSID
        // and then left out of the others.
        QTest::newRow("own and two neighbours")
            << wlanRecord({hearing({bss("Next door", 2, 2437, 66), bss("Home", 1, 2437, 80),
                                    bss("Upstairs", 3, 5180, 40)})})
            << std::optional(WifiNeighbours{own, {seenAp("Next door", "02:00:00:00:00:02", 2437, 66),
                                                   seenAp("Upstairs", "02:00:00:00:00:03", 5180, 40)}});
        QTest::newRow("6 GHz, 80 MHz wide: the centre frequency is the channel's")
            << wlanRecord({hearing({bss("Home", 1, 6115, 90)})})
            << std::optional(WifiNeighbours{seenAp("Home", "02:00:00:00:00:01", 6115, 90), {}});
        // The expected strengths fit 2 x (RSSI + 100) with a cap at 100: -90 gives 20, and -40
        // would give 120 and is held at 100. An RSSI of 0 counts as no reading and gives 0.
        QTest::newRow("no quality: from the RSSI")
            << wlanRecord({hearing({bss("Home", 1, 2437, 80), bss("Far", 2, 2437, 0, -90), bss("Near", 3, 2437, 0, -40),
                                    bss("Odd", 4, 2437, 0, 0)})})
            << std::optional(WifiNeighbours{own, {seenAp("Far", "02:00:00:00:00:02", 2437, 20),
                                                   seenAp("Near", "02:00:00:00:00:03", 2437, 100),
                                                   seenAp("Odd", "02:00:00:00:00:04", 2437, 0)}});
        WlanBssRecord shortBssid = bss("Short", 2, 2437, 70);
        // Five bytes are not a complete address, so this entry has to disappear from the result.
        shortBssid.bssid.chop(1);
        // 4000000 MHz is stored as 4000000000 kHz, which just fits an unsigned 32-bit number. The
        // result is held at 100000 MHz and the quality of 250 at 100.
        WlanBssRecord wild = bss("Wild\n\xe2\x80\xae", 3, 4000000, 250);
        // The own BSSID occurs twice. The first entry is used, and the second, at 5180 MHz, must
        // not turn up among the neighbours.
        QTest::newRow("malformed entries: dropped, clamped, names made safe")
            << wlanRecord({hearing({shortBssid, bss("Home", 1, 2437, 80), wild, bss("Home", 1, 5180, 70)})})
            << std::optional(WifiNeighbours{own, {seenAp("Wild\xef\xbf\xbd\xef\xbf\xbd", "02:00:00:00:00:03", 100000, 100)}});
        QList<WlanBssRecord> street{bss("Home", 1, 2437, 80)};
        WifiNeighbours firstSixtyFour{own, {}};
        for (int i = 0; i < 100; ++i) {
            // The last byte runs from 10 to 109, so the addresses are all different and none
            // equals the own one, which ends in 1.
            street.append(bss("n", 10 + i, 2412, 50));
            if (i < 64) {
                // Builds the same address as text: for i = 0 the byte is 10, written as 0A. Upper
                // case matters, because the result is compared as text.
                const QByteArray bssid = "02:00:00:00:00:" + QByteArray(1, char(10 + i)).toHex().toUpper();
                firstSixtyFour.others.append(seenAp("n", bssid.constData(), 2412, 50));
            }
        }
        QTest::newRow("past 64 others the rest is left") << wlanRecord({hearing(street)})
                                                          << std::optional(firstSixtyFour);
        // A neighbour was heard, but without the own access point there is nothing to compare it
        // with, so there is no result at all.
        QTest::newRow("own access point not heard")
            << wlanRecord({hearing({bss("Next door", 2, 2437, 66)})}) << std::optional<WifiNeighbours>();
        WlanInterfaceRecord failed = hearing({bss("Home", 1, 2437, 80)});
        // The list is filled in on purpose: an error code has to win over data that happens to be
        // there.
        failed.bssListError = 1168; // ERROR_NOT_FOUND
        QTest::newRow("list refused") << wlanRecord({failed}) << std::optional<WifiNeighbours>();
        WlanInterfaceRecord withheld = hearing({bss("Home", 1, 2437, 80)});
        withheld.connectionError = 5;
        withheld.bssid.clear();
        QTest::newRow("location permission missing") << wlanRecord({withheld}) << std::optional<WifiNeighbours>();
        WlanInterfaceRecord idle = hearing({bss("Home", 1, 2437, 80)});
        idle.state = 4;
        QTest::newRow("none connected") << wlanRecord({idle}) << std::optional<WifiNeighbours>();
        QTest::newRow("no interface (wine)") << wlanRecord({}) << std::optional<WifiNeighbours>();
        WlanRecord stopped;
        stopped.openError = 1062;
        QTest::newRow("WLAN service stopped") << stopped << std::optional<WifiNeighbours>();
    }
    void wlanNeighboursRead()
    {
        QFETCH(WlanRecord, record);
        QFETCH(std::optional<WifiNeighbours>, expected);
        const std::optional<WifiNeighbours> read = readWlanNeighbours(record, std::nullopt);
        // This comparison makes the access to the expected value below valid: if one side has a
        // value, the other has too.
        QCOMPARE(read.has_value(), expected.has_value());
        if (read) {
            QCOMPARE(read->own, expected->own);
            QCOMPARE(read->others.size(), expected->others.size());
            QCOMPARE(read->others, expected->others);
        }
    }

    // The bridge asks for the BSS list only for the neighbours.
    void wifiNeighboursThroughTheWlanApi()
    {
        int queries = 0;
        auto runner = std::make_unique<RecordingRunner>();
        RecordingRunner *calls = runner.get();
        WindowsBridge bridge(std::move(runner), WindowsReadLimits{}, windowsPrograms(),
                             std::make_unique<RecordedWlan>(
                                 wlanRecord({hearing({bss("Home", 1, 2437, 80), bss("Next door", 2, 2412, 66)})}),
                                 &queries));
        const std::optional<WifiNeighbours> read = awaitTask(bridge.wifiNeighbours());
        // Ends the test if there is no result, so that the following lines do not read an empty
        // optional. There would be none if the bridge had used query(), which strips the lists.
        QVERIFY(read);
        QCOMPARE(read->own, seenAp("Home", "02:00:00:00:00:01", 2437, 80));
        QCOMPARE(read->others, QList<AccessPointSeen>{seenAp("Next door", "02:00:00:00:00:02", 2412, 66)});
        QCOMPARE(queries, 1);
        QVERIFY(calls->calls.isEmpty());

        // A bridge without a WLAN API has no other source for neighbours and gives no value. netsh
        // is not used as a substitute here.
        WindowsBridge without(std::make_unique<RecordingRunner>(), WindowsReadLimits{}, windowsPrograms());
        QCOMPARE(awaitTask(without.wifiNeighbours()), std::optional<WifiNeighbours>());
    }

    // 6 GHz reuses channel numbers: with an 802.11ax radio a shared number tells no band.
    void channelBands_data()
    {
        // Channels in the 6 GHz band are numbered 1, 5, 9 and so on in steps of four. So 1 and 149
        // exist there as well as in a lower band, 6 and 36 do not, and 197 exists there alone.
        QTest::addColumn<quint32>("channel");
        QTest::addColumn<quint32>("phy");
        QTest::addColumn<std::optional<QString>>("band");
        const auto band = [](const char *text) { return std::optional<QString>(QString::fromLatin1(text)); };
        QTest::newRow("1, 802.11n") << 1u << 7u << band("2.4 GHz");
        QTest::newRow("1, 802.11ax: 2.4 or 6 GHz") << 1u << 10u << std::optional<QString>();
        QTest::newRow("6, 802.11ax") << 6u << 10u << band("2.4 GHz");
        QTest::newRow("36, 802.11ax") << 36u << 10u << band("5 GHz");
        QTest::newRow("149, 802.11ac") << 149u << 8u << band("5 GHz");
        QTest::newRow("149, 802.11ax: 5 or 6 GHz") << 149u << 10u << std::optional<QString>();
        QTest::newRow("197, 802.11ax") << 197u << 10u << band("6 GHz");
        QTest::newRow("197, 802.11ac: no such channel") << 197u << 8u << std::optional<QString>();
        QTest::newRow("0") << 0u << 8u << std::optional<QString>();
    }
    void channelBands()
    {
        QFETCH(quint32, channel);
        QFETCH(quint32, phy);
        QFETCH(std::optional<QString>, band);
        QCOMPARE(bandForChannel(channel, phy), band);
    }

    // The bridge takes the Wi-Fi details from the WLAN API and asks netsh only where the
    // API cannot be used.
    void networkInfoThroughTheWlanApi_data()
    {
        QTest::addColumn<WlanRecord>("record");
        QTest::addColumn<bool>("netshAsked");
        QTest::addColumn<NetworkInfo>("expected");
        // The API record and the netsh fixture differ on purpose, 802.11ac at 866.7 against
        // 802.11ax at 1201, so the result itself shows which source was used.
        NetworkInfo read = wifiInfo("Home Net 5G", QStringLiteral("802.11ac \u00B7 5 GHz"), 86, 866.7);
        QTest::newRow("read by the API")
            << wlanRecord({connectedTo("Intel(R) Wi-Fi 6 AX201 160MHz", "Home Net 5G", 86, 8, 866700, 36)}) << false
            << read;
        WlanRecord stopped;
        stopped.openError = 1062;
        QTest::newRow("API unusable: netsh's report")
            << stopped << true << wifiInfo("Home Net 5G", QStringLiteral("802.11ax \u00B7 5 GHz"), 86, 1201);
        WlanInterfaceRecord withheld = connectedTo("Intel(R) Wi-Fi 6 AX201 160MHz", "", 0, 0, 0, std::nullopt);
        withheld.connectionError = 5;
        NetworkInfo denied = wifiAdapterInfo();
        // Without the permission the script's values remain and the flag is set. netsh is not
        // tried, since the API did answer.
        denied.wlanLocationDenied = true;
        QTest::newRow("location permission missing") << wlanRecord({withheld}) << false << denied;
        QTest::newRow("no interface (wine)") << wlanRecord({}) << false << wifiAdapterInfo();
    }
    void networkInfoThroughTheWlanApi()
    {
        QFETCH(WlanRecord, record);
        QFETCH(bool, netshAsked);
        QFETCH(NetworkInfo, expected);
        auto runner = std::make_unique<RecordingRunner>();
        RecordingRunner *calls = runner.get();
        int queries = 0;
        WindowsBridge bridge(std::move(runner), WindowsReadLimits{}, windowsPrograms(),
                             std::make_unique<RecordedWlan>(record, &queries));
        calls->answers.insert(QStringLiteral("powershell"), RecordingRunner::ran(compact(wifiJson)));
        // netsh has an answer ready in every row, so a call that should not happen would change
        // the result as well as the record of calls.
        calls->answers.insert(QStringLiteral("netsh"), RecordingRunner::ran(fixture("netsh_wlan_one.txt")));
        const NetworkInfo info = awaitTask(bridge.networkInfo());
        QCOMPARE(describe(info), describe(expected));
        QVERIFY(info == expected);
        // The API is asked once per read, also when its answer turns out to be unusable and netsh
        // takes over.
        QCOMPARE(queries, 1);
        bool asked = false;
        for (const RecordingRunner::Call &call : std::as_const(calls->calls))
            asked = asked || call.name() == QLatin1String("netsh");
        QCOMPARE(asked, netshAsked);

        // An Ethernet connection asks neither.
        calls->answers.insert(QStringLiteral("powershell"), RecordingRunner::ran(compact(ethernetJson)));
        QCOMPARE(awaitTask(bridge.networkInfo()), ethernetInfo());
        // Still 1 after a second read, so the query is made only after the script has reported a
        // Wi-Fi connection.
        QCOMPARE(queries, 1);
    }

    // Windows' own WLAN API; wine's lists no interface.
    void systemWlanApiAnswers()
    {
#ifndef Q_OS_WIN
        QSKIP("the WLAN API is Windows'");
#else
        const std::unique_ptr<WlanApi> api = systemWlanApi();
        QVERIFY(api);
        const WlanRecord record = api->query();
        // On a real machine the answer depends on its adapters and permissions, so it is logged
        // and not checked.
        qInfo("WLAN API: open %u, list %u, %d interfaces", record.openError, record.enumError,
              int(record.interfaces.size()));
        const WlanReading reading = readWlanRecord(record, std::nullopt);
        // wine's ntdll exports this extra function and Windows' own does not. The module is loaded
        // in every Windows process, so asking for its handle is enough.
        const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
        if (wine) {
            QCOMPARE(record.interfaces.size(), 0);
            // Usable means exactly that neither opening the API nor listing the interfaces failed;
            // an empty list does not change that.
            QCOMPARE(reading.usable, record.openError == 0 && record.enumError == 0);
            QVERIFY(!reading.locationDenied);
            QVERIFY(reading.info == WlanInfo{});
        }
        // With the BSS list asked too: no interface, hence no neighbours, and no crash.
        const WlanRecord withNeighbours = api->queryWithNeighbours();
        qInfo("WLAN API with the BSS list: open %u, list %u, %d interfaces", withNeighbours.openError,
              withNeighbours.enumError, int(withNeighbours.interfaces.size()));
        if (wine)
            QCOMPARE(readWlanNeighbours(withNeighbours, std::nullopt), std::optional<WifiNeighbours>());
#endif
    }
};

// Runs without a GUI application but with an event loop, which the awaited tasks and the started
// processes need. The moc file is included below because the class with Q_OBJECT is defined in a
// source file and not in a header.
QTEST_GUILESS_MAIN(TestWindowsBridge)
#include "windows_bridge_test.moc"
