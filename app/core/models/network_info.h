#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The description of the active network connection, as read by the bridge.
struct NetworkInfo
{
    // "wifi", "ethernet", "cellular", "other", "none" or "unknown"
    QString type = QStringLiteral("unknown");
    std::optional<QString> name;
    std::optional<QString> details;
    std::optional<int> signalPct;
    std::optional<double> linkMbps;
    std::optional<QString> gateway;
    std::optional<QString> localIp;
    QStringList dnsServers;
    std::optional<int> interfaceIndex;
    std::optional<bool> staticDns;
    std::optional<bool> osInternet;
    // The system's own name for the stored connection profile in use (NetworkManager's
    // connection UUID), so that a DNS change can later be undone on that profile and no
    // other; absent where the system keeps no such profiles.
    std::optional<QString> connectionId;
    // The user or the system marked the connection as paid by the megabyte (a phone's
    // hotspot): the speed test then keeps the small budget and asks first, whatever the
    // kind of link. Mobile data counts as metered without this mark.
    bool metered = false;
    // Windows withheld the Wi-Fi details (name, signal, radio) for want of location
    // permission, which Windows 11 24H2 and later ask for.
    bool wlanLocationDenied = false;

    bool operator==(const NetworkInfo &) const = default;
};

// Not read yet, or reading failed.
NetworkInfo unknownInfo();
// No active adapter.
NetworkInfo noneInfo();

// True when the connection is up but has no usable IPv4 address: the bridge then reports
// an IPv6 local address, or a self-assigned IPv4 one (169.254/16). Probes and DNS tests
// use IPv6 addresses on such a network.
bool networkLacksIpv4(const NetworkInfo &info);

// True on mobile data and on any connection marked metered.
bool isMetered(const NetworkInfo &info);

// The display text of a type code: Wi-Fi, Mobile data, Ethernet, Disconnected, Other, Unknown.
QString typeLabel(const QString &type);
