/*
 * Reads the state of the network and changes its DNS servers over NetworkManager's D-Bus
 * interface, in coroutines that suspend on the bus calls. A read goes from an interface name to
 * its device, on to the active connection, and from there to the IP configurations, the access
 * point and the stored profile, following object paths found in the properties of the step before.
 * Where a step fails, what was gathered so far is often still returned. A DNS change takes the
 * same path to the profile, rewrites it, has the device reapply it, and writes the old values back
 * if that fails.
 */
#include "platform/bridge/linux_nm.h"

#include "platform/bridge/dns_change.h"
#include <QCoreApplication>
#include "platform/bridge/linux_dbus.h"
#include "platform/bridge/linux_iw.h"

#include <QDBusMetaType>
#include <QHostAddress>
#include <QRegularExpression>
#include <QtEndian>

namespace {
const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
const QString kManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kManager = QStringLiteral("org.freedesktop.NetworkManager");
const QString kDevice = QStringLiteral("org.freedesktop.NetworkManager.Device");
const QString kActive = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
const QString kSettingsConnection = QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection");

constexpr uint kActivated = 2;
// Also the highest value `internetOf` accepts; a larger one is treated as unknown.
constexpr uint kConnectivityFull = 4;

using ConnectionSettings = QMap<QString, QVariantMap>;

// Must run before a settings map is sent as a call argument, because QtDBus can only marshal
// custom types that are registered. The function-local static makes the registration happen once,
// however often this is called.
void registerTypes()
{
    static const bool registered = [] {
        qDBusRegisterMetaType<ConnectionSettings>();
        qDBusRegisterMetaType<QList<QByteArray>>();
        return true;
    }();
    Q_UNUSED(registered);
}

QDBusMessage nmCall(const QString &path, const QString &interface, const QString &method)
{
    return QDBusMessage::createMethodCall(kService, path, interface, method);
}

// Matches by suffix because services put their own prefix before the same error: a bus error
// ending in ".AccessDenied" and one of NetworkManager's own ending in ".PermissionDenied" both
// count as a refusal.
bool refused(const QDBusMessage &reply)
{
    const QString name = reply.errorName();
    return name.endsWith(QLatin1String(".PermissionDenied")) || name.endsWith(QLatin1String(".AccessDenied"))
           || name.endsWith(QLatin1String(".NotAuthorized"))
           || name == QLatin1String("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired");
}

// Picks the message for a failed call, a refusal first, then a timeout, then the service's own
// text. Each text built here says that nothing was changed, so a caller whose request may have
// taken effect has to handle that case before coming here.
QString busFailure(const QDBusMessage &reply, const QString &what)
{
    if (refused(reply))
        return declinedMessage();
    if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply"))
        return QCoreApplication::translate("Platform", "%1 did not answer in time; nothing was changed.").arg(what);
    return QCoreApplication::translate("Platform", "%1 refused the change (%2); nothing was changed.").arg(what, reply.errorMessage());
}

QStringList addressesOf(const QVariant &addressData)
{
    QStringList addresses;
    for (const QVariantMap &entry : mapListOf(addressData)) {
        if (const auto text = stringOf(entry.value(QStringLiteral("address"))))
            addresses.append(*text);
    }
    return addresses;
}

// Checked where they enter, by the rule of every bridge: the servers NetworkManager gives
// as text are whatever the network's DHCP server pushed, and later uses (the backup, the
// restore question, the diagnosis line) must name only servers a DNS change would set.
QStringList ipv4Nameservers(const QVariantMap &config)
{
    // The text form is preferred. The numeric `Nameservers` list is read only when the text form
    // yields no entry at all; entries that fail validation afterwards do not bring the numeric
    // list back in.
    QStringList servers = addressesOf(config.value(QStringLiteral("NameserverData")));
    if (servers.isEmpty()) {
        for (uint value : uintListOf(config.value(QStringLiteral("Nameservers"))))
            servers.append(nmIpv4Text(value));
    }
    return validDnsServers(servers);
}

QStringList ipv6Nameservers(const QVariantMap &config)
{
    QStringList servers;
    for (const QByteArray &bytes : bytesListOf(config.value(QStringLiteral("Nameservers")))) {
        // The copy below fills the 16 bytes of Q_IPV6ADDR, so an entry of another length is
        // dropped before it could overrun or half fill them.
        if (bytes.size() != 16)
            continue;
        Q_IPV6ADDR raw;
        std::copy(bytes.begin(), bytes.end(), raw.c);
        servers.append(QHostAddress(raw).toString());
    }
    return validDnsServers(servers);
}

// Keeps "unknown" apart from "no": an absent value, 0 or anything above 4 gives an absent answer,
// 1 to 3 give false, and 4 gives true.
std::optional<bool> internetOf(const std::optional<uint> &connectivity)
{
    if (!connectivity || *connectivity == 0 || *connectivity > kConnectivityFull)
        return std::nullopt;
    return *connectivity == kConnectivityFull;
}

// Takes the path as an optional so that lookups can be chained: a step that found nothing passes
// its absent path on, and the result is absent without a bus call. The arguments are taken by
// value because a coroutine keeps its own copies across a suspension, while a reference could
// outlive what it points to.
QCoro::Task<std::optional<QVariantMap>> propertiesOf(QDBusConnection bus, std::optional<QString> path,
                                                     QString interface, std::chrono::milliseconds limit)
{
    if (!isObject(path))
        co_return std::nullopt;
    co_return co_await busProperties(bus, kService, *path, interface, limit);
}

// The active connection to describe when no route names an interface NetworkManager
// manages: the primary one, else the first activated default connection.
QCoro::Task<std::optional<QString>> primaryActive(QDBusConnection bus, QVariantMap manager,
                                                  std::chrono::milliseconds limit)
{
    const auto primary = objectPathOf(manager.value(QStringLiteral("PrimaryConnection")));
    if (isObject(primary))
        co_return primary;
    // Asked one after another in the order NetworkManager lists them, so the first match wins and
    // the remaining connections are not queried.
    for (const QString &path : objectPathsOf(manager.value(QStringLiteral("ActiveConnections")))) {
        const auto active = co_await propertiesOf(bus, path, kActive, limit);
        if (!active || uintOf(active->value(QStringLiteral("State"))) != kActivated)
            continue;
        // Holding the default route of either family is enough, so a network with only IPv6 is
        // found too.
        if (boolOf(active->value(QStringLiteral("Default"))).value_or(false)
            || boolOf(active->value(QStringLiteral("Default6"))).value_or(false))
            co_return path;
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> deviceByInterface(QDBusConnection bus, QString interfaceName,
                                                      std::chrono::milliseconds limit)
{
    QDBusMessage call = nmCall(kManagerPath, kManager, QStringLiteral("GetDeviceByIpIface"));
    call << interfaceName;
    const QDBusMessage reply = co_await callBus(bus, call, limit);
    const auto device = replyObjectPath(reply);
    // Anything other than a usable object path becomes absent, which is how callers learn that
    // NetworkManager has no device for this interface name.
    co_return isObject(device) ? device : std::nullopt;
}

// `specificObject` is the active connection's, which for Wi-Fi names the access point
// too, should the device not say which one it uses.
QCoro::Task<> addWifiFacts(QDBusConnection bus, std::optional<QString> device, std::optional<QString> specificObject,
                           NmNetwork *network, std::chrono::milliseconds limit)
{
    // Fills the record through the pointer, which has to stay valid until the task has finished;
    // `readNetworkManager` awaits the task while the record lives in its own frame. A failed
    // lookup returns early and leaves the remaining fields as they were.
    const auto wireless = co_await propertiesOf(bus, device, QStringLiteral("org.freedesktop.NetworkManager.Device.Wireless"), limit);
    if (!wireless)
        co_return;
    // NetworkManager gives this rate in kbit/s, so 866700 becomes 866.7 Mbit/s. A zero means no
    // known rate and leaves the field unset.
    if (const auto bitrate = uintOf(wireless->value(QStringLiteral("Bitrate"))); bitrate && *bitrate > 0)
        network->linkMbps = *bitrate / 1000.0;
    auto apPath = objectPathOf(wireless->value(QStringLiteral("ActiveAccessPoint")));
    if (!isObject(apPath))
        apPath = specificObject;
    const auto ap = co_await propertiesOf(bus, apPath,
                                          QStringLiteral("org.freedesktop.NetworkManager.AccessPoint"), limit);
    if (!ap)
        co_return;
    const QByteArray ssid = bytesOf(ap->value(QStringLiteral("Ssid")));
    if (!ssid.isEmpty())
        network->ssid = decodeSsid(ssid);
    // Capped before the cast, so the percentage stays within 0 to 100 whatever number arrives.
    if (const auto strength = uintOf(ap->value(QStringLiteral("Strength"))))
        network->signalPct = static_cast<int>(std::min(*strength, 100U));
    if (const auto frequency = uintOf(ap->value(QStringLiteral("Frequency"))); frequency && *frequency > 0)
        network->frequencyMhz = *frequency;
}

QCoro::Task<> addIpFacts(QDBusConnection bus, QVariantMap active, QVariantMap device, NmNetwork *network,
                         std::chrono::milliseconds limit)
{
    // A VPN's own configuration carries its servers and gateway; the device's carries
    // those of the link underneath. A family the VPN does not configure still has the
    // link's address and router, but never the link's servers: the VPN's are in use.
    const bool vpn = boolOf(active.value(QStringLiteral("Vpn"))).value_or(false);
    auto ip4Path = objectPathOf(active.value(QStringLiteral("Ip4Config")));
    // Remembers whether the configuration is the connection's own before the path may be replaced
    // by the device's; the servers are accepted or left out by this flag further down.
    const bool ip4Own = isObject(ip4Path);
    if (!ip4Own)
        ip4Path = objectPathOf(device.value(QStringLiteral("Ip4Config")));
    auto ip6Path = objectPathOf(active.value(QStringLiteral("Ip6Config")));
    const bool ip6Own = isObject(ip6Path);
    if (!ip6Own)
        ip6Path = objectPathOf(device.value(QStringLiteral("Ip6Config")));

    const auto ip4 = co_await propertiesOf(bus, ip4Path,
                                           QStringLiteral("org.freedesktop.NetworkManager.IP4Config"), limit);
    const auto ip6 = co_await propertiesOf(bus, ip6Path,
                                           QStringLiteral("org.freedesktop.NetworkManager.IP6Config"), limit);
    if (ip4) {
        network->ipv4Addresses = addressesOf(ip4->value(QStringLiteral("AddressData")));
        // With a VPN that configures only IPv4, `ip4Own` is true and its servers are added, while
        // `ip6Own` is false and the IPv6 servers of the link are left out. Without a VPN both
        // families contribute, the IPv4 servers first.
        if (ip4Own || !vpn)
            network->dnsServers += ipv4Nameservers(*ip4);
        const QString gateway = stringOf(ip4->value(QStringLiteral("Gateway"))).value_or(QString());
        if (!gateway.isEmpty())
            network->gateway = gateway;
    }
    if (ip6) {
        network->ipv6Addresses = addressesOf(ip6->value(QStringLiteral("AddressData")));
        if (ip6Own || !vpn)
            network->dnsServers += ipv6Nameservers(*ip6);
        const QString gateway = stringOf(ip6->value(QStringLiteral("Gateway"))).value_or(QString());
        // The record holds one gateway and IPv4 is read first, so the IPv6 router is used only
        // when IPv4 gave none.
        if (!gateway.isEmpty() && !network->gateway)
            network->gateway = gateway;
    }
}

// One family that ignores automatic servers is enough for the DNS to count as static. This fits
// `withDns`, which sets the flag in both families when servers are chosen.
bool staticDnsOf(const ConnectionSettings &settings)
{
    for (const char *family : {"ipv4", "ipv6"}) {
        const QVariantMap section = settings.value(QString::fromLatin1(family));
        if (boolOf(section.value(QStringLiteral("ignore-auto-dns"))).value_or(false))
            return true;
    }
    return false;
}

QCoro::Task<std::optional<ConnectionSettings>> connectionSettings(QDBusConnection bus, std::optional<QString> path,
                                                                  std::chrono::milliseconds limit)
{
    if (!isObject(path))
        co_return std::nullopt;
    const QDBusMessage reply = co_await callBus(bus, nmCall(*path, kSettingsConnection, QStringLiteral("GetSettings")), limit);
    // An error reply carries no settings, and constFirst needs a list that is not empty, so both
    // are checked before the argument is read.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        co_return std::nullopt;
    co_return settingsOf(reply.arguments().constFirst());
}

// The settings with the DNS of both families replaced: the chosen servers of each family
// and automatic servers ignored (a family without chosen servers then has none, so
// servers pushed by the network cannot take over), or with no servers back to automatic.
ConnectionSettings withDns(ConnectionSettings settings, const QStringList &servers)
{
    QList<uint> ipv4;
    QList<QByteArray> ipv6;
    for (const QString &server : servers) {
        const QHostAddress address(server);
        if (address.protocol() == QAbstractSocket::IPv4Protocol) {
            // The `dns` key of `ipv4` holds integers in network byte order. An address with the
            // bytes 1, 2, 3, 4 is 0x01020304 from toIPv4Address; on a little-endian machine the
            // swap gives 0x04030201, which lies in memory as 1, 2, 3, 4. `nmIpv4Text` does the
            // reverse.
            ipv4.append(qToBigEndian(address.toIPv4Address()));
        } else if (address.protocol() == QAbstractSocket::IPv6Protocol) {
            const Q_IPV6ADDR raw = address.toIPv6Address();
            // The length is given explicitly because the raw address may contain zero bytes, at
            // which a plain C string would end.
            ipv6.append(QByteArray(reinterpret_cast<const char *>(raw.c), 16));
        }
    }
    const bool automatic = servers.isEmpty();
    for (const char *family : {"ipv4", "ipv6"}) {
        const QString name = QString::fromLatin1(family);
        QVariantMap section = settings.value(name);
        section.insert(QStringLiteral("ignore-auto-dns"), !automatic);
        if (name == QLatin1String("ipv4"))
            section.insert(QStringLiteral("dns"), QVariant::fromValue(ipv4));
        else
            section.insert(QStringLiteral("dns"), QVariant::fromValue(ipv6));
        settings.insert(name, section);
    }
    return settings;
}

// The original settings with their DNS keys spelled out, defaults included, so that
// writing them back undoes a change even where an update merges keys.
ConnectionSettings explicitDns(ConnectionSettings settings)
{
    for (const char *family : {"ipv4", "ipv6"}) {
        const QString name = QString::fromLatin1(family);
        QVariantMap section = settings.value(name);
        if (!section.contains(QStringLiteral("ignore-auto-dns")))
            section.insert(QStringLiteral("ignore-auto-dns"), false);
        // The empty list needs the element type of its family, since D-Bus carries the type even
        // when there are no elements: integers for IPv4, byte arrays for IPv6. Keys that already
        // exist keep their values.
        if (!section.contains(QStringLiteral("dns"))) {
            if (name == QLatin1String("ipv4"))
                section.insert(QStringLiteral("dns"), QVariant::fromValue(QList<uint>()));
            else
                section.insert(QStringLiteral("dns"), QVariant::fromValue(QList<QByteArray>()));
        }
        settings.insert(name, section);
    }
    return settings;
}

// Sends the complete profile to be stored. It needs `registerTypes` to have run, which
// `changeNetworkManagerDns` does at its start. Storing alone does not alter the device's running
// configuration; that takes the Reapply call.
QCoro::Task<QDBusMessage> updateSettings(QDBusConnection bus, QString path, ConnectionSettings settings,
                                         std::chrono::milliseconds limit)
{
    QDBusMessage call = nmCall(path, kSettingsConnection, QStringLiteral("Update"));
    call << QVariant::fromValue(settings);
    co_return co_await callBus(bus, call, limit, true);
}
} // namespace

// The returned words are compared elsewhere: "ethernet" and "wifi" choose which further facts are
// read, and "other" keeps a device out of the interface list. A missing device type is passed in
// as 0 and so ends as "other".
QString nmDeviceKind(uint deviceType)
{
    switch (deviceType) {
    case 1:
        return QStringLiteral("ethernet");
    case 2:
        return QStringLiteral("wifi");
    case 8:
        return QStringLiteral("cellular");
    default:
        return QStringLiteral("other");
    }
}

// Any value but 1 and 3 counts as not metered, including the 0 passed when neither the device nor
// the manager gives one.
bool nmMetered(uint metered)
{
    return metered == 1 || metered == 3;
}

QString nmIpv4Text(uint networkOrder)
{
    return QHostAddress(qFromBigEndian(networkOrder)).toString();
}

// Gives an absent result only when the manager's own properties cannot be read. Once they are, a
// record is returned even if no active connection or device is found; it then holds little more
// than the internet state.
QCoro::Task<std::optional<NmNetwork>> readNetworkManager(QDBusConnection bus, QString routeInterface,
                                                         std::chrono::milliseconds limit)
{
    const auto manager = co_await busProperties(bus, kService, kManagerPath, kManager, limit);
    if (!manager)
        co_return std::nullopt;
    NmNetwork network;
    network.osInternet = internetOf(uintOf(manager->value(QStringLiteral("Connectivity"))));

    std::optional<QString> devicePath;
    std::optional<QVariantMap> device;
    std::optional<QString> activePath;
    if (!routeInterface.isEmpty()) {
        devicePath = co_await deviceByInterface(bus, routeInterface, limit);
        device = co_await propertiesOf(bus, devicePath, kDevice, limit);
        if (device)
            activePath = objectPathOf(device->value(QStringLiteral("ActiveConnection")));
    }
    // Reached when no route interface was given, when NetworkManager does not know it, or when its
    // device has no active connection. The device is dropped along with the path, so that the
    // device read next belongs to the connection chosen here.
    if (!isObject(activePath)) {
        activePath = co_await primaryActive(bus, *manager, limit);
        device.reset();
    }
    const auto active = co_await propertiesOf(bus, activePath, kActive, limit);
    if (!active)
        co_return network;
    // On the fallback path the device comes from the connection; where it lists several, the first
    // one is described.
    if (!device) {
        const QStringList devices = objectPathsOf(active->value(QStringLiteral("Devices")));
        devicePath = devices.isEmpty() ? std::nullopt : std::optional<QString>(devices.constFirst());
        device = co_await propertiesOf(bus, devicePath, kDevice, limit);
    }
    if (!device)
        co_return network;

    const QString ipInterface = stringOf(device->value(QStringLiteral("IpInterface"))).value_or(QString());
    const QString interfaceName = stringOf(device->value(QStringLiteral("Interface"))).value_or(QString());
    // The name given by the route wins, then the interface that carries IP, then the device's own
    // name, which can differ from it, as with a modem whose control port is not its network
    // interface.
    network.interfaceName = !routeInterface.isEmpty() ? routeInterface
                            : !ipInterface.isEmpty()  ? ipInterface
                                                      : interfaceName;
    network.kind = nmDeviceKind(uintOf(device->value(QStringLiteral("DeviceType"))).value_or(0));
    network.vpn = boolOf(active->value(QStringLiteral("Vpn"))).value_or(false);
    const auto metered = uintOf(device->value(QStringLiteral("Metered")));
    // The manager's overall value stands in only when the device gives none. A device that reports
    // 0 keeps its 0 and counts as not metered.
    network.metered = nmMetered(metered.value_or(uintOf(manager->value(QStringLiteral("Metered"))).value_or(0)));
    if (network.kind == QLatin1String("ethernet")) {
        const auto wired = co_await propertiesOf(bus, devicePath, QStringLiteral("org.freedesktop.NetworkManager.Device.Wired"), limit);
        // Unlike the Wi-Fi bit rate, this speed is already in Mbit/s and is taken unscaled; 0
        // means unknown and leaves the field unset.
        if (const auto speed = wired ? uintOf(wired->value(QStringLiteral("Speed"))) : std::nullopt; speed && *speed > 0)
            network.linkMbps = *speed;
    } else if (network.kind == QLatin1String("wifi")) {
        const auto specificObject = objectPathOf(active->value(QStringLiteral("SpecificObject")));
        co_await addWifiFacts(bus, devicePath, specificObject, &network, limit);
    }
    co_await addIpFacts(bus, *active, *device, &network, limit);
    if (const auto uuid = stringOf(active->value(QStringLiteral("Uuid"))); uuid && !uuid->isEmpty())
        network.connectionUuid = uuid;
    if (const auto id = stringOf(active->value(QStringLiteral("Id"))); id && !id->trimmed().isEmpty())
        network.connectionName = id->trimmed();
    const auto settingsPath = objectPathOf(active->value(QStringLiteral("Connection")));
    // If the profile cannot be read, `staticDns` keeps its initial value and the rest of the
    // record is still returned.
    if (const auto settings = co_await connectionSettings(bus, settingsPath, limit))
        network.staticDns = staticDnsOf(*settings);
    co_return network;
}

// An absent result means the devices could not be listed, while an empty list means that none
// qualified. Only kinds that `nmDeviceKind` names are kept, so devices it calls "other" do not
// appear.
QCoro::Task<std::optional<QStringList>> networkManagerOutsideInterfaces(QDBusConnection bus,
                                                                        std::chrono::milliseconds limit)
{
    const QDBusMessage reply = co_await callBus(bus, nmCall(kManagerPath, kManager, QStringLiteral("GetDevices")), limit);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        co_return std::nullopt;
    QStringList interfaces;
    for (const QString &path : objectPathsOf(reply.arguments().constFirst())) {
        const auto device = co_await propertiesOf(bus, path, kDevice, limit);
        if (!device || nmDeviceKind(uintOf(device->value(QStringLiteral("DeviceType"))).value_or(0)) == QLatin1String("other"))
            continue;
        const QString ipInterface = stringOf(device->value(QStringLiteral("IpInterface"))).value_or(QString());
        interfaces.append(ipInterface.isEmpty() ? stringOf(device->value(QStringLiteral("Interface"))).value_or(QString())
                                                : ipInterface);
    }
    // A device that gave neither name was added as an empty string; those are taken out here.
    interfaces.removeAll(QString());
    co_return interfaces;
}

// The default outcome is returned when NetworkManager is absent, does not know the interface or
// does not manage it. Otherwise the first field is true, and the second holds the failure text or
// is absent on success. The order matters: the original settings are read before the update,
// because they are both the base of the new profile and what is written back when the device does
// not take it.
QCoro::Task<NmChangeOutcome> changeNetworkManagerDns(QDBusConnection bus, QString interfaceName, QStringList servers,
                                                     std::chrono::milliseconds readLimit,
                                                     std::chrono::milliseconds changeLimit)
{
    registerTypes();
    const QString what = QStringLiteral("NetworkManager");
    QDBusMessage byInterface = nmCall(kManagerPath, kManager, QStringLiteral("GetDeviceByIpIface"));
    byInterface << interfaceName;
    const QDBusMessage deviceReply = co_await callBus(bus, byInterface, readLimit);
    if (serviceAbsent(deviceReply) || deviceReply.errorName().endsWith(QLatin1String(".UnknownDevice")))
        co_return NmChangeOutcome{};
    if (deviceReply.type() != QDBusMessage::ReplyMessage)
        co_return NmChangeOutcome{true, busFailure(deviceReply, what)};
    const auto devicePath = replyObjectPath(deviceReply);
    const auto device = co_await propertiesOf(bus, devicePath, kDevice, readLimit);
    const auto managed = device ? boolOf(device->value(QStringLiteral("Managed"))) : std::nullopt;
    // Compared with false explicitly: an absent property is not equal to false, so a device that
    // does not say whether it is managed goes on to the steps below.
    if (device && managed == false)
        co_return NmChangeOutcome{};
    const QString gone = QCoreApplication::translate("Platform", "The connection on %1 is no longer active; nothing was changed.").arg(interfaceName);
    const auto activePath = device ? objectPathOf(device->value(QStringLiteral("ActiveConnection"))) : std::nullopt;
    const auto active = co_await propertiesOf(bus, activePath, kActive, readLimit);
    const auto settingsPath = active ? objectPathOf(active->value(QStringLiteral("Connection"))) : std::nullopt;
    // Each lookup passes an absent path to the next, so this one test covers a missing device,
    // active connection, profile path or settings. Once `original` has a value, `settingsPath` and
    // `devicePath` have one too, which the dereferences below rely on.
    const auto original = co_await connectionSettings(bus, settingsPath, readLimit);
    if (!original)
        co_return NmChangeOutcome{true, gone};

    const QDBusMessage updated = co_await updateSettings(bus, *settingsPath, withDns(*original, servers), changeLimit);
    if (updated.type() != QDBusMessage::ReplyMessage) {
        // The profile can be deleted between the read and the update, in which case nothing was
        // stored and the message is the same as for a connection that had already ended.
        if (updated.errorName().endsWith(QLatin1String(".DoesNotExist"))
            || updated.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownObject"))
            co_return NmChangeOutcome{true, gone};
        // An update without an answer may still have been stored. It is caught before
        // `busFailure`, whose text for a timeout says that nothing was changed.
        if (updated.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply"))
            co_return NmChangeOutcome{true, unansweredChangeMessage(what)};
        co_return NmChangeOutcome{true, busFailure(updated, what)};
    }

    // Empty settings make the device take the stored connection just updated.
    QDBusMessage reapply = nmCall(*devicePath, kDevice, QStringLiteral("Reapply"));
    // The three arguments are the settings, a version id and flags. The explicit 64-bit and 32-bit
    // unsigned types matter, since D-Bus matches a call by its exact signature and a plain 0 would
    // go out as a signed integer.
    reapply << QVariant::fromValue(ConnectionSettings{}) << QVariant::fromValue(quint64(0)) << QVariant::fromValue(0U);
    const QDBusMessage applied = co_await callBus(bus, reapply, changeLimit, true);
    if (applied.type() == QDBusMessage::ReplyMessage)
        co_return NmChangeOutcome{true, std::nullopt};

    // The profile already holds the new servers although the device did not take them, so without
    // this they would come into use at the next connection.
    const QDBusMessage undone = co_await updateSettings(bus, *settingsPath, explicitDns(*original), changeLimit);
    QString failure = busFailure(applied, what);
    // The message reports why the device did not apply the change, not why the undo failed. It is
    // replaced when the undo fails because the new servers then remain stored.
    if (undone.type() != QDBusMessage::ReplyMessage)
        failure = QCoreApplication::translate("Platform", "NetworkManager stored the new DNS servers but could not apply them (%1); they take "
                                                          "effect when the network reconnects.")
                      .arg(applied.errorMessage());
    co_return NmChangeOutcome{true, failure};
}

namespace {

QCoro::Task<std::optional<AccessPointSeen>> readAccessPoint(QDBusConnection bus, QString path,
                                                            std::chrono::milliseconds limit)
{
    const QString interface = QStringLiteral("org.freedesktop.NetworkManager.AccessPoint");
    const auto ap = co_await propertiesOf(bus, path, interface, limit);
    if (!ap)
        co_return std::nullopt;
    AccessPointSeen seen;
    seen.ssid = decodeSsid(bytesOf(ap->value(QStringLiteral("Ssid"))));
    seen.bssid = stringOf(ap->value(QStringLiteral("HwAddress"))).value_or(QString());
    // Limited while still unsigned, so that a huge value cannot turn negative in the cast to int.
    // A missing frequency or strength becomes 0.
    seen.frequencyMhz = int(std::min(uintOf(ap->value(QStringLiteral("Frequency"))).value_or(0), 100000U));
    seen.strengthPct = int(std::min(uintOf(ap->value(QStringLiteral("Strength"))).value_or(0), 100U));
    co_return seen;
}

} // namespace

// Gives an absent result when the interface is not a wireless device, when it is using no access
// point, or when that access point cannot be read. A neighbour that cannot be read is only left
// out.
QCoro::Task<std::optional<WifiNeighbours>> readWifiNeighbours(QDBusConnection bus, QString interfaceName,
                                                              std::chrono::milliseconds limit)
{
    const auto device = co_await deviceByInterface(bus, interfaceName, limit);
    const QString interface = QStringLiteral("org.freedesktop.NetworkManager.Device.Wireless");
    const auto wireless = co_await propertiesOf(bus, device, interface, limit);
    if (!wireless)
        co_return std::nullopt;
    const auto activePath = objectPathOf(wireless->value(QStringLiteral("ActiveAccessPoint")));
    if (!isObject(activePath))
        co_return std::nullopt;
    WifiNeighbours neighbours;
    bool haveOwn = false;
    // A crowded street has dozens; past these the picture does not change.
    constexpr int kMostRead = 64;
    int read = 0;
    // Named first: GCC 12 loses a range's temporary across a co_await in the loop.
    const QStringList paths = objectPathsOf(wireless->value(QStringLiteral("AccessPoints")));
    for (const QString &path : paths) {
        // The count includes access points whose read fails, so it limits the number of bus calls:
        // the paths counted 0 to 63 are read and the 65th path ends the loop.
        if (read++ >= kMostRead)
            break;
        const auto seen = co_await readAccessPoint(bus, path, limit);
        if (!seen)
            continue;
        // Told apart by object path and not by name, because several access points of one network
        // share the same SSID.
        if (path == *activePath) {
            neighbours.own = *seen;
            haveOwn = true;
        } else {
            neighbours.others.append(*seen);
        }
    }
    // The access point in use may lie past the limit, be missing from the list or have failed to
    // read in the loop. It is asked for directly, since the result is of no use without it.
    if (!haveOwn) {
        const auto own = co_await readAccessPoint(bus, *activePath, limit);
        if (!own)
            co_return std::nullopt;
        neighbours.own = *own;
    }
    co_return neighbours;
}
