/*
 * Turns the raw records of a WLAN query into the details of the connected interface or the list of
 * access points around it. Both readers first check whether the API could be opened and its
 * interfaces listed, then let connectedInterface() choose one interface and work from that one
 * alone. No Windows call is made here, so the results depend only on the record and the
 * description passed in. What cannot be told for certain, such as an ambiguous band, is left
 * absent rather than guessed.
 */
#include "platform/bridge/wlan_api.h"

#include "platform/bridge/wlan_details.h"

#include <algorithm>

namespace {

// DOT11_PHY_TYPE values.
enum Phy : quint32 { ofdm = 4, hrdsss = 5, erp = 6, ht = 7, vht = 8, dmg = 9, he = 10, eht = 11 };

constexpr quint32 interfaceConnected = 1;

bool mayUseSixGhz(quint32 phyType)
{
    return phyType == he || phyType == eht;
}

// 6 GHz channels are 2 and 1, 5, 9 ... 233.
bool isSixGhzNumber(quint32 channel)
{
    return channel == 2 || (channel >= 1 && channel <= 233 && channel % 4 == 1);
}

// The result points into `record` and must not outlive it; null means that no interface is
// connected. The first connected one is only the fallback: the loop goes on, and one whose
// description matches wins.
const WlanInterfaceRecord *connectedInterface(const WlanRecord &record, const std::optional<QString> &adapterDescription)
{
    const WlanInterfaceRecord *chosen = nullptr;
    for (const WlanInterfaceRecord &entry : record.interfaces) {
        if (entry.state != interfaceConnected)
            continue;
        if (!chosen)
            chosen = &entry;
        if (adapterDescription && entry.description == *adapterDescription)
            return &entry;
    }
    return chosen;
}

constexpr int bssidSize = 6;

// Windows maps -100 to -50 dBm onto a quality of 0 to 100; the same where only the RSSI came.
int strengthOf(const WlanBssRecord &entry)
{
    // A quality of 0 counts as not given, and so does an RSSI of 0 or above. From the RSSI alone,
    // -65 dBm gives (-65 + 100) * 2 = 70, and -40 gives 120, clamped to 100.
    if (entry.linkQuality > 0)
        return int(std::min<quint32>(entry.linkQuality, 100));
    if (entry.rssiDbm >= 0)
        return 0;
    return std::clamp((entry.rssiDbm + 100) * 2, 0, 100);
}

AccessPointSeen seenOf(const WlanBssRecord &entry)
{
    AccessPointSeen seen;
    seen.ssid = ssidText(entry.ssid).value_or(QString());
    seen.bssid = QString::fromLatin1(entry.bssid.toHex(':').toUpper());
    seen.frequencyMhz = int(std::min<quint32>(entry.centreFrequencyKhz / 1000, 100000));
    seen.strengthPct = strengthOf(entry);
    return seen;
}

} // namespace

std::optional<QString> radioTypeForPhy(quint32 phyType)
{
    switch (phyType) {
    case ofdm:
        return QStringLiteral("802.11a");
    case hrdsss:
        return QStringLiteral("802.11b");
    case erp:
        return QStringLiteral("802.11g");
    case ht:
        return QStringLiteral("802.11n");
    case vht:
        return QStringLiteral("802.11ac");
    case dmg:
        return QStringLiteral("802.11ad");
    case he:
        return QStringLiteral("802.11ax");
    case eht:
        return QStringLiteral("802.11be");
    default:
        return std::nullopt;
    }
}

std::optional<QString> bandForChannel(quint32 channel, quint32 phyType)
{
    // Some channel numbers exist in two bands, and only Wi-Fi 6 and 7 types can be in the 6 GHz
    // one. Channel 149 is "5 GHz" for vht but absent for he, because 149 % 4 is 1; channel 36 is
    // "5 GHz" for both.
    const bool ambiguous = mayUseSixGhz(phyType) && isSixGhzNumber(channel);
    if (channel >= 1 && channel <= 14)
        return ambiguous ? std::nullopt : std::optional<QString>(QStringLiteral("2.4 GHz"));
    if (channel >= 32 && channel <= 177)
        return ambiguous ? std::nullopt : std::optional<QString>(QStringLiteral("5 GHz"));
    if (channel > 177 && channel <= 233 && mayUseSixGhz(phyType))
        return QStringLiteral("6 GHz");
    return std::nullopt;
}

std::optional<QString> ssidText(const QByteArray &ssid)
{
    // An SSID has at most 32 bytes, so anything beyond that is cut off before decoding.
    const QString text = printableName(QString::fromUtf8(ssid.left(32)));
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

WlanReading readWlanRecord(const WlanRecord &record, const std::optional<QString> &adapterDescription)
{
    WlanReading reading;
    if (record.openError != 0 || record.enumError != 0)
        return reading;
    // Set before an interface is chosen, so having no connection or being refused the details
    // still counts as an answer, and networkInfo() does not start netsh for it.
    reading.usable = true;
    const WlanInterfaceRecord *chosen = connectedInterface(record, adapterDescription);
    if (!chosen)
        return reading;
    // Windows 11 24H2 and later answer this without location permission.
    constexpr quint32 accessDenied = 5;
    if (chosen->connectionError == accessDenied) {
        reading.locationDenied = true;
        return reading;
    }
    if (chosen->connectionError != 0)
        return reading;
    WlanInfo &info = reading.info;
    info.ssid = ssidText(chosen->ssid);
    // Capped while still unsigned: a huge value cast to int first could turn negative.
    info.signalPct = int(std::min<quint32>(chosen->signalQuality, 100));
    info.radioType = radioTypeForPhy(chosen->phyType);
    if (chosen->channel)
        info.band = bandForChannel(*chosen->channel, chosen->phyType);
    // A rate of 0 stays unset, so networkInfo() keeps the link speed it already has. 866700 kbit/s
    // gives 866.7.
    if (chosen->rxRateKbps > 0)
        info.rxMbps = chosen->rxRateKbps / 1000.0;
    return reading;
}

std::optional<WifiNeighbours> readWlanNeighbours(const WlanRecord &record,
                                                 const std::optional<QString> &adapterDescription)
{
    if (record.openError != 0 || record.enumError != 0)
        return std::nullopt;
    const WlanInterfaceRecord *chosen = connectedInterface(record, adapterDescription);
    // Without a full six-byte BSSID of its own, the connected access point could not be told from
    // its neighbours.
    if (!chosen || chosen->bssListError != 0 || chosen->bssid.size() != bssidSize)
        return std::nullopt;
    // A crowded street has dozens; past these the picture does not change.
    constexpr int mostOthers = 64;
    WifiNeighbours neighbours;
    bool haveOwn = false;
    for (const WlanBssRecord &entry : chosen->bssList) {
        if (entry.bssid.size() != bssidSize)
            continue;
        if (entry.bssid == chosen->bssid) {
            // The same access point may be listed once per radio: it is never its own neighbour.
            if (!haveOwn)
                neighbours.own = seenOf(entry);
            haveOwn = true;
        } else if (neighbours.others.size() < mostOthers) {
            // Past the cap, entries are skipped but the loop goes on, since the connected access
            // point may come late in the list.
            neighbours.others.append(seenOf(entry));
        }
    }
    // A list without the connected access point gives no result at all, even if neighbours were
    // found.
    if (!haveOwn)
        return std::nullopt;
    return neighbours;
}
