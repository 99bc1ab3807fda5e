#pragma once

#include "platform/bridge/command_runner.h"
#include "platform/bridge/platform_bridge.h"

#include <chrono>
#include <functional>

// The few things that cannot come from the root folder; tests replace them.
struct LinuxBridgeHooks
{
    // First IPv4 address of an interface; getifaddrs in the current namespace.
    std::function<std::optional<QString>(const QString &interfaceName)> ipv4Of;
    // Absolute path of a program found on PATH, or empty.
    std::function<QString(const QString &program)> findProgram;
    // Limit for each reading program (iw, resolvectl dns, nmcli, flush-caches).
    std::chrono::milliseconds readLimit = std::chrono::seconds(10);
};

// The bridge on Linux: reads /proc and /sys under a root folder (tests give a fixture
// tree), asks systemd-resolved, iw and NetworkManager where they are installed, and
// changes DNS through pkexec resolvectl. It keeps no state between calls.
//
// Reading programs get a time limit: a hung or missing one is a failed read of that
// detail, never a hang. Only a program that cannot be started for a change (pkexec,
// resolvectl flush-caches, a settings tool) reaches the caller as a BridgeError.
class LinuxBridge : public PlatformBridge
{
public:
    explicit LinuxBridge(std::unique_ptr<CommandRunner> runner = makeProcessRunner(),
                         QString rootDir = QStringLiteral("/"), LinuxBridgeHooks hooks = {});

    QCoro::Task<QString> dataDir() override;
    QCoro::Task<NetworkInfo> networkInfo() override;
    QCoro::Task<> startBackgroundNotification() override;
    QCoro::Task<> stopBackgroundNotification() override;
    QCoro::Task<std::optional<CounterPair>> trafficCounters() override;
    QCoro::Task<std::optional<QString>> setDns(int interfaceIndex, QStringList servers) override;
    QCoro::Task<std::optional<QString>> resetDns(int interfaceIndex) override;
    QCoro::Task<std::optional<QString>> flushDns() override;
    QCoro::Task<> openNetworkSettings() override;

private:
    QString path(const QString &relative) const;
    QString classNetDir() const;
    // Standard output of a reading program that exited 0 within the limit; absent otherwise.
    QCoro::Task<std::optional<QString>> read(QString program, QStringList arguments);
    QCoro::Task<QStringList> dnsServersOf(QString interfaceName);
    QCoro::Task<> addNetworkManagerFacts(NetworkInfo *info, QString interfaceName);
    QCoro::Task<std::optional<QString>> elevatedResolvectl(int interfaceIndex, QStringList arguments);

    std::unique_ptr<CommandRunner> m_runner;
    QString m_root;
    LinuxBridgeHooks m_hooks;
};
