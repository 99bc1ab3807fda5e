#include "platform/bridge/linux_bridge.h"

#include "platform/bridge/system_programs_linux.h"
#include <QCoreApplication>

#include "platform/bridge/data_dir.h"
#include "platform/bridge/dns_change.h"
#include "platform/bridge/linux_iw.h"
#include "platform/bridge/linux_ipv4.h"
#include "platform/bridge/linux_link_watch.h"
#include "platform/bridge/linux_nm.h"
#include "platform/bridge/linux_nm_watch.h"
#include "platform/bridge/linux_resolv.h"
#include "platform/bridge/linux_resolved.h"
#include "platform/bridge/linux_sysfs.h"
#include "platform/bridge/proc_net_dev.h"
#include "platform/bridge/proc_route.h"
#include "platform/bridge/wlan_details.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>

namespace {
// /proc files report a size of 0, so they are read to the end rather than by size; the
// cap keeps a runaway fixture or a huge routing table from eating memory.
std::optional<QString> readProcFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.read(4 * 1024 * 1024);
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return QString::fromUtf8(data);
}

struct SettingsTool
{
    const char *program;
    const char *argument;
};

QString noInterfaceMessage(int index)
{
    return QCoreApplication::translate("Platform", "No network interface has index %1.").arg(index);
}

// The probe target of each family, IPv4 first.
QList<QStringList> routeLookups()
{
    const QStringList ipv4{QStringLiteral("-j"), QStringLiteral("-4"), QStringLiteral("route"), QStringLiteral("get"),
                           QStringLiteral("1.1.1.1")};
    const QStringList ipv6{QStringLiteral("-j"), QStringLiteral("-6"), QStringLiteral("route"), QStringLiteral("get"),
                           QStringLiteral("2606:4700:4700::1111")};
    return {ipv4, ipv6};
}

QString noDnsServiceMessage()
{
    return QCoreApplication::translate("Platform", "Neither NetworkManager nor systemd-resolved runs here, so the DNS servers cannot be changed.");
}
} // namespace

LinuxBridge::LinuxBridge(std::unique_ptr<CommandRunner> runner, QString rootDir, LinuxBridgeHooks hooks)
    : m_runner(std::move(runner))
    , m_root(std::move(rootDir))
    , m_hooks(std::move(hooks))
{
    if (!m_hooks.ipv4Of)
        m_hooks.ipv4Of = firstIpv4Address;
    if (!m_hooks.systemBus)
        m_hooks.systemBus = [] { return QDBusConnection::systemBus(); };
    if (!m_hooks.findProgram)
        m_hooks.findProgram = findSystemProgram;
}

QString LinuxBridge::path(const QString &relative) const
{
    return QDir(m_root).filePath(relative);
}

QString LinuxBridge::classNetDir() const
{
    return path(QStringLiteral("sys/class/net"));
}

QCoro::Task<QString> LinuxBridge::dataDir()
{
    const QString dir = linuxDataDir(environmentValue("XDG_CONFIG_HOME"), environmentValue("HOME"), QDir::tempPath());
    // Never a folder someone else owns or may write to (the temporary folder's is
    // anyone's to make first).
    m_dataDirRefusal = preparePrivateDataDir(dir);
    co_return m_dataDirRefusal.isEmpty() ? dir : QString();
}

QCoro::Task<std::optional<QString>> LinuxBridge::read(QString program, QStringList arguments)
{
    // A missing program is found out here: asking the runner to start one costs its
    // whole start-up wait before it gives up.
    const QString path = m_hooks.findProgram(program);
    if (path.isEmpty())
        co_return std::nullopt;
    const CommandOutput out = co_await m_runner->run(path, arguments, m_hooks.readLimit);
    if (!out.started || out.timedOut || out.exitCode != 0)
        co_return std::nullopt;
    co_return QString::fromLocal8Bit(out.standardOutput);
}

QDBusConnection LinuxBridge::bus() const
{
    return m_hooks.systemBus();
}

QCoro::Task<std::optional<KernelRoute>> LinuxBridge::outsideRoute(bool *unreadable)
{
    // The kernel's own lookup honours policy rules and a VPN's split routes (0/1 and
    // 128/1), which a reading of the main table alone would miss. It only asks the
    // kernel: nothing is sent to the target.
    const QList<QStringList> families = routeLookups();
    const QString netDir = classNetDir();
    if (!m_hooks.findProgram(QStringLiteral("ip")).isEmpty()) {
        for (const QStringList &arguments : families) {
            const auto report = co_await read(QStringLiteral("ip"), arguments);
            const auto route = report ? parseIpRouteGet(report->toUtf8()) : std::nullopt;
            if (route && interfaceIsUp(netDir, route->interfaceName))
                co_return route;
        }
        // The kernel keeps routing through a link that lost its carrier; the main
        // table then names the default route that still works, if any.
    }

    const auto routeText = readProcFile(path(QStringLiteral("proc/net/route")));
    const auto routes = routeText ? parseProcRoute(*routeText) : std::nullopt;
    if (!routes) {
        *unreadable = true;
        co_return std::nullopt;
    }
    const auto isUp = [&netDir](const QString &name) { return interfaceIsUp(netDir, name); };
    const auto route = pickDefaultRoute(*routes, isUp);
    if (!route)
        co_return std::nullopt;
    KernelRoute kernel;
    kernel.interfaceName = route->interfaceName;
    if (route->hasGateway())
        kernel.gateway = ipv4Text(route->gateway);
    co_return kernel;
}

QCoro::Task<NetworkInfo> LinuxBridge::networkInfo()
{
    try {
        bool unreadable = false;
        const auto route = co_await outsideRoute(&unreadable);
        const QString routeInterface = route ? route->interfaceName : QString();
        const auto nm = co_await readNetworkManager(bus(), routeInterface, m_hooks.busLimit);
        if (!route && (!nm || nm->interfaceName.isEmpty()))
            co_return unreadable && !nm ? unknownInfo() : noneInfo();

        const QString netDir = classNetDir();
        const QString ifname = route ? route->interfaceName : nm->interfaceName;
        NetworkInfo info;
        info.type = interfaceKind(netDir, ifname);
        info.name = ifname;
        info.details = interfaceDriver(netDir, ifname);
        info.linkMbps = interfaceSpeedMbps(netDir, ifname);
        info.interfaceIndex = interfaceIndex(netDir, ifname);
        if (route)
            info.gateway = route->gateway;
        info.localIp = m_hooks.ipv4Of(ifname);

        if (nm && !nm->interfaceName.isEmpty()) {
            info.type = nm->kind;
            if (nm->linkMbps)
                info.linkMbps = nm->linkMbps;
            if (!info.gateway)
                info.gateway = nm->gateway;
            if (!info.localIp && !nm->ipv4Addresses.isEmpty())
                info.localIp = nm->ipv4Addresses.constFirst();
            if (!info.localIp && !nm->ipv6Addresses.isEmpty())
                info.localIp = nm->ipv6Addresses.constFirst();
            info.dnsServers = nm->dnsServers;
            info.staticDns = nm->staticDns;
            info.connectionId = nm->connectionUuid;
            info.osInternet = nm->osInternet;
            info.signalPct = nm->signalPct;
            // What the user called the network, rather than the kernel's interface name.
            if (nm->ssid)
                info.name = nm->ssid;
            else if (nm->connectionName)
                info.name = nm->connectionName;
            if (nm->frequencyMhz)
                info.details = bandForFrequency(*nm->frequencyMhz);
            if (nm->vpn)
                info.details = QStringLiteral("VPN");
            // A hotspot the user or NetworkManager marked metered stays the Wi-Fi it is;
            // the speed test reads the mark for its budget and question.
            info.metered = nm->metered;
        } else if (info.type == QLatin1String("wifi")) {
            const QStringList iwArguments{QStringLiteral("dev"), ifname, QStringLiteral("link")};
            const auto report = co_await read(QStringLiteral("iw"), iwArguments);
            const WlanInfo wlan = parseIwLink(report.value_or(QString()));
            info.signalPct = wlan.signalPct;
            if (wlan.ssid)
                info.name = wlan.ssid;
            if (const std::optional<QString> details = wlanDetails(wlan))
                info.details = details;
            if (wlan.rxMbps)
                info.linkMbps = wlan.rxMbps;
        }
        if (!info.localIp && route)
            info.localIp = route->source;
        if (info.dnsServers.isEmpty())
            info.dnsServers = co_await dnsServersOf(ifname);
        co_return info;
    } catch (const std::exception &) {
        co_return unknownInfo();
    }
}

QCoro::Task<QStringList> LinuxBridge::dnsServersOf(QString interfaceName)
{
    // systemd-resolved keeps per-link servers, and /etc/resolv.conf then names only its
    // local stub, which would measure resolved's own cache rather than a server.
    if (const auto index = interfaceIndex(classNetDir(), interfaceName)) {
        const auto servers = co_await resolvedLinkServers(bus(), *index, m_hooks.busLimit);
        if (servers && !servers->isEmpty())
            co_return *servers;
    }
    const auto resolvConf = readProcFile(path(QStringLiteral("etc/resolv.conf")));
    QStringList servers = parseResolvConf(resolvConf.value_or(QString()));
    servers.removeIf([](const QString &server) { return QHostAddress(server).isLoopback(); });
    co_return servers;
}

LinuxBridge::~LinuxBridge() = default;

void LinuxBridge::setNetworkChangedHandler(std::function<void()> handler)
{
    m_networkChanged = std::move(handler);
}

QCoro::Task<> LinuxBridge::startBackgroundNotification()
{
    if (m_watcher)
        co_return;
    // Through the member, so a handler set after the start is still the one called.
    const auto tell = [this] {
        if (m_networkChanged)
            m_networkChanged();
    };
    m_watcher = std::make_unique<NetworkChangeWatcher>(bus(), tell, m_hooks.changeSettle);
    m_watcher->start();
    // Where NetworkManager does not run, or reports a pulled cable only after its own
    // checks, the kernel's carrier report still arrives at once.
    m_linkWatcher = std::make_unique<LinkStateWatcher>(tell, m_hooks.linkSettle);
    m_linkWatcher->start();
    co_return;
}

QCoro::Task<> LinuxBridge::stopBackgroundNotification()
{
    m_watcher.reset();
    m_linkWatcher.reset();
    co_return;
}

QCoro::Task<std::optional<CounterPair>> LinuxBridge::trafficCounters()
{
    const auto text = readProcFile(path(QStringLiteral("proc/net/dev")));
    if (!text)
        co_return std::nullopt;
    // Only interfaces that reach the outside: traffic to a container crosses a veth and
    // a bridge, and a VPN's packets cross the tunnel and then the card, so counting
    // every interface would count the same bytes two or three times.
    const QString netDir = classNetDir();
    const auto managed = co_await networkManagerOutsideInterfaces(bus(), m_hooks.busLimit);
    QStringList outside = managed.value_or(QStringList());
    for (const QString &name : QDir(netDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (interfaceHasDevice(netDir, name) && !outside.contains(name))
            outside.append(name);
    }
    if (outside.isEmpty()) {
        // A machine whose only way out is made in software (a virtual machine's or a
        // namespace's veth) still counts that one.
        bool unreadable = false;
        if (const auto route = co_await outsideRoute(&unreadable))
            outside.append(route->interfaceName);
    }
    // No way out (a link without carrier, a card being replaced) has no counters: a sum
    // of nothing would read as a reset, and the next real sum as a flood.
    const auto counted = [&outside](const QString &name) { return outside.contains(name); };
    std::optional<CounterPair> pair = parseProcNetDev(*text, counted);
    if (pair && pair->interfaces.isEmpty())
        pair.reset();
    co_return pair;
}

QCoro::Task<std::optional<QString>> LinuxBridge::changeDns(int interfaceIndex, QStringList servers)
{
    // The link is named by the kernel, never by text from outside.
    const auto ifname = interfaceNameForIndex(classNetDir(), interfaceIndex);
    if (!ifname)
        co_return noInterfaceMessage(interfaceIndex);
    const NmChangeOutcome nm = co_await changeNetworkManagerDns(bus(), *ifname, servers, m_hooks.busLimit,
                                                                m_hooks.changeLimit);
    if (nm.handled)
        co_return nm.failure;
    const ResolvedOutcome resolved = co_await changeResolvedLinkDns(bus(), interfaceIndex, servers, m_hooks.changeLimit);
    if (resolved.handled)
        co_return resolved.failure;
    co_return noDnsServiceMessage();
}

QCoro::Task<std::optional<QString>> LinuxBridge::setDns(int interfaceIndex, QStringList servers)
{
    const QStringList valid = validDnsServers(servers);
    if (valid.isEmpty())
        co_return noValidServersMessage();
    co_return co_await changeDns(interfaceIndex, valid);
}

QCoro::Task<std::optional<QString>> LinuxBridge::resetDns(int interfaceIndex)
{
    co_return co_await changeDns(interfaceIndex, QStringList());
}

QCoro::Task<std::optional<QString>> LinuxBridge::dnsChangeNote(int interfaceIndex)
{
    const auto ifname = interfaceNameForIndex(classNetDir(), interfaceIndex);
    if (!ifname)
        co_return std::nullopt;
    const auto nm = co_await readNetworkManager(bus(), *ifname, m_hooks.busLimit);
    if (nm && nm->interfaceName == *ifname && nm->staticDns.has_value())
        co_return std::nullopt;
    co_return untilReconnectNote();
}

QCoro::Task<std::optional<QString>> LinuxBridge::dnsChangeBlocker(int interfaceIndex)
{
    const auto ifname = interfaceNameForIndex(classNetDir(), interfaceIndex);
    if (!ifname)
        co_return noInterfaceMessage(interfaceIndex);
    const auto nm = co_await readNetworkManager(bus(), *ifname, m_hooks.busLimit);
    if (nm && nm->interfaceName == *ifname)
        co_return std::nullopt;
    if (co_await resolvedLinkServers(bus(), interfaceIndex, m_hooks.busLimit))
        co_return std::nullopt;
    co_return noDnsServiceMessage();
}

QCoro::Task<std::optional<QString>> LinuxBridge::flushDns()
{
    // Resolved may ask polkit, and polkit the user: a change's limit, not a question's.
    const ResolvedOutcome outcome = co_await flushResolvedCaches(bus(), m_hooks.changeLimit);
    if (!outcome.handled)
        co_return noDnsCacheMessage();
    co_return outcome.failure;
}

QCoro::Task<> LinuxBridge::openNetworkSettings()
{
    static constexpr SettingsTool gnome{"gnome-control-center", "network"};
    static constexpr SettingsTool kde{"systemsettings", "kcm_networkmanagement"};
    static constexpr SettingsTool kde5{"systemsettings5", "kcm_networkmanagement"};
    static constexpr SettingsTool editor{"nm-connection-editor", nullptr};

    // The desktop's own tool first, so a KDE user does not land in GNOME's panel.
    const bool onKde = qEnvironmentVariable("XDG_CURRENT_DESKTOP").contains(QLatin1String("KDE"), Qt::CaseInsensitive);
    const QList<SettingsTool> tools = onKde ? QList<SettingsTool>{kde, kde5, gnome, editor}
                                            : QList<SettingsTool>{gnome, kde, kde5, editor};
    for (const SettingsTool &tool : tools) {
        const QString program = m_hooks.findProgram(QString::fromLatin1(tool.program));
        if (program.isEmpty())
            continue;
        const QStringList arguments = tool.argument ? QStringList{QString::fromLatin1(tool.argument)} : QStringList{};
        if (m_runner->startDetached(program, arguments))
            co_return;
    }
    throw BridgeError("no network settings tool could be started");
}

QCoro::Task<std::optional<WifiNeighbours>> LinuxBridge::wifiNeighbours()
{
    try {
        bool unreadable = false;
        const auto route = co_await outsideRoute(&unreadable);
        // Named first: GCC 12 destroys a conditional's temporary twice inside a co_await.
        const QString routeInterface = route ? route->interfaceName : QString();
        const auto nm = co_await readNetworkManager(bus(), routeInterface, m_hooks.busLimit);
        if (!nm || nm->interfaceName.isEmpty() || nm->kind != QStringLiteral("wifi"))
            co_return std::nullopt;
        co_return co_await readWifiNeighbours(bus(), nm->interfaceName, m_hooks.busLimit);
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}
