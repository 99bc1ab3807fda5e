#include "core/models/settings.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace {

// Pointers to the numeric fields, parallel to numericSettingRanges().
using IntField = int Settings::*;
const QList<IntField> &numericFields()
{
    static const QList<IntField> fields = {
        &Settings::manualIntervalSec, &Settings::idleSec, &Settings::normalSec,
        &Settings::busySec, &Settings::unstableSec, &Settings::offlineSec,
        &Settings::busyKbps, &Settings::idleKbps, &Settings::jitterThresholdMs,
        &Settings::lossThresholdPct, &Settings::speedBudgetMb, &Settings::meteredBudgetMb,
    };
    return fields;
}

const SettingRange &rangeOf(IntField field)
{
    return numericSettingRanges().at(numericFields().indexOf(field));
}

bool readBool(const QJsonObject &map, const char *key)
{
    const QJsonValue value = map.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isBool())
        throw SettingsFormatError(std::string("\"") + key + "\" is not a boolean");
    return value.toBool();
}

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
    if (!(truncated >= range.lowest))
        return range.lowest;
    if (truncated > range.highest)
        return range.highest;
    return int(truncated);
}

} // namespace

const QList<SettingRange> &numericSettingRanges()
{
    static const QList<SettingRange> ranges = {
        {"manualIntervalSec", 10, 2, 600},
        {"idleSec", 20, 2, 600},
        {"normalSec", 5, 2, 600},
        {"busySec", 30, 2, 600},
        {"unstableSec", 3, 2, 600},
        {"offlineSec", 10, 2, 600},
        {"busyKbps", 800, 50, 1000000},
        {"idleKbps", 30, 1, 100000},
        {"jitterThresholdMs", 40, 5, 1000},
        {"lossThresholdPct", 20, 1, 100},
        {"speedBudgetMb", 40, 2, 500},
        {"meteredBudgetMb", 8, 1, 100},
    };
    return ranges;
}

QJsonObject Settings::toJson() const
{
    // QJsonObject sorts its keys; toJsonText() writes the file order itself.
    QJsonObject map;
    map.insert(QStringLiteral("adaptive"), adaptive);
    map.insert(QStringLiteral("backgroundChecks"), backgroundChecks);
    for (IntField field : numericFields())
        map.insert(QLatin1String(rangeOf(field).key), this->*field);
    map.insert(QStringLiteral("dnsBackup"), dnsBackup ? QJsonValue(*dnsBackup) : QJsonValue(QJsonValue::Null));
    return map;
}

QByteArray Settings::toJsonText() const
{
    auto jsonOf = [](const QJsonValue &value) {
        // Wrap in an array to let QJsonDocument encode a single value compactly.
        QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        return text.mid(1, text.size() - 2);
    };
    auto boolText = [](bool b) { return b ? QByteArray("true") : QByteArray("false"); };

    QByteArray out = "{";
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
    for (IntField field : numericFields()) {
        if (field == &Settings::manualIntervalSec)
            continue;
        key(rangeOf(field).key);
        out += QByteArray::number(this->*field);
    }
    key("dnsBackup");
    if (dnsBackup) {
        // The backup's own keys in the order the program writes them ("index", "static",
        // "servers"), any others after them; QJsonObject alone would sort them.
        QByteArray backup = "{";
        QStringList keys = {QStringLiteral("index"), QStringLiteral("static"), QStringLiteral("servers")};
        for (const QString &other : dnsBackup->keys())
            if (!keys.contains(other))
                keys.append(other);
        for (const QString &name : keys) {
            if (!dnsBackup->contains(name))
                continue;
            if (backup.size() > 1)
                backup += ',';
            backup += jsonOf(QJsonValue(name)) + ':' + jsonOf(dnsBackup->value(name));
        }
        out += backup + '}';
    } else {
        out += "null";
    }
    out += '}';
    return out;
}

Settings Settings::fromJson(const QJsonObject &map)
{
    Settings s;
    s.adaptive = readBool(map, "adaptive");
    s.backgroundChecks = readBool(map, "backgroundChecks");
    for (IntField field : numericFields())
        s.*field = readNumber(map, rangeOf(field));

    const QJsonValue backup = map.value(QStringLiteral("dnsBackup"));
    if (backup.isObject())
        s.dnsBackup = backup.toObject();
    else if (!backup.isUndefined() && !backup.isNull())
        throw SettingsFormatError("\"dnsBackup\" is not an object");
    return s;
}

Settings Settings::copy() const
{
    const QJsonDocument decoded = QJsonDocument::fromJson(toJsonText());
    return fromJson(decoded.object());
}
