#pragma once

#include "core/models/wifi_neighbours.h"

#include <QCoroTask>
#include <QDBusConnection>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

// What NetworkManager knows about the connection that carries traffic to the outside,
// read over D-Bus, and the persistent DNS change of that connection.

// The connection as NetworkManager describes it.
struct NmNetwork
{
    QString interfaceName;
    QString kind; // "wifi", "ethernet", "cellular" or "other", as the device type says
    bool vpn = false;
    std::optional<QString> ssid;
    std::optional<QString> connectionName; // the profile's name, as the user sees it
    std::optional<int> signalPct;
    std::optional<double> linkMbps;
    std::optional<double> frequencyMhz;
    QStringList ipv4Addresses;
    QStringList ipv6Addresses;
    std::optional<QString> gateway;
    QStringList dnsServers; // the connection's upstream servers, IPv4 first
    bool metered = false;   // NetworkManager's "yes" or "guess yes"
    std::optional<bool> osInternet;
    std::optional<bool> staticDns;
    std::optional<QString> connectionUuid; // the stored connection the active one runs
};

// Absent when NetworkManager is not running or does not answer in time. With
// `routeInterface` (the interface the kernel routes the probe target through) the device
// of that interface is described; otherwise, or when NetworkManager does not manage it,
// the primary connection. A running NetworkManager with nothing connected gives a
// record with an empty interface name.
QCoro::Task<std::optional<NmNetwork>> readNetworkManager(QDBusConnection bus, QString routeInterface,
                                                         std::chrono::milliseconds limit);

// The interfaces of NetworkManager's Wi-Fi, Ethernet and mobile devices; absent when it
// does not answer.
QCoro::Task<std::optional<QStringList>> networkManagerOutsideInterfaces(QDBusConnection bus,
                                                                        std::chrono::milliseconds limit);

// The outcome of a change through NetworkManager: not handled when it does not run or
// does not manage the interface (another way may then be tried); otherwise absent
// failure on success, or the message for the user.
struct NmChangeOutcome
{
    bool handled = false;
    std::optional<QString> failure;
};

// Sets the DNS servers of the connection active on `interfaceName` in its stored
// settings, ignoring the automatic ones, and applies them to the device at once; empty
// `servers` puts both families back to automatic DNS. A failed apply puts the stored
// settings back, so nothing is left half-changed. `readLimit` bounds the questions,
// `changeLimit` the calls that may wait for the user to authorise them.
QCoro::Task<NmChangeOutcome> changeNetworkManagerDns(QDBusConnection bus, QString interfaceName, QStringList servers,
                                                     std::chrono::milliseconds readLimit,
                                                     std::chrono::milliseconds changeLimit);

// "wifi", "ethernet", "cellular" or "other" for NetworkManager's device type number.
QString nmDeviceKind(uint deviceType);

// True for NetworkManager's metered states "yes" (1) and "guess yes" (3).
bool nmMetered(uint metered);

// The address text of an IPv4 address as NetworkManager's "au" arrays hold it.
QString nmIpv4Text(uint networkOrder);

// The access point the Wi-Fi device of `interfaceName` uses and every other one in its
// last scan; absent when NetworkManager does not answer, the device is not Wi-Fi or has
// no access point in use.
QCoro::Task<std::optional<WifiNeighbours>> readWifiNeighbours(QDBusConnection bus, QString interfaceName,
                                                              std::chrono::milliseconds limit);
