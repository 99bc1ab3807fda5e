/*
 * Reads and changes the DNS servers of one network link by calling systemd-resolved over D-Bus. A
 * read takes two calls, GetLink for the link's object path and then a property Get on that object,
 * and turns the returned address list into text. Changes and cache flushes are single calls on the
 * manager object, and outcomeOf turns their replies into a result that keeps an absent service
 * apart from a refusal. LinkAddress is the wire form used in both directions.
 */
#include "platform/bridge/linux_resolved.h"

#include "platform/bridge/dns_change.h"
#include <QCoreApplication>
#include "platform/bridge/linux_dbus.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QHostAddress>
#include <QtEndian>

namespace {
const QString kService = QStringLiteral("org.freedesktop.resolve1");
const QString kPath = QStringLiteral("/org/freedesktop/resolve1");
const QString kManager = QStringLiteral("org.freedesktop.resolve1.Manager");

// One entry of the D-Bus type a(iay). Both stream operators must handle family before address
// inside a structure, because the signature fixes that order.
struct LinkAddress
{
    int family = 0;
    QByteArray address;
};

QDBusArgument &operator<<(QDBusArgument &argument, const LinkAddress &entry)
{
    argument.beginStructure();
    argument << entry.family << entry.address;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, LinkAddress &entry)
{
    argument.beginStructure();
    argument >> entry.family >> entry.address;
    argument.endStructure();
    return argument;
}
} // namespace

Q_DECLARE_METATYPE(LinkAddress)

namespace {
// Linux's AF_INET and AF_INET6. The family decides the address length that goes with it, 4 or 16
// bytes.
constexpr int kInet = 2;
constexpr int kInet6 = 10;

ResolvedOutcome outcomeOf(const QDBusMessage &reply)
{
    if (reply.type() == QDBusMessage::ReplyMessage)
        return {true, std::nullopt};
    // Only an absent service gives the default, unhandled result. The errors below count as
    // handled and carry a message.
    if (serviceAbsent(reply))
        return {};
    const QString name = reply.errorName();
    if (name.endsWith(QLatin1String(".AccessDenied")) || name.endsWith(QLatin1String(".InteractiveAuthorizationRequired")))
        return {true, declinedMessage()};
    // No answer arrived in time, so the change may still have been made. It therefore gets another
    // message than a refusal.
    if (name == QLatin1String("org.freedesktop.DBus.Error.NoReply"))
        return {true, unansweredChangeMessage(QStringLiteral("systemd-resolved"))};
    return {true, QCoreApplication::translate("Platform", "systemd-resolved refused the change (%1).").arg(reply.errorMessage())};
}

QString textOf(const LinkAddress &entry)
{
    // Length is tested together with family, so the conversion cannot read past a short array.
    // Entries that fit neither case give an empty string, which resolvedLinkServers leaves out.
    if (entry.family == kInet && entry.address.size() == 4)
        return QHostAddress(qFromBigEndian<quint32>(entry.address.constData())).toString();
    if (entry.family == kInet6 && entry.address.size() == 16) {
        Q_IPV6ADDR raw;
        std::copy(entry.address.begin(), entry.address.end(), raw.c);
        return QHostAddress(raw).toString();
    }
    return {};
}
QList<LinkAddress> linkAddresses(const QStringList &servers)
{
    QList<LinkAddress> entries;
    for (const QString &server : servers) {
        const QHostAddress address(server);
        if (address.protocol() == QAbstractSocket::IPv4Protocol) {
            QByteArray bytes(4, '\0');
            qToBigEndian<quint32>(address.toIPv4Address(), bytes.data());
            entries.append({kInet, bytes});
        } else {
            // Whatever is not IPv4 is encoded as IPv6, so callers must pass valid address
            // literals.
            const Q_IPV6ADDR raw = address.toIPv6Address();
            entries.append({kInet6, QByteArray(reinterpret_cast<const char *>(raw.c), 16)});
        }
    }
    return entries;
}
} // namespace

QCoro::Task<std::optional<QStringList>> resolvedLinkServers(QDBusConnection bus, int interfaceIndex,
                                                            std::chrono::milliseconds limit)
{
    QDBusMessage getLink = QDBusMessage::createMethodCall(kService, kPath, kManager, QStringLiteral("GetLink"));
    getLink << interfaceIndex;
    const auto link = replyObjectPath(co_await callBus(bus, getLink, limit));
    if (!isObject(link))
        co_return std::nullopt;
    QDBusMessage get = QDBusMessage::createMethodCall(kService, *link, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << QStringLiteral("org.freedesktop.resolve1.Link") << QStringLiteral("DNS");
    const QDBusMessage reply = co_await callBus(bus, get, limit);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        co_return std::nullopt;
    const QVariant value = reply.arguments().constFirst().value<QDBusVariant>().variant();
    // The property arrives as a still undecoded argument. Its signature is compared first because
    // the extraction below only works on a list of (family, bytes) structures.
    if (value.metaType() != QMetaType::fromType<QDBusArgument>()
        || value.value<QDBusArgument>().currentSignature() != QLatin1String("a(iay)"))
        co_return std::nullopt;
    QList<LinkAddress> entries;
    value.value<QDBusArgument>() >> entries;
    QStringList servers;
    for (const LinkAddress &entry : entries) {
        const QString text = textOf(entry);
        if (!text.isEmpty())
            servers.append(text);
    }
    // An empty list means the link has no servers that could be read as addresses; absent means
    // there was no usable reply.
    co_return servers;
}

QCoro::Task<ResolvedOutcome> changeResolvedLinkDns(QDBusConnection bus, int interfaceIndex, QStringList servers,
                                                   std::chrono::milliseconds limit)
{
    // QtDBus can only marshal the custom list inside a QVariant once both types are registered.
    // The static initialiser does this once, before the first call is built.
    static const bool registered = [] {
        qDBusRegisterMetaType<LinkAddress>();
        qDBusRegisterMetaType<QList<LinkAddress>>();
        return true;
    }();
    Q_UNUSED(registered);

    const QString method = servers.isEmpty() ? QStringLiteral("RevertLink") : QStringLiteral("SetLinkDNS");
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kManager, method);
    call << interfaceIndex;
    if (!servers.isEmpty())
        call << QVariant::fromValue(linkAddresses(servers));
    co_return outcomeOf(co_await callBus(bus, call, limit, true));
}

QCoro::Task<ResolvedOutcome> flushResolvedCaches(QDBusConnection bus, std::chrono::milliseconds limit)
{
    const QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kManager, QStringLiteral("FlushCaches"));
    co_return outcomeOf(co_await callBus(bus, call, limit, true));
}
