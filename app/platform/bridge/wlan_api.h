#pragma once

#include "core/models/wifi_neighbours.h"
#include "core/models/wlan_info.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// One access point of WlanGetNetworkBssList (a WLAN_BSS_ENTRY), from the last scan.
struct WlanBssRecord
{
    QByteArray ssid;                // dot11Ssid, up to 32 bytes
    QByteArray bssid;               // dot11Bssid, 6 bytes
    qint32 rssiDbm = 0;             // lRssi
    quint32 linkQuality = 0;        // uLinkQuality, 0 to 100
    quint32 centreFrequencyKhz = 0; // ulChCenterFrequency
};

// What the Windows WLAN API (wlanapi.dll) answered about the Wi-Fi interfaces, in its own
// terms; tests hand in recorded ones.
struct WlanInterfaceRecord
{
    QString description; // strInterfaceDescription
    quint32 state = 0;   // WLAN_INTERFACE_STATE (1: connected)
    // WlanQueryInterface for the current connection: its result (0: success; 5,
    // ERROR_ACCESS_DENIED, where Windows wants location permission first) and what it gave.
    quint32 connectionError = 0;
    QByteArray ssid;           // DOT11_SSID, up to 32 bytes
    quint32 signalQuality = 0; // 0 to 100
    quint32 phyType = 0;       // DOT11_PHY_TYPE
    quint32 rxRateKbps = 0;
    // wlan_intf_opcode_channel_number, where the driver gives it.
    std::optional<quint32> channel;
    QByteArray bssid; // the access point in use (dot11Bssid of the connection), 6 bytes
    // WlanGetNetworkBssList, asked only for the neighbours: its result and the entries.
    quint32 bssListError = 0;
    QList<WlanBssRecord> bssList;
};

struct WlanRecord
{
    quint32 openError = 0; // WlanOpenHandle
    quint32 enumError = 0; // WlanEnumInterfaces
    QList<WlanInterfaceRecord> interfaces;
};

// Asks the WLAN API about the interfaces now. Quick (a call to the local WLAN service).
class WlanApi
{
public:
    virtual ~WlanApi() = default;
    virtual WlanRecord query() = 0;
    // The same with every connected interface's BSS list from its last scan (no new scan).
    virtual WlanRecord queryWithNeighbours() { return query(); }
};

// Windows' WLAN API, loaded at run time; null where wlanapi.dll or its calls are missing.
// Defined on Windows only.
std::unique_ptr<WlanApi> systemWlanApi();

// What a record says about the connected Wi-Fi network.
struct WlanReading
{
    // False when the API could not be used at all: the caller asks netsh instead.
    bool usable = false;
    // Windows refused the details for want of location permission.
    bool locationDenied = false;
    WlanInfo info;
};

// Reads the connected interface: the one whose description is the adapter's, else the
// first connected one. No connected interface gives a usable reading without details.
WlanReading readWlanRecord(const WlanRecord &record, const std::optional<QString> &adapterDescription);

// The access point in use and the others the connected interface heard (the one whose
// description is the adapter's, else the first connected one), strength from the link
// quality (from the RSSI where the quality is missing). Absent when the API failed, no
// interface is connected, the list could not be read or the access point in use is not
// in it; entries without a 6-byte BSSID are dropped, and past 64 others the rest.
std::optional<WifiNeighbours> readWlanNeighbours(const WlanRecord &record,
                                                 const std::optional<QString> &adapterDescription);

// "802.11ac" and the like for a DOT11_PHY_TYPE; absent for the old and unknown kinds.
std::optional<QString> radioTypeForPhy(quint32 phyType);

// The band of a channel number, where the number tells it: 6 GHz channels reuse the
// numbers of the other bands, so with a radio that may use 6 GHz (802.11ax and later) a
// number both bands have tells nothing.
std::optional<QString> bandForChannel(quint32 channel, quint32 phyType);

// The SSID's bytes as text: UTF-8 (a bad sequence becomes U+FFFD), with control and
// direction-changing characters replaced by U+FFFD so the name cannot rearrange or hide
// the text around it; absent when empty.
std::optional<QString> ssidText(const QByteArray &ssid);
