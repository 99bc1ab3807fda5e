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

// The user settings. The numeric fields take their defaults from numericSettingRanges();
// settings.json holds "adaptive", "manualIntervalSec", "backgroundChecks", the other
// numeric settings in table order, then "dnsBackup".
struct Settings
{
    Settings();

    bool adaptive = true;
    int manualIntervalSec;
    bool backgroundChecks = true;
    int idleSec;
    int normalSec;
    int busySec;
    int unstableSec;
    int offlineSec;
    int busyKbps;
    int idleKbps;
    int jitterThresholdMs;
    int lossThresholdPct;
    int speedBudgetMb;
    int meteredBudgetMb;
    // The adapter's DNS configuration saved before the program changed it:
    // {"index": int, "static": bool, "servers": [text]} (core/models/dns_backup.h reads
    // and makes it). Not inspected here.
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

// One numeric setting, described once: its key in settings.json, its default, the range
// both the settings file and the settings page hold it to, the field it fills, and the
// section, label and help line of its input on the settings page.
struct SettingRange
{
    const char *key;
    int defaultValue;
    int lowest;
    int highest;
    int Settings::*member;
    const char *section;
    const char *label;
    const char *help;
};

// Every numeric setting, in the order of the settings page.
const QList<SettingRange> &numericSettingRanges();
