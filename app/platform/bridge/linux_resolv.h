#pragma once

#include "platform/bridge/dns_change.h"

#include <QString>
#include <QStringList>

// The resolver addresses the system uses, from the two places Linux keeps them. Only
// IPv4 literals are kept, in their order, like the adapter reading of the other platform.

// The `nameserver` entries of an /etc/resolv.conf text.
QStringList parseResolvConf(const QString &text);

// The servers in the report of `resolvectl dns IF` ("Link 2 (eth0): 192.0.2.53 ...").
QStringList parseResolvectlDns(const QString &text);
