#pragma once

#include "platform/bridge/command_runner.h"

#include <QString>
#include <QStringList>

#include <optional>

// The pieces of a DNS change through `pkexec resolvectl`.

// The entries that are IPv4 or IPv6 address literals (no zone, nothing else in the
// text), in order; everything else is dropped.
QStringList validDnsServers(const QStringList &servers);

// The user-facing outcome of the elevated command: absent when it succeeded. pkexec
// exits 126 when the prompt was dismissed and 127 when authorisation was refused.
std::optional<QString> elevatedOutcome(const CommandOutput &output);

inline QString noValidServersMessage() { return QStringLiteral("No valid DNS servers."); }
inline QString declinedMessage() { return QStringLiteral("Administrator permission was declined."); }
inline QString resolvectlMissingMessage()
{
    return QStringLiteral("resolvectl was not found: changing DNS servers needs systemd-resolved.");
}
