#pragma once

#include <QJsonObject>

#include <optional>
#include <stdexcept>

// Raised by Settings::fromJson when a stored value has the wrong JSON type.
class SettingsFormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The user settings. The field order is the key order of settings.json.
struct Settings
{
    bool adaptive = true;
    int manualIntervalSec = 10;
    bool backgroundChecks = true;
    int idleSec = 20;
    int normalSec = 5;
    int busySec = 30;
    int unstableSec = 3;
    int offlineSec = 10;
    int busyKbps = 800;
    int idleKbps = 30;
    int jitterThresholdMs = 40;
    int lossThresholdPct = 20;
    int speedBudgetMb = 40;
    int meteredBudgetMb = 8;
    // The adapter's DNS configuration saved before the program changed it:
    // {"index": int, "static": bool, "servers": [text]}. Not inspected here.
    std::optional<QJsonObject> dnsBackup;

    // Every key present, in the order above.
    QJsonObject toJson() const;
    // Missing or null keys take their defaults; numbers are truncated toward zero and
    // limited to their range. Throws SettingsFormatError on a value of the wrong type.
    static Settings fromJson(const QJsonObject &map);
    // The compact UTF-8 JSON text of toJson(), keys in field order.
    QByteArray toJsonText() const;

    // A deep, independent copy taken through the JSON text form, so every number of
    // the copy lies inside its range.
    Settings copy() const;

    bool operator==(const Settings &) const = default;
};

// The range of one numeric setting, as the settings file and the settings page enforce it.
struct SettingRange
{
    const char *key;
    int defaultValue;
    int lowest;
    int highest;
};

// The numeric settings in file order.
const QList<SettingRange> &numericSettingRanges();
