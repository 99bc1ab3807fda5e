#include "platform/bridge/linux_bridge.h"

#include "platform/bridge/data_dir.h"

#include <QDir>
#include <QProcessEnvironment>

namespace {
std::optional<QString> envValue(const char *name)
{
    if (!qEnvironmentVariableIsSet(name))
        return std::nullopt;
    return qEnvironmentVariable(name);
}
} // namespace

LinuxBridge::LinuxBridge(std::unique_ptr<CommandRunner> runner, QString rootDir)
    : m_runner(std::move(runner))
    , m_root(std::move(rootDir))
{
}

QCoro::Task<QString> LinuxBridge::dataDir()
{
    co_return linuxDataDir(envValue("XDG_CONFIG_HOME"), envValue("HOME"), QDir::tempPath());
}

// The remaining operations are filled in with the Linux readers.
QCoro::Task<NetworkInfo> LinuxBridge::networkInfo() { co_return unknownInfo(); }
QCoro::Task<> LinuxBridge::startBackgroundNotification() { co_return; }
QCoro::Task<> LinuxBridge::stopBackgroundNotification() { co_return; }
QCoro::Task<std::optional<CounterPair>> LinuxBridge::trafficCounters() { co_return std::nullopt; }
QCoro::Task<std::optional<QString>> LinuxBridge::setDns(int, QStringList) { co_return QStringLiteral("Not supported yet."); }
QCoro::Task<std::optional<QString>> LinuxBridge::resetDns(int) { co_return QStringLiteral("Not supported yet."); }
QCoro::Task<std::optional<QString>> LinuxBridge::flushDns() { co_return QStringLiteral("Not supported yet."); }
QCoro::Task<> LinuxBridge::openNetworkSettings() { co_return; }
