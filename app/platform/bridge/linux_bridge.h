#pragma once

#include "platform/bridge/command_runner.h"
#include "platform/bridge/platform_bridge.h"

// The bridge on Linux: reads /proc and /sys under a root folder (tests give a fixture
// tree), asks systemd-resolved and NetworkManager where they run, and changes DNS
// through pkexec resolvectl.
class LinuxBridge : public PlatformBridge
{
public:
    explicit LinuxBridge(std::unique_ptr<CommandRunner> runner = makeProcessRunner(),
                         QString rootDir = QStringLiteral("/"));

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
    std::unique_ptr<CommandRunner> m_runner;
    QString m_root;
};
