#pragma once

#include <QString>

#include <optional>

// The first IPv4 address the kernel lists for the interface in this process's network
// namespace (getifaddrs, no child process); absent when it has none.
std::optional<QString> firstIpv4Address(const QString &interfaceName);
