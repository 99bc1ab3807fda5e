/*
 * Lists the probe targets and vets a target before timedHandshake() times it. The listed hosts are
 * IP literals, so no name lookup is needed.
 */
#include "net/probe/tcp_rtt.h"

#include "net/probe/tcp_handshake.h"

#include <QHostAddress>

ProbeTarget primaryTarget()
{
    return {QStringLiteral("1.1.1.1"), 443};
}

QList<ProbeTarget> fallbackTargets()
{
    return {{QStringLiteral("8.8.8.8"), 443}, {QStringLiteral("9.9.9.9"), 443}};
}

QList<ProbeTarget> ipv6Targets()
{
    return {{QStringLiteral("2606:4700:4700::1111"), 443},
            {QStringLiteral("2001:4860:4860::8888"), 443},
            {QStringLiteral("2620:fe::fe"), 443}};
}

QCoro::Task<std::optional<double>> tcpRtt(ProbeTarget target, std::chrono::milliseconds timeout)
{
    QHostAddress address;
    // setAddress() parses literals only, so a host name ends here as absent. The port range keeps
    // the cast below from wrapping: 65536 would become 0.
    if (!address.setAddress(target.host) || target.port < 1 || target.port > 65535)
        co_return std::nullopt;
    // A negative limit would mean "wait forever" further down; the probe is always bounded.
    if (timeout.count() < 0)
        timeout = std::chrono::milliseconds(0);
    co_return co_await timedHandshake(address, quint16(target.port), timeout);
}
