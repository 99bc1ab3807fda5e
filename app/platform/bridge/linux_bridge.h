#pragma once

#include "platform/bridge/command_runner.h"
#include "platform/bridge/linux_iproute.h"
#include "platform/bridge/platform_bridge.h"

#include <QDBusConnection>

#include <chrono>
#include <functional>

// The few things that cannot come from the root folder; tests replace them.
struct LinuxBridgeHooks
{
    // First IPv4 address of an interface; getifaddrs in the current namespace.
    std::function<std::optional<QString>(const QString &interfaceName)> ipv4Of;
    // Absolute path of a program in the system's program folders (/usr/sbin, /usr/bin,
    // /sbin, /bin; never PATH), or empty.
    std::function<QString(const QString &program)> findProgram;
    // Limit for each reading program (ip, iw).
    std::chrono::milliseconds readLimit = std::chrono::seconds(10);
    // The bus of NetworkManager and systemd-resolved; the system bus unless set.
    std::function<QDBusConnection()> systemBus;
    // Limit for each question to a service over the bus.
    std::chrono::milliseconds busLimit = std::chrono::seconds(3);
    // Limit for a change, which may wait for the user to authorise it.
    std::chrono::milliseconds changeLimit = std::chrono::minutes(2);
    // Quiet time after NetworkManager's last change signal before the change is told.
    std::chrono::milliseconds changeSettle = std::chrono::milliseconds(500);
    // Quiet time after the kernel's last link report: short, as a cut link is news.
    std::chrono::milliseconds linkSettle = std::chrono::milliseconds(50);
};

class LinkStateWatcher;
class NetworkChangeWatcher;

// The bridge on Linux: asks the kernel (`ip route get`) which interface carries traffic
// to the outside, NetworkManager over D-Bus what that connection is, and falls back to
// systemd-resolved, /proc and /sys under a root folder (tests give a fixture tree)
// where NetworkManager does not run. DNS changes go to the connection's stored settings
// through NetworkManager, or to the link through systemd-resolved; both services ask
// polkit, so no program is run as root. Between calls it keeps only the subscription to
// NetworkManager's change signals.
//
// Reading programs and bus calls get a time limit: a hung or missing one is a failed
// read of that detail, never a hang. Only a settings tool that cannot be started
// reaches the caller as a BridgeError.
class LinuxBridge : public PlatformBridge
{
public:
    explicit LinuxBridge(std::unique_ptr<CommandRunner> runner = makeProcessRunner(),
                         QString rootDir = QStringLiteral("/"), LinuxBridgeHooks hooks = {});
    ~LinuxBridge() override;

    // NetworkManager's change signals, a burst told once after `changeSettle`, and the
    // kernel's link reports (up, down, carrier), told after `linkSettle`.
    void setNetworkChangedHandler(std::function<void()> handler) override;

    QCoro::Task<QString> dataDir() override;
    QString dataDirRefusal() const override { return m_dataDirRefusal; }
    QCoro::Task<NetworkInfo> networkInfo() override;
    QCoro::Task<> startBackgroundNotification() override;
    QCoro::Task<> stopBackgroundNotification() override;
    QCoro::Task<std::optional<CounterPair>> trafficCounters() override;
    QCoro::Task<std::optional<QString>> setDns(int interfaceIndex, QStringList servers) override;
    QCoro::Task<std::optional<QString>> resetDns(int interfaceIndex) override;
    QCoro::Task<std::optional<QString>> flushDns() override;
    QCoro::Task<> openNetworkSettings() override;
    QCoro::Task<std::optional<WifiNeighbours>> wifiNeighbours() override;

    // Absent when the change is stored with the connection, untilReconnectNote() when
    // only systemd-resolved can make it.
    QCoro::Task<std::optional<QString>> dnsChangeNote(int interfaceIndex) override;
    // The reason when neither NetworkManager (for this interface) nor systemd-resolved
    // is there to make the change, as the change itself would end.
    QCoro::Task<std::optional<QString>> dnsChangeBlocker(int interfaceIndex) override;

private:
    QString m_dataDirRefusal;
    QString path(const QString &relative) const;
    QString classNetDir() const;
    // Standard output of a reading program that exited 0 within the limit; absent otherwise.
    QCoro::Task<std::optional<QString>> read(QString program, QStringList arguments);
    QDBusConnection bus() const;
    // The route of the probe target, IPv4 first; absent when no route leads there.
    // Without `ip`, the default route of /proc/net/route; `unreadable` is set when
    // that table cannot be read either.
    QCoro::Task<std::optional<KernelRoute>> outsideRoute(bool *unreadable);
    QCoro::Task<QStringList> dnsServersOf(QString interfaceName);
    QCoro::Task<std::optional<QString>> changeDns(int interfaceIndex, QStringList servers);

    std::unique_ptr<CommandRunner> m_runner;
    QString m_root;
    LinuxBridgeHooks m_hooks;
    std::function<void()> m_networkChanged;
    std::unique_ptr<NetworkChangeWatcher> m_watcher;
    std::unique_ptr<LinkStateWatcher> m_linkWatcher;
};
