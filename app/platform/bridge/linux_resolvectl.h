#pragma once

#include "platform/bridge/command_runner.h"
#include "platform/bridge/dns_change.h"

#include <QString>

#include <optional>

// The pieces of a DNS change through `pkexec resolvectl`.

// The user-facing outcome of the elevated command: absent when it succeeded. pkexec
// exits 126 when the prompt was dismissed and 127 when authorisation was refused.
std::optional<QString> elevatedOutcome(const CommandOutput &output);

inline QString resolvectlMissingMessage()
{
    return QStringLiteral("resolvectl was not found: changing DNS servers needs systemd-resolved.");
}
