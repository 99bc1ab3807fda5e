#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// One IPv4 route as the kernel lists it in /proc/net/route. Addresses are in host order
// (192.0.2.1 is 0xC0000201).
struct RouteEntry
{
    QString interfaceName;
    quint32 destination = 0;
    quint32 gateway = 0;
    quint32 mask = 0;
    int flags = 0;
    int metric = 0;

    bool isDefault() const;
    bool hasGateway() const;
    bool operator==(const RouteEntry &) const = default;
};

// Parses the text of /proc/net/route. Absent when it is not a route table (no header) or
// a line is malformed: a half-read table could name the wrong default route.
std::optional<QList<RouteEntry>> parseProcRoute(const QString &text);

// The default route with the lowest metric whose interface `isUp` accepts; on equal
// metrics the one listed first. Absent when there is none.
std::optional<RouteEntry> pickDefaultRoute(const QList<RouteEntry> &routes,
                                           const std::function<bool(const QString &)> &isUp);

// Dotted-decimal text of a host-order IPv4 address.
QString ipv4Text(quint32 address);
