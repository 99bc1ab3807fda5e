/*
 * Defines the numeric settings in one table and converts the settings to and from JSON. The
 * constructor, both writers and the reader loop over that table and reach the fields through its
 * member pointers, so keys, defaults and bounds are stated once. Reading accepts absent, null and
 * out-of-range values, but throws SettingsFormatError for a value of the wrong type. toJson()
 * gives an object, while toJsonText() gives the text with a fixed key order.
 */
#include "core/models/settings.h"

#include <QJsonArray>
#include <QCoreApplication>
#include <QJsonDocument>

#include <cmath>

namespace {

// An absent or null key reads as true, so this suits only switches that are on by default. Numbers
// and strings are refused, not converted: 1 or "true" throws.
bool readBool(const QJsonObject &map, const char *key)
{
    const QJsonValue value = map.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isBool())
        throw SettingsFormatError(std::string("\"") + key + "\" is not a boolean");
    return value.toBool();
}

// Fractions are cut off before the bounds apply. For busyKbps (50 to 1000000), 800.7 gives 800,
// 49.9 becomes 49 and is raised to 50, and 2000000 is lowered to 1000000.
int readNumber(const QJsonObject &map, const SettingRange &range)
{
    const QJsonValue value = map.value(QLatin1String(range.key));
    if (value.isUndefined() || value.isNull())
        return range.defaultValue;
    if (!value.isDouble())
        throw SettingsFormatError(std::string("\"") + range.key + "\" is not a number");
    // Clamp before converting, so numbers far past the 64-bit range land on a bound
    // instead of overflowing the conversion.
    const double truncated = std::trunc(value.toDouble());
    // Negated on purpose: a comparison with NaN is false, so NaN also ends on the lower bound and
    // never reaches the int conversion.
    if (!(truncated >= range.lowest))
        return range.lowest;
    if (truncated > range.highest)
        return range.highest;
    return int(truncated);
}

} // namespace

// Each row gives key, default, lowest, highest and member, then the texts. Row order is also the
// order of the numeric keys in toJsonText(), so moving a row changes the written text. The list is
// built once and the returned reference stays valid until the program ends.
const QList<SettingRange> &numericSettingRanges()
{
    // QT_TRANSLATE_NOOP only marks a string for extraction and leaves it in English; whoever shows
    // these texts has to translate them in the "Settings" context.
    static const char *const intervals = QT_TRANSLATE_NOOP("Settings", "Adaptive intervals (seconds between checks)");
    static const char *const thresholds = QT_TRANSLATE_NOOP("Settings", "Detection thresholds");
    static const char *const limits = QT_TRANSLATE_NOOP("Settings", "Speed test data limits (download; upload is half)");
    static const QList<SettingRange> ranges = {
        {"idleSec", 20, 2, 600, &Settings::idleSec, intervals, QT_TRANSLATE_NOOP("Settings", "Idle"), QT_TRANSLATE_NOOP("Settings", "Network quiet")},
        {"normalSec", 5, 2, 600, &Settings::normalSec, intervals, QT_TRANSLATE_NOOP("Settings", "Normal"), QT_TRANSLATE_NOOP("Settings", "Regular monitoring")},
        {"busySec", 30, 2, 600, &Settings::busySec, intervals, QT_TRANSLATE_NOOP("Settings", "Busy"), QT_TRANSLATE_NOOP("Settings", "Other apps using bandwidth")},
        {"unstableSec", 3, 2, 600, &Settings::unstableSec, intervals, QT_TRANSLATE_NOOP("Settings", "Unstable"), QT_TRANSLATE_NOOP("Settings", "Diagnostic rate (first 20 probes)")},
        {"offlineSec", 10, 2, 600, &Settings::offlineSec, intervals, QT_TRANSLATE_NOOP("Settings", "Offline"), QT_TRANSLATE_NOOP("Settings", "Waiting for reconnection")},
        {"manualIntervalSec", 10, 2, 600, &Settings::manualIntervalSec, intervals, QT_TRANSLATE_NOOP("Settings", "Manual mode"),
         QT_TRANSLATE_NOOP("Settings", "Fixed interval in Manual mode")},
        {"busyKbps", 800, 50, 1000000, &Settings::busyKbps, thresholds, QT_TRANSLATE_NOOP("Settings", "Busy above (kbps)"),
         QT_TRANSLATE_NOOP("Settings", "Other traffic that counts as busy")},
        {"idleKbps", 30, 1, 100000, &Settings::idleKbps, thresholds, QT_TRANSLATE_NOOP("Settings", "Idle below (kbps)"), QT_TRANSLATE_NOOP("Settings", "Traffic that counts as idle")},
        {"jitterThresholdMs", 40, 5, 1000, &Settings::jitterThresholdMs, thresholds, QT_TRANSLATE_NOOP("Settings", "Jitter (ms)"),
         QT_TRANSLATE_NOOP("Settings", "Unstable above this jitter")},
        {"lossThresholdPct", 20, 1, 100, &Settings::lossThresholdPct, thresholds, QT_TRANSLATE_NOOP("Settings", "Packet loss (%)"),
         QT_TRANSLATE_NOOP("Settings", "Unstable at or above this loss")},
        {"speedBudgetMb", 40, 2, 500, &Settings::speedBudgetMb, limits, QT_TRANSLATE_NOOP("Settings", "Wi-Fi / Ethernet (MB)"),
         QT_TRANSLATE_NOOP("Settings", "Max per test on unmetered links")},
        {"meteredBudgetMb", 8, 1, 100, &Settings::meteredBudgetMb, limits, QT_TRANSLATE_NOOP("Settings", "Mobile / metered (MB)"),
         QT_TRANSLATE_NOOP("Settings", "Max per test on metered links")},
    };
    return ranges;
}

// Defaults come from the table, so a numeric member without a row would get no value here and
// would be neither written nor read.
Settings::Settings()
{
    for (const SettingRange &range : numericSettingRanges())
        this->*range.member = range.defaultValue;
}

QJsonObject Settings::toJson() const
{
    // QJsonObject sorts its keys; toJsonText() writes the file order itself.
    QJsonObject map;
    map.insert(QStringLiteral("adaptive"), adaptive);
    map.insert(QStringLiteral("backgroundChecks"), backgroundChecks);
    for (const SettingRange &range : numericSettingRanges())
        map.insert(QLatin1String(range.key), this->*range.member);
    // Without a backup the key is written as null, not left out; fromJson() reads null and an
    // absent key alike as no backup.
    map.insert(QStringLiteral("dnsBackup"), dnsBackup ? QJsonValue(*dnsBackup) : QJsonValue(QJsonValue::Null));
    return map;
}

// Assembles the text by hand to control the key order. With the defaults and no backup it runs
// adaptive, manualIntervalSec, backgroundChecks, then the table rows from idleSec on, and ends
// with "dnsBackup":null.
QByteArray Settings::toJsonText() const
{
    auto jsonOf = [](const QJsonValue &value) {
        // Wrap in an array to let QJsonDocument encode a single value compactly.
        QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        // Drops the brackets of the wrapping array: ["a"] becomes "a", with its quotes and escapes
        // intact.
        return text.mid(1, text.size() - 2);
    };
    auto boolText = [](bool b) { return b ? QByteArray("true") : QByteArray("false"); };

    QByteArray out = "{";
    // Writes the separating comma and the quoted name. A length of 1 means only the opening brace
    // is there, so the first key gets no comma. Names are not escaped, so they must be plain text.
    auto key = [&out](const char *name) {
        if (out.size() > 1)
            out += ',';
        out += '"';
        out += name;
        out += "\":";
    };
    key("adaptive");
    out += boolText(adaptive);
    key("manualIntervalSec");
    out += QByteArray::number(manualIntervalSec);
    key("backgroundChecks");
    out += boolText(backgroundChecks);
    for (const SettingRange &range : numericSettingRanges()) {
        // Already written as the second key; without this skip it would appear twice.
        if (range.member == &Settings::manualIntervalSec)
            continue;
        key(range.key);
        out += QByteArray::number(this->*range.member);
    }
    key("dnsBackup");
    if (dnsBackup) {
        // The backup's own keys in the order the program writes them ("index", "static",
        // "servers", then what names the change), any others after them; QJsonObject
        // alone would sort them.
        QByteArray backup = "{";
        QStringList keys = {QStringLiteral("index"), QStringLiteral("static"), QStringLiteral("servers"),
                            QStringLiteral("connection"), QStringLiteral("network"), QStringLiteral("families")};
        // Keys unknown to this list are appended, so a backup holding extra entries keeps them
        // when it is written again.
        for (const QString &other : dnsBackup->keys())
            if (!keys.contains(other))
                keys.append(other);
        for (const QString &name : keys) {
            // A listed key that the backup lacks is left out, not written as null.
            if (!dnsBackup->contains(name))
                continue;
            if (backup.size() > 1)
                backup += ',';
            // The name goes through the encoder too, since an unlisted key may contain characters
            // that need escaping.
            backup += jsonOf(QJsonValue(name)) + ':' + jsonOf(dnsBackup->value(name));
        }
        out += backup + '}';
    } else {
        out += "null";
    }
    out += '}';
    return out;
}

// Fills a local object and returns it only at the end, so a caller gets either complete settings
// or an exception, never a half-read set. Unknown top-level keys are ignored and will be absent
// from the next text written.
Settings Settings::fromJson(const QJsonObject &map)
{
    Settings s;
    s.adaptive = readBool(map, "adaptive");
    s.backgroundChecks = readBool(map, "backgroundChecks");
    for (const SettingRange &range : numericSettingRanges())
        s.*range.member = readNumber(map, range);

    const QJsonValue backup = map.value(QStringLiteral("dnsBackup"));
    // The backup is taken over whole; its inner keys and their types are not checked here.
    if (backup.isObject())
        s.dnsBackup = backup.toObject();
    else if (!backup.isUndefined() && !backup.isNull())
        throw SettingsFormatError("\"dnsBackup\" is not an object");
    return s;
}

// Copies by writing the text and reading it back, so the copy passes the same bounds as a loaded
// file: an idleSec of 1 in this object becomes 2 in the copy.
Settings Settings::copy() const
{
    const QJsonDocument decoded = QJsonDocument::fromJson(toJsonText());
    return fromJson(decoded.object());
}
