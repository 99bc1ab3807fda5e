#pragma once

#include <QList>
#include <QString>

// One access point the Wi-Fi interface hears.
struct AccessPointSeen
{
    QString ssid;
    QString bssid;
    int frequencyMhz = 0;
    int strengthPct = 0; // 0 to 100
    bool operator==(const AccessPointSeen &) const = default;
};

// The access point in use and every other one heard, from the system's last scan.
struct WifiNeighbours
{
    AccessPointSeen own;
    QList<AccessPointSeen> others;
    bool operator==(const WifiNeighbours &) const = default;
};
