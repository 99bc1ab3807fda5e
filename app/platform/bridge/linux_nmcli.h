#pragma once

#include <QString>

#include <optional>

// Reads the terse reports of NetworkManager's command-line client.

// From `nmcli -t -f RUNNING,CONNECTIVITY general`: absent unless NetworkManager runs and
// has checked connectivity; true for "full" (it reached the internet), false for
// "none", "portal" and "limited".
std::optional<bool> parseNmConnectivity(const QString &text);

// The connection UUID from `nmcli -g GENERAL.CON-UUID device show IF`; absent when the
// device has no active connection or the text is not a UUID (it goes back to nmcli as
// an argument, so nothing else is let through).
std::optional<QString> parseNmConnectionUuid(const QString &text);

// From `nmcli -g ipv4.dns connection show uuid UUID`: true when the connection names
// DNS servers of its own.
bool parseNmStaticDns(const QString &text);
