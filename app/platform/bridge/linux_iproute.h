#pragma once

#include <QString>

#include <optional>

// The kernel's answer to `ip -j route get ADDRESS`: the route it would really use,
// policy rules and split VPN routes included.
struct KernelRoute
{
    QString interfaceName;
    std::optional<QString> gateway;
    std::optional<QString> source;
};

// Absent when the text is not one route with a plain interface name.
std::optional<KernelRoute> parseIpRouteGet(const QByteArray &json);
