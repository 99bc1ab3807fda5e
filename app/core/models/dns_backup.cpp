/*
 * Converts between the stored JSON form of an adapter's DNS setup and the values a restore works
 * with. Reading does not throw: each key is judged by itself, and a bad one shows as an absent
 * index, a false flag or an unreadable server list.
 */
#include "core/models/dns_backup.h"

#include <QJsonArray>
#include <QJsonValue>

#include <cmath>
#include <limits>

DnsBackupView readDnsBackup(const QJsonObject &backup)
{
    DnsBackupView view;
    const QJsonValue index = backup.value(QStringLiteral("index"));
    if (index.isDouble()) {
        // The fraction is cut before the range check, so 3.9 gives 3, while -1 and 1e12 leave the
        // index absent.
        const double whole = std::trunc(index.toDouble());
        // Only a value an adapter index can have reaches the bridge as an integer.
        if (std::isfinite(whole) && whole >= 0 && whole <= double(std::numeric_limits<int>::max()))
            view.index = int(whole);
    }
    // Anything but a JSON true, such as 1 or "true", counts as not static.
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
    // One entry of the wrong type also drops the texts gathered before it, so a partial list is
    // never handed on.
    if (!view.readable)
        view.servers.clear();
    return view;
}

QJsonObject makeDnsBackup(const NetworkInfo &info)
{
    QJsonObject backup;
    backup.insert(QStringLiteral("index"), info.interfaceIndex.value_or(0));
    backup.insert(QStringLiteral("static"), info.staticDns.value_or(false));
    backup.insert(QStringLiteral("servers"), QJsonArray::fromStringList(info.dnsServers));
    return backup;
}
