/*
 * Reads the state of the Windows network and changes its DNS settings by running system programs
 * and turning what they print into typed values. A network read goes from PowerShell's JSON
 * through small converters into one NetworkInfo; on Wi-Fi the WLAN API, or else netsh, then
 * refines name, signal, details and speed. Converters that meet a wrong type throw, and
 * networkInfo() turns any exception into the unknown state. DNS changes go the other way: checked
 * servers become a command text, elevated() wraps it in two layers of PowerShell, and the exit
 * code comes back as a message or as nothing on success.
 */
#include "platform/bridge/windows_bridge.h"

#include "platform/bridge/data_dir.h"
#include <QCoreApplication>
#include "platform/bridge/dns_change.h"
#include "platform/bridge/link_speed.h"
#include "platform/bridge/netsh_wlan.h"
#include "platform/bridge/netstat_e.h"
#include "platform/bridge/wlan_api.h"
#include "platform/bridge/wlan_details.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// A JSON value as the script's reader sees it in text: null and missing read "null",
// whole numbers without a fraction.
QString jsonText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // Below 9.0e15 a double holds every whole number exactly (that ends at 2^53, about
        // 9.007e15) and the cast to qint64 cannot overflow. Fractions and larger numbers take the
        // shortest text that reads back as the same double: 1000.0 gives "1000", 2.5 gives "2.5".
        if (number == std::trunc(number) && std::abs(number) < 9.0e15)
            return QString::number(static_cast<qint64>(number));
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("null");
}

bool isAbsent(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull();
}

// A key that must hold a text when present; any other type means the output is not
// what the script prints, and the whole read fails.
std::optional<QString> optionalText(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isString())
        throw std::invalid_argument("network info: " + key.toStdString() + " is not a text");
    return value.toString();
}

// The tests are case-sensitive, look for a part of the text, and the first match wins: "Native
// 802.11" gives wifi, "Wireless WAN" gives cellular. A missing media arrives from jsonText() as
// "null" and so ends as other.
QString classifyMedia(const QString &media)
{
    if (media.contains(QLatin1String("802.11")))
        return QStringLiteral("wifi");
    if (media.contains(QLatin1String("802.3")))
        return QStringLiteral("ethernet");
    if (media.contains(QLatin1String("WAN")) || media.contains(QLatin1String("Mobile")))
        return QStringLiteral("cellular");
    return QStringLiteral("other");
}

QStringList dnsList(const QJsonValue &value)
{
    QStringList servers;
    // One server may come as a bare string instead of an array, so both forms are taken. Any other
    // type, null included, leaves the list empty rather than failing the read.
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (const QJsonValue &element : array)
            servers.append(jsonText(element));
    } else if (value.isString()) {
        servers.append(value.toString());
    }
    // Checked where they enter: every later use (the backup, the restore question, the
    // diagnosis log line) then names only servers a DNS change would really set.
    return validDnsServers(servers);
}

std::optional<int> interfaceIndex(const QJsonValue &value)
{
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isDouble())
        throw std::invalid_argument("network info: idx is not a number");
    // The fraction is dropped first, so the range test sees the very value the cast will yield:
    // 12.9 becomes 12, while 2147483648 throws. Casting a double outside the range of int would be
    // undefined behaviour.
    const double number = std::trunc(value.toDouble());
    // This index is later written into a DNS command: an index that does not fit must
    // fail the read rather than be clamped onto some other adapter's number.
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        throw std::invalid_argument("network info: idx out of range");
    return static_cast<int>(number);
}

std::optional<bool> optionalBool(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isBool())
        throw std::invalid_argument("network info: " + key.toStdString() + " is not a boolean");
    return value.toBool();
}

} // namespace

// A resource that cannot be opened gives an empty text, which ps() reports as a BridgeError.
QString windowsNetworkInfoScript()
{
    QFile file(QStringLiteral(":/platform/bridge/network_info.ps1"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

WindowsBridge::WindowsBridge(std::unique_ptr<CommandRunner> runner, WindowsReadLimits limits,
                             WindowsPrograms programs, std::unique_ptr<WlanApi> wlan)
    : m_runner(std::move(runner))
    , m_limits(limits)
    , m_programs(std::move(programs))
    , m_wlan(std::move(wlan))
{
}

// Defined here and not in the header, where WlanApi is only declared: destroying the unique_ptr to
// it needs the complete type.
WindowsBridge::~WindowsBridge() = default;

QCoro::Task<QString> WindowsBridge::dataDir()
{
    co_return windowsDataDir(environmentValue("APPDATA"), QDir::toNativeSeparators(QDir::tempPath()));
}

QCoro::Task<QString> WindowsBridge::run(QString program, QStringList arguments,
                                        std::chrono::milliseconds limit)
{
    // The catch also covers exceptions of the runner, so callers see every failure as an empty
    // text and need no error path of their own.
    try {
        const CommandOutput output = co_await m_runner->run(program, arguments, limit);
        // A reader that was ended at its limit or its output cap printed a partial report
        // at best.
        if (!output.started || output.timedOut || output.outputCut)
            co_return QString();
        co_return decodeConsoleOutput(output.standardOutput);
    } catch (...) {
        co_return QString();
    }
}

QCoro::Task<QString> WindowsBridge::ps()
{
    const QString script = windowsNetworkInfoScript();
    if (script.isEmpty())
        throw BridgeError("The network-info script is missing from the resources.");
    // The profile is skipped so that nothing it prints can mix with the JSON, and -NonInteractive
    // keeps PowerShell from waiting for an answer nobody can give.
    const QStringList arguments{QStringLiteral("-NoProfile"), QStringLiteral("-NonInteractive"),
                                QStringLiteral("-Command"), script};
    const CommandOutput output =
        co_await m_runner->run(m_programs.powershell, arguments, m_limits.script);
    // ProcessRunner returns a default output for a program that never ran, so this is tested
    // before the other flags. After a time-out or a cut the text may stop in the middle of the
    // JSON, so it is given up rather than parsed.
    if (!output.started)
        throw BridgeError("Could not start powershell.");
    if (output.timedOut)
        throw BridgeError("PowerShell did not finish reading the network in time.");
    if (output.outputCut)
        throw BridgeError("PowerShell printed far more than a network report.");
    co_return QString::fromUtf8(output.standardOutput).trimmed();
}

QCoro::Task<NetworkInfo> WindowsBridge::networkInfo()
{
    try {
        QString output = co_await ps();
        // Silence is treated like "{}", and both end in noneInfo() below. Text that is not a JSON
        // object ends in unknownInfo() instead, which keeps "no connection" apart from "could not
        // be read".
        if (output.isEmpty())
            output = QStringLiteral("{}");

        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(output.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            co_return unknownInfo();
        const QJsonObject object = document.object();
        if (object.isEmpty())
            co_return noneInfo();

        NetworkInfo info;
        info.type = classifyMedia(jsonText(object.value(QLatin1String("media"))));
        const std::optional<QString> alias = optionalText(object, QStringLiteral("alias"));
        const std::optional<QString> description = optionalText(object, QStringLiteral("desc"));
        // Alias, description and link speed are the values for every kind of connection; the Wi-Fi
        // part below replaces them only where it has something better.
        info.name = alias;
        info.details = description;
        info.linkMbps = parseLinkSpeed(jsonText(object.value(QLatin1String("link"))));

        if (info.type == QLatin1String("wifi")) {
            // The WLAN API answers in no language; netsh's English report is read only
            // where the API cannot be used.
            std::optional<WlanReading> reading;
            if (m_wlan) {
                // The description picks the right interface when several are connected. A usable
                // reading is final even if it holds no details, as after a location refusal; netsh
                // runs only when there is no API or its reading is unusable.
                WlanReading read = readWlanRecord(m_wlan->query(), description);
                if (read.usable)
                    reading = std::move(read);
            }
            WlanInfo wlan;
            if (reading) {
                wlan = reading->info;
                info.wlanLocationDenied = reading->locationDenied;
            } else {
                const QStringList arguments{QStringLiteral("wlan"), QStringLiteral("show"),
                                            QStringLiteral("interfaces")};
                const QString report = co_await run(m_programs.netsh, arguments, m_limits.reports);
                wlan = parseNetshWlan(report);
            }
            info.signalPct = wlan.signalPct;
            // The network's name takes the place of the adapter's alias, which stays when no SSID
            // came. The receive rate likewise replaces the link speed from PowerShell only when it
            // is known.
            info.name = wlan.ssid ? wlan.ssid : alias;
            if (const std::optional<QString> details = wlanDetails(wlan))
                info.details = details;
            if (wlan.rxMbps)
                info.linkMbps = wlan.rxMbps;
        }

        const std::optional<QString> gateway = optionalText(object, QStringLiteral("gw"));
        // An empty gateway text counts as no gateway, so the field is never set to a blank.
        if (gateway && !gateway->isEmpty())
            info.gateway = gateway;
        // The reads from here on can still throw after the Wi-Fi part has filled `info`; the
        // half-built value is then dropped and the caller gets unknownInfo().
        info.localIp = optionalText(object, QStringLiteral("ip"));
        info.dnsServers = dnsList(object.value(QLatin1String("dns")));
        info.interfaceIndex = interfaceIndex(object.value(QLatin1String("idx")));
        info.staticDns = optionalBool(object, QStringLiteral("staticDns"));
        const QJsonValue connectivity = object.value(QLatin1String("conn"));
        // Three outcomes: a missing or null value leaves the field as it was, the exact string
        // "Internet" sets it to true, and anything else, a value of another type included, sets it
        // to false.
        if (!isAbsent(connectivity))
            info.osInternet = connectivity == QJsonValue(QStringLiteral("Internet"));
        co_return info;
    } catch (...) {
        co_return unknownInfo();
    }
}

QCoro::Task<> WindowsBridge::startBackgroundNotification()
{
    // The bare co_return is what makes this body a coroutine, so awaiting it finishes without
    // doing any work.
    co_return;
}

QCoro::Task<> WindowsBridge::stopBackgroundNotification()
{
    co_return;
}

QCoro::Task<std::optional<CounterPair>> WindowsBridge::trafficCounters()
{
    const QStringList arguments{QStringLiteral("-e")};
    // A run that failed, timed out or was cut arrives here as an empty text, so the parser is
    // never given the first part of a longer report.
    const QString report = co_await run(m_programs.netstat, arguments, m_limits.reports);
    co_return parseNetstatE(report);
}

QCoro::Task<std::optional<QString>> WindowsBridge::setDns(int interfaceIndex, QStringList servers)
{
    QStringList quoted;
    // Checked again here because the servers come from the caller and are about to enter a command
    // text: each is placed between single quotes without escaping, so none may contain one. If
    // none passes, the method returns before any prompt appears.
    for (const QString &server : validDnsServers(servers))
        quoted.append(QLatin1Char('\'') + server + QLatin1Char('\''));
    if (quoted.isEmpty())
        co_return noValidServersMessage();
    // Both values go into one arg() call, which fills the places in a single pass, so inserted
    // text is not searched for further placeholders. -ErrorAction Stop turns a failed change into
    // an exception, which the wrapper in elevated() needs to exit with 1; the cache is flushed
    // only after the change succeeded.
    const QString command = QStringLiteral("Set-DnsClientServerAddress -InterfaceIndex %1 "
                                           "-ServerAddresses @(%2) -ErrorAction Stop; "
                                           "ipconfig /flushdns | Out-Null")
                                .arg(QString::number(interfaceIndex), quoted.join(QLatin1Char(',')));
    co_return co_await elevated(command);
}

QCoro::Task<std::optional<QString>> WindowsBridge::resetDns(int interfaceIndex)
{
    // Only the integer index is inserted. As in setDns(), -ErrorAction Stop makes a failure reach
    // the wrapper's catch and skips the flush.
    const QString command = QStringLiteral("Set-DnsClientServerAddress -InterfaceIndex %1 "
                                           "-ResetServerAddresses -ErrorAction Stop; "
                                           "ipconfig /flushdns | Out-Null")
                                .arg(QString::number(interfaceIndex));
    co_return co_await elevated(command);
}

QCoro::Task<std::optional<QString>> WindowsBridge::elevated(QString command)
{
    // This inner script runs in the elevated PowerShell and reduces the outcome to an exit code: 0
    // when the command ran through, 1 when it threw.
    const QString inner = QStringLiteral("try { ") + command + QStringLiteral("; exit 0 } catch { exit 1 }");
    // -EncodedCommand expects Base64 of UTF-16LE text. Base64 has no quotes or blanks, so the
    // command, with the quotes around its servers, can sit inside the single-quoted argument below
    // without escaping.
    const QString encoded = QString::fromLatin1(utf16le(inner).toBase64());
    // The outer script runs without elevation and asks for it through -Verb RunAs. -Wait and
    // -PassThru are both needed to hand on the inner exit code. When Start-Process throws, as it
    // does on a refused prompt, the catch exits with 1223, which is told apart below.
    const QString outer =
        QStringLiteral("try { $p = Start-Process powershell -Verb RunAs -WindowStyle Hidden -Wait "
                       "-PassThru -ArgumentList '-NoProfile','-EncodedCommand','")
        + encoded + QStringLiteral("'; exit $p.ExitCode } catch { exit 1223 }");
    const QStringList arguments{QStringLiteral("-NoProfile"), QStringLiteral("-NonInteractive"),
                                QStringLiteral("-Command"), outer};
    // No limit: the consent prompt may stay open as long as the user likes.
    const CommandOutput output =
        co_await m_runner->run(m_programs.powershell, arguments, std::nullopt);
    if (!output.started)
        throw BridgeError("Could not start powershell.");
    if (output.exitCode == 0)
        co_return std::nullopt;
    if (output.exitCode == 1223)
        co_return declinedMessage();
    // Whatever is neither 0 nor 1223 ends here, such as the inner script's 1 or the -1 that
    // ProcessRunner gives for a crash.
    co_return commandFailedMessage(output.exitCode);
}

QByteArray WindowsBridge::utf16le(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    // Each QChar is one UTF-16 code unit, so a character outside the basic plane goes through as
    // its two surrogates in order. "A" (0x0041) becomes the bytes 41 00, the euro sign (0x20AC)
    // becomes AC 20.
    for (const QChar unit : text) {
        bytes.append(static_cast<char>(unit.unicode() & 0xFF));
        bytes.append(static_cast<char>(unit.unicode() >> 8));
    }
    return bytes;
}

QCoro::Task<std::optional<QString>> WindowsBridge::flushDns()
{
    const QStringList arguments{QStringLiteral("/flushdns")};
    const CommandOutput output =
        co_await m_runner->run(m_programs.ipconfig, arguments, std::nullopt);
    if (!output.started)
        throw BridgeError("Could not start ipconfig.");
    // A crash counts as a failure too, since ProcessRunner reports it as -1.
    if (output.exitCode != 0)
        co_return QCoreApplication::translate("Platform", "ipconfig /flushdns failed");
    co_return std::nullopt;
}

QCoro::Task<> WindowsBridge::openNetworkSettings()
{
    const QStringList arguments{QStringLiteral("ms-settings:network-status")};
    // Started detached because no result is awaited: only a failure to start can be noticed, not
    // whether the settings page opened.
    if (!m_runner->startDetached(m_programs.explorer, arguments))
        throw BridgeError("Could not start explorer.exe.");
    co_return;
}

QCoro::Task<std::optional<WifiNeighbours>> WindowsBridge::wifiNeighbours()
{
    // The adapter's description would cost a PowerShell run; a computer with two
    // connected Wi-Fi interfaces is rare enough to take the first.
    if (!m_wlan)
        co_return std::nullopt;
    // The record is a temporary that lives until this call returns. That is long enough, because
    // the reader keeps pointers into it only while it works and returns values of its own.
    co_return readWlanNeighbours(m_wlan->queryWithNeighbours(), std::nullopt);
}
