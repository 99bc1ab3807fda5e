#pragma once

#include "core/models/network_info.h"
#include "core/models/wifi_neighbours.h"
#include "net/checkup/checkup.h"

#include <optional>

class PlatformBridge;

// The Wi-Fi channel of a frequency (2.4, 5 and 6 GHz bands); 0 for none of them.
int wifiChannel(int frequencyMhz);
// "2.4 GHz", "5 GHz" or "6 GHz"; empty for anything else.
QString wifiBand(int frequencyMhz);

// A neighbour counts against a channel when it is heard at half strength or more and
// shares the channel: on 2.4 GHz any channel within 4 of it overlaps, on the wider bands
// only the same one does.
inline constexpr int strongNeighbourPct = 50;
int strongNeighboursOn(const QList<AccessPointSeen> &others, int frequencyMhz);

// The finding on the link: medium and speed; on Wi-Fi the signal, band and channel and
// how many strong networks share the channel (3 are worth a look, 6 a problem), with the
// freest of the 2.4 GHz channels 1, 6 and 11 (when fewer than 3 strong networks
// share it) or 5 GHz (when fewer than 3 strong networks use it) as the advice.
CheckFinding linkFinding(const NetworkInfo &info, const std::optional<WifiNeighbours> &wifi);

// Reads the connection and, on Wi-Fi, the access points around it; sends nothing.
QCoro::Task<CheckFinding> checkLink(PlatformBridge *bridge);
