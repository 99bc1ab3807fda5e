#include "core/models/dns_backup.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace {
// A text entry that may be absent; anything but a non-empty text marks the backup
// unreadable.
std::optional<QString> optionalText(const QJsonValue &value, bool *readable)
{
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString() || value.toString().isEmpty()) {
        *readable = false;
        return std::nullopt;
    }
    return value.toString();
}
} // namespace

DnsBackupView readDnsBackup(const QJsonObject &backup)
{
    DnsBackupView view;
    const QJsonValue index = backup.value(QStringLiteral("index"));
    if (index.isDouble()) {
        const double whole = std::trunc(index.toDouble());
        // Only a value an adapter index can have reaches the bridge as an integer.
        if (std::isfinite(whole) && whole >= 0 && whole <= double(std::numeric_limits<int>::max()))
            view.index = int(whole);
    }
    view.isStatic = backup.value(QStringLiteral("static")) == QJsonValue(true);
    const QJsonValue servers = backup.value(QStringLiteral("servers"));
    if (servers.isArray()) {
        for (const QJsonValue &s : servers.toArray()) {
            if (!s.isString()) {
                view.readable = false;
                break;
            }
            view.servers << s.toString();
        }
    } else if (!servers.isUndefined() && !servers.isNull()) {
        view.readable = false;
    }
    view.connection = optionalText(backup.value(QStringLiteral("connection")), &view.readable);
    view.network = optionalText(backup.value(QStringLiteral("network")), &view.readable);
    const QJsonValue families = backup.value(QStringLiteral("families"));
    if (families.isArray()) {
        for (const QJsonValue &f : families.toArray()) {
            if (f != QJsonValue(QStringLiteral("ipv4")) && f != QJsonValue(QStringLiteral("ipv6"))) {
                view.readable = false;
                break;
            }
            view.families << f.toString();
        }
    } else if (!families.isUndefined() && !families.isNull()) {
        view.readable = false;
    }
    if (!view.readable)
        view.servers.clear();
    return view;
}

QStringList dnsServerFamilies(const QStringList &servers)
{
    bool ipv4 = false;
    bool ipv6 = false;
    for (const QString &server : servers) {
        const QHostAddress address(server);
        ipv4 = ipv4 || address.protocol() == QAbstractSocket::IPv4Protocol;
        ipv6 = ipv6 || address.protocol() == QAbstractSocket::IPv6Protocol;
    }
    QStringList families;
    if (ipv4)
        families << QStringLiteral("ipv4");
    if (ipv6)
        families << QStringLiteral("ipv6");
    return families;
}

QJsonObject withChangedFamilies(QJsonObject backup, const QStringList &servers)
{
    const QJsonValue stored = backup.value(QStringLiteral("families"));
    // Only a backup that already says which families it covers gains more: one of an
    // older version makes no claim, and one written by hand is left as it is.
    if (!stored.isArray())
        return backup;
    QStringList families;
    for (const QJsonValue &f : stored.toArray())
        families << f.toString();
    const QStringList added = dnsServerFamilies(servers);
    QStringList merged;
    for (const QString &family : {QStringLiteral("ipv4"), QStringLiteral("ipv6")})
        if (families.contains(family) || added.contains(family))
            merged << family;
    if (merged != families)
        backup.insert(QStringLiteral("families"), QJsonArray::fromStringList(merged));
    return backup;
}

QJsonObject makeDnsBackup(const NetworkInfo &info, const QStringList &servers)
{
    QJsonObject backup;
    backup.insert(QStringLiteral("index"), info.interfaceIndex.value_or(0));
    backup.insert(QStringLiteral("static"), info.staticDns.value_or(false));
    backup.insert(QStringLiteral("servers"), QJsonArray::fromStringList(info.dnsServers));
    if (info.connectionId && !info.connectionId->isEmpty()) {
        backup.insert(QStringLiteral("connection"), *info.connectionId);
        if (info.name && !info.name->isEmpty())
            backup.insert(QStringLiteral("network"), *info.name);
    }
    backup.insert(QStringLiteral("families"), QJsonArray::fromStringList(dnsServerFamilies(servers)));
    return backup;
}
