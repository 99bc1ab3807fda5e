#pragma once

#include "core/models/probe_target.h"

#include <QCoroTask>

#include <chrono>
#include <optional>

// The probe targets: the primary first, then the fallbacks in order.
ProbeTarget primaryTarget();
QList<ProbeTarget> fallbackTargets();
// The same three providers at their IPv6 addresses, in the same order, for a network
// without IPv4.
QList<ProbeTarget> ipv6Targets();

// Times a bare TCP handshake to the target; the connection is closed the moment it is
// up. Absent on refusal, error or when the limit passes. Never throws.
QCoro::Task<std::optional<double>> tcpRtt(ProbeTarget target,
                                          std::chrono::milliseconds timeout = std::chrono::seconds(2));
