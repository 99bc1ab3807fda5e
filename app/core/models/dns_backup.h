#pragma once

#include "core/models/network_info.h"

#include <QJsonObject>
#include <QStringList>

#include <optional>

// The adapter's DNS configuration saved before the program first changed it, kept in
// the settings as "dnsBackup": {"index": int, "static": bool, "servers": [text]}, keys
// in that order. Where the system names its connection profiles the backup adds which
// one was changed and what it is called ("connection", "network") and the address
// families the change set ("families": ["ipv4", "ipv6"]). Backups written before those
// keys existed restore by "index" alone, as they always did. The program writes it; a
// user may have edited it by hand since.

// A DNS backup as the restore reads it. `index` is absent when the stored value is
// missing or is no number a network adapter can have; `readable` is false when the
// "servers" entry is present but not a list of texts, or an entry naming the connection
// or the families is not of its kind. Either way the backup cannot be restored and is
// kept.
struct DnsBackupView
{
    std::optional<int> index;
    bool isStatic = false;
    QStringList servers;
    // The connection profile that was changed, and its name for the user; absent in a
    // backup of a system without profiles or of an older version.
    std::optional<QString> connection;
    std::optional<QString> network;
    // "ipv4" and/or "ipv6": the families whose servers the program set.
    QStringList families;
    bool readable = true;

    bool restorable() const { return index.has_value() && readable; }
    // Whether the restore goes back to fixed servers (else to automatic DNS).
    bool toManual() const { return isStatic && !servers.isEmpty(); }
};
DnsBackupView readDnsBackup(const QJsonObject &backup);

// "ipv4" and/or "ipv6", in that order: the families of the addresses in `servers`.
QStringList dnsServerFamilies(const QStringList &servers);

// The backup the first switch writes for an adapter, before `servers` are set on it.
QJsonObject makeDnsBackup(const NetworkInfo &info, const QStringList &servers);

// `backup` with the families of `servers` added to those it lists.
QJsonObject withChangedFamilies(QJsonObject backup, const QStringList &servers);
