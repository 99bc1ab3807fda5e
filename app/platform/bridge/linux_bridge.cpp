#include "platform/bridge/linux_bridge.h"

#include "platform/bridge/data_dir.h"
#include "platform/bridge/linux_iw.h"
#include "platform/bridge/linux_ipv4.h"
#include "platform/bridge/linux_nmcli.h"
#include "platform/bridge/linux_resolv.h"
#include "platform/bridge/linux_resolvectl.h"
#include "platform/bridge/linux_sysfs.h"
#include "platform/bridge/proc_net_dev.h"
#include "platform/bridge/proc_route.h"
#include "platform/bridge/wlan_details.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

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
    return QStringLiteral("No network interface has index %1.").arg(index);
}
} // namespace

LinuxBridge::LinuxBridge(std::unique_ptr<CommandRunner> runner, QString rootDir, LinuxBridgeHooks hooks)
    : m_runner(std::move(runner))
    , m_root(std::move(rootDir))
    , m_hooks(std::move(hooks))
{
    if (!m_hooks.ipv4Of)
        m_hooks.ipv4Of = firstIpv4Address;
    if (!m_hooks.findProgram)
        m_hooks.findProgram = [](const QString &program) { return QStandardPaths::findExecutable(program); };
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
    co_return linuxDataDir(environmentValue("XDG_CONFIG_HOME"), environmentValue("HOME"), QDir::tempPath());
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

QCoro::Task<NetworkInfo> LinuxBridge::networkInfo()
{
    try {
        const auto routeText = readProcFile(path(QStringLiteral("proc/net/route")));
        const auto routes = routeText ? parseProcRoute(*routeText) : std::nullopt;
        if (!routes)
            co_return unknownInfo();

        const QString netDir = classNetDir();
        const auto isUp = [&netDir](const QString &name) { return interfaceIsUp(netDir, name); };
        const auto route = pickDefaultRoute(*routes, isUp);
        if (!route)
            co_return noneInfo();

        const QString ifname = route->interfaceName;
        NetworkInfo info;
        info.type = interfaceKind(netDir, ifname);
        info.name = ifname;
        info.details = interfaceDriver(netDir, ifname);
        info.linkMbps = interfaceSpeedMbps(netDir, ifname);
        if (route->hasGateway())
            info.gateway = ipv4Text(route->gateway);
        info.localIp = m_hooks.ipv4Of(ifname);
        info.interfaceIndex = interfaceIndex(netDir, ifname);
        info.dnsServers = co_await dnsServersOf(ifname);

        if (info.type == QLatin1String("wifi")) {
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

        co_await addNetworkManagerFacts(&info, ifname);
        co_return info;
    } catch (const std::exception &) {
        co_return unknownInfo();
    }
}

QCoro::Task<QStringList> LinuxBridge::dnsServersOf(QString interfaceName)
{
    // systemd-resolved keeps per-link servers, and /etc/resolv.conf then names only its
    // local stub; ask it first wherever it runs.
    if (QFile::exists(path(QStringLiteral("run/systemd/resolve")))) {
        const QStringList arguments{QStringLiteral("dns"), interfaceName};
        const auto report = co_await read(QStringLiteral("resolvectl"), arguments);
        const QStringList servers = parseResolvectlDns(report.value_or(QString()));
        if (!servers.isEmpty())
            co_return servers;
    }
    const auto resolvConf = readProcFile(path(QStringLiteral("etc/resolv.conf")));
    co_return parseResolvConf(resolvConf.value_or(QString()));
}

QCoro::Task<> LinuxBridge::addNetworkManagerFacts(NetworkInfo *info, QString interfaceName)
{
    const QStringList generalArguments{QStringLiteral("-t"), QStringLiteral("-f"), QStringLiteral("RUNNING,CONNECTIVITY"),
                                       QStringLiteral("general")};
    const auto general = co_await read(QStringLiteral("nmcli"), generalArguments);
    if (!general || !general->trimmed().startsWith(QLatin1String("running")))
        co_return;
    info->osInternet = parseNmConnectivity(*general);

    const QStringList deviceArguments{QStringLiteral("-g"), QStringLiteral("GENERAL.CON-UUID"), QStringLiteral("device"),
                                      QStringLiteral("show"), interfaceName};
    const auto device = co_await read(QStringLiteral("nmcli"), deviceArguments);
    const auto uuid = parseNmConnectionUuid(device.value_or(QString()));
    if (!uuid)
        co_return;
    const QStringList dnsArguments{QStringLiteral("-g"), QStringLiteral("ipv4.dns"), QStringLiteral("connection"),
                                   QStringLiteral("show"), QStringLiteral("uuid"), *uuid};
    const auto dns = co_await read(QStringLiteral("nmcli"), dnsArguments);
    if (dns)
        info->staticDns = parseNmStaticDns(*dns);
}

QCoro::Task<> LinuxBridge::startBackgroundNotification()
{
    co_return;
}

QCoro::Task<> LinuxBridge::stopBackgroundNotification()
{
    co_return;
}

QCoro::Task<std::optional<CounterPair>> LinuxBridge::trafficCounters()
{
    const auto text = readProcFile(path(QStringLiteral("proc/net/dev")));
    if (!text)
        co_return std::nullopt;
    co_return parseProcNetDev(*text);
}

QCoro::Task<std::optional<QString>> LinuxBridge::elevatedResolvectl(int interfaceIndex, QStringList arguments)
{
    // The link is named by the kernel, never by text from outside; a name that could be
    // read as an option is refused rather than passed on.
    const auto ifname = interfaceNameForIndex(classNetDir(), interfaceIndex);
    if (!ifname || ifname->startsWith(QLatin1Char('-')))
        co_return noInterfaceMessage(interfaceIndex);

    // pkexec exits 127 both for a refusal and for a missing program, so the program is
    // looked up first; the absolute path also keeps pkexec from searching on its own.
    const QString resolvectl = m_hooks.findProgram(QStringLiteral("resolvectl"));
    if (resolvectl.isEmpty())
        co_return resolvectlMissingMessage();

    QStringList command{resolvectl, arguments.takeFirst(), *ifname};
    command += arguments;
    // No time limit: the user may take a while to answer the authentication prompt.
    const QString pkexec = m_hooks.findProgram(QStringLiteral("pkexec"));
    if (pkexec.isEmpty())
        throw BridgeError("pkexec could not be started");
    const CommandOutput out = co_await m_runner->run(pkexec, command, std::nullopt);
    if (!out.started)
        throw BridgeError("pkexec could not be started");
    co_return elevatedOutcome(out);
}

QCoro::Task<std::optional<QString>> LinuxBridge::setDns(int interfaceIndex, QStringList servers)
{
    const QStringList valid = validDnsServers(servers);
    if (valid.isEmpty())
        co_return noValidServersMessage();
    QStringList arguments{QStringLiteral("dns")};
    arguments += valid;
    co_return co_await elevatedResolvectl(interfaceIndex, arguments);
}

QCoro::Task<std::optional<QString>> LinuxBridge::resetDns(int interfaceIndex)
{
    const QStringList arguments{QStringLiteral("revert")};
    co_return co_await elevatedResolvectl(interfaceIndex, arguments);
}

QCoro::Task<std::optional<QString>> LinuxBridge::flushDns()
{
    const QString resolvectl = m_hooks.findProgram(QStringLiteral("resolvectl"));
    if (resolvectl.isEmpty())
        throw BridgeError("resolvectl could not be started");
    const QStringList arguments{QStringLiteral("flush-caches")};
    const CommandOutput out = co_await m_runner->run(resolvectl, arguments, m_hooks.readLimit);
    if (!out.started)
        throw BridgeError("resolvectl could not be started");
    if (out.timedOut || out.exitCode != 0)
        co_return QStringLiteral("resolvectl flush-caches failed");
    co_return std::nullopt;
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
