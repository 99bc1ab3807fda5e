#pragma once
// A bridge that records every DNS change and answers it with a chosen outcome; what it
// reports for the adapter follows a successful change, as the system's would. Every
// network read and every change is also told to `witness`, so a test can see what else
// had happened at that moment.

#include "net/engine/time_source.h"
#include "platform/bridge/platform_bridge.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace testing_support {

// How the bridge answers a DNS change.
enum class DnsOutcome { success, declined, failed, cannotStart };

struct DnsCall
{
    QString op; // "setDns" or "resetDns"
    int index = 0;
    QStringList servers;
    bool operator==(const DnsCall &) const = default;
};

} // namespace testing_support

// Declared before any test table uses them (GCC rejects a later declaration at -O1 and up).
Q_DECLARE_METATYPE(testing_support::DnsOutcome)
Q_DECLARE_METATYPE(testing_support::DnsCall)

namespace testing_support {

class RecordingBridge : public PlatformBridge
{
public:
    NetworkInfo info = unknownInfo();
    DnsOutcome outcome = DnsOutcome::success;
    // When set, the next DNS change waits for it (used once).
    std::shared_ptr<Completion> gate;
    QList<DnsCall> calls;
    int infoReads = 0;
    // What dnsChangeNote answers, and the interfaces it was asked about.
    std::optional<QString> changeNote;
    QList<int> notesAsked;
    // Called with "networkInfo", "setDns" or "resetDns" as each call arrives.
    std::function<void(const QString &call)> witness;

    QCoro::Task<QString> dataDir() override { co_return QStringLiteral("/nonexistent"); }
    QCoro::Task<NetworkInfo> networkInfo() override
    {
        ++infoReads;
        tell(QStringLiteral("networkInfo"));
        co_return NetworkInfo(info);
    }
    QCoro::Task<> startBackgroundNotification() override { co_return; }
    QCoro::Task<> stopBackgroundNotification() override { co_return; }
    QCoro::Task<std::optional<CounterPair>> trafficCounters() override
    {
        co_return std::optional<CounterPair>(CounterPair{0, 0});
    }
    QCoro::Task<std::optional<QString>> setDns(int index, QStringList servers) override
    {
        calls << DnsCall{QStringLiteral("setDns"), index, servers};
        tell(QStringLiteral("setDns"));
        co_return co_await answer(servers, true);
    }
    QCoro::Task<std::optional<QString>> resetDns(int index) override
    {
        calls << DnsCall{QStringLiteral("resetDns"), index, {}};
        tell(QStringLiteral("resetDns"));
        co_return co_await answer(QStringList(), false);
    }
    QCoro::Task<std::optional<QString>> dnsChangeNote(int index) override
    {
        notesAsked << index;
        co_return std::optional<QString>(changeNote);
    }
    QCoro::Task<std::optional<QString>> flushDns() override { co_return std::nullopt; }
    QCoro::Task<> openNetworkSettings() override { co_return; }

private:
    void tell(const QString &call)
    {
        if (witness)
            witness(call);
    }

    QCoro::Task<std::optional<QString>> answer(QStringList servers, bool manual)
    {
        if (auto g = std::exchange(gate, nullptr))
            co_await g->wait();
        switch (outcome) {
        case DnsOutcome::success:
            // What the system would then report for the adapter.
            info.staticDns = manual;
            info.dnsServers = manual ? servers : QStringList{QStringLiteral("192.168.1.1")};
            co_return std::nullopt;
        case DnsOutcome::declined:
            co_return QStringLiteral("Administrator permission was declined.");
        case DnsOutcome::failed:
            co_return QStringLiteral("Command failed (exit 1).");
        case DnsOutcome::cannotStart:
            throw BridgeError("pkexec could not be started");
        }
        co_return std::nullopt;
    }
};

// An adapter on automatic DNS from the router.
inline NetworkInfo wifiInfo()
{
    NetworkInfo info;
    info.type = QStringLiteral("wifi");
    info.name = QStringLiteral("Wi-Fi");
    info.gateway = QStringLiteral("192.168.1.1");
    info.localIp = QStringLiteral("192.168.1.20");
    info.dnsServers = QStringList{QStringLiteral("192.168.1.1")};
    info.interfaceIndex = 12;
    info.staticDns = false;
    return info;
}

} // namespace testing_support
