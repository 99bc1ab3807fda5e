#pragma once

#include "platform/bridge/dns_change.h"

#include <QString>
#include <QStringList>

// The `nameserver` entries of an /etc/resolv.conf text, where systems without
// NetworkManager and systemd-resolved keep their servers. Only IPv4 literals are kept,
// in their order, like the adapter reading of the other platform.
QStringList parseResolvConf(const QString &text);
