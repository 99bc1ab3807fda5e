#pragma once

#include "core/models/network_info.h"

#include <QJsonObject>
#include <QStringList>

#include <optional>

// The adapter's DNS configuration saved before the program first changed it, kept in
// the settings as "dnsBackup": {"index": int, "static": bool, "servers": [text]}, keys
// in that order. The program writes it; a user may have edited it by hand since.

// A DNS backup as the restore reads it. `index` is absent when the stored value is
// missing or is no number a network adapter can have; `readable` is false when the
// "servers" entry is present but not a list of texts. Either way the backup cannot be
// restored and is kept.
struct DnsBackupView
{
    std::optional<int> index;
    bool isStatic = false;
    QStringList servers;
    bool readable = true;

    bool restorable() const { return index.has_value() && readable; }
    // Whether the restore goes back to fixed servers (else to automatic DNS).
    bool toManual() const { return isStatic && !servers.isEmpty(); }
};
DnsBackupView readDnsBackup(const QJsonObject &backup);

// The backup the first switch writes for an adapter.
QJsonObject makeDnsBackup(const NetworkInfo &info);
