#pragma once

#include <QString>

// A TCP endpoint; the host is an IPv4 address literal in every use.
struct ProbeTarget
{
    QString host;
    int port = 0;

    // "{host}:{port}", for example 1.1.1.1:443
    QString text() const { return host + QLatin1Char(':') + QString::number(port); }
    bool operator==(const ProbeTarget &) const = default;
};
