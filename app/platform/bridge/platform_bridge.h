#pragma once

#include "core/models/network_info.h"
#include "core/models/wifi_neighbours.h"

#include <QCoroTask>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

// Received and sent bytes since the system started counting, summed over `interfaces`
// (sorted; empty where the system gives one total only).
struct CounterPair
{
    qint64 received = 0;
    qint64 sent = 0;
    QStringList interfaces = {};
    bool operator==(const CounterPair &) const = default;
};

// A program that could not be started at all: the only bridge failure that reaches
// callers as an error rather than as a value.
class BridgeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// What flushDns gives where the system keeps no DNS cache at all: information for the
// user, not a failure.
inline QString noDnsCacheMessage()
{
    return QCoreApplication::translate("Platform", "This system keeps no DNS cache to flush.");
}

// The one way from the application to the operating system. Reads never fail (they give
// fallback records); changes complete with an optional message (absent = success).
class PlatformBridge
{
public:
    virtual ~PlatformBridge() = default;

    // The bridge of the platform the program was built for.
    static std::unique_ptr<PlatformBridge> create();

    // The per-user data directory, without a trailing separator. Empty when there is no
    // folder of the user's own to save in: the program then runs without saving, and
    // dataDirRefusal() says why.
    virtual QCoro::Task<QString> dataDir() = 0;
    virtual QString dataDirRefusal() const { return {}; }
    // The active connection; noneInfo() when nothing is up, unknownInfo() when reading failed.
    virtual QCoro::Task<NetworkInfo> networkInfo() = 0;
    virtual QCoro::Task<> startBackgroundNotification() = 0;
    virtual QCoro::Task<> stopBackgroundNotification() = 0;
    // Called on the event loop while background notification runs, whenever the system
    // reports that the network changed; the owner then reads networkInfo() again. A
    // bridge without such reports never calls it. An empty handler ends the calls.
    virtual void setNetworkChangedHandler(std::function<void()> /*handler*/) {}
    // System-wide byte counters, or absent when they cannot be read.
    virtual QCoro::Task<std::optional<CounterPair>> trafficCounters() = 0;
    // Absent on success, else a message for the user. Throws BridgeError when the
    // elevation program cannot be started at all.
    virtual QCoro::Task<std::optional<QString>> setDns(int interfaceIndex, QStringList servers) = 0;
    virtual QCoro::Task<std::optional<QString>> resetDns(int interfaceIndex) = 0;
    // A sentence the user should read before confirming a DNS change on this interface,
    // where the change behaves unlike a lasting one; absent otherwise. Never fails.
    virtual QCoro::Task<std::optional<QString>> dnsChangeNote(int interfaceIndex)
    {
        Q_UNUSED(interfaceIndex);
        co_return std::nullopt;
    }
    // Why no DNS change can be made on this interface at all (nothing on the system could
    // make it), for the user; absent when one may be tried. Asked before the user is, so
    // that nobody is asked about a change that cannot happen. Never fails.
    virtual QCoro::Task<std::optional<QString>> dnsChangeBlocker(int interfaceIndex)
    {
        Q_UNUSED(interfaceIndex);
        co_return std::nullopt;
    }
    // Absent on success; noDnsCacheMessage() (dns_change.h) where the system keeps no
    // cache to flush; else a message for the user.
    virtual QCoro::Task<std::optional<QString>> flushDns() = 0;
    // The access points around the Wi-Fi connection in use, from the system's last scan;
    // absent when the connection is not Wi-Fi or the system does not say. Sends nothing.
    virtual QCoro::Task<std::optional<WifiNeighbours>> wifiNeighbours() { co_return std::nullopt; }
    virtual QCoro::Task<> openNetworkSettings() = 0;
};
