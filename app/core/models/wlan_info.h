#pragma once

#include <QString>

#include <optional>

// What the Wi-Fi interface report yields; every field is absent when not found.
struct WlanInfo
{
    std::optional<QString> ssid;
    std::optional<QString> radioType;
    std::optional<QString> band;
    std::optional<int> signalPct;
    std::optional<double> rxMbps;

    bool operator==(const WlanInfo &) const = default;
};
