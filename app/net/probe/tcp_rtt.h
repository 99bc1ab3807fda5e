#pragma once

#include "core/models/probe_target.h"

#include <QCoroTask>

#include <chrono>
#include <optional>

// The probe targets: the primary first, then the fallbacks in order.
ProbeTarget primaryTarget();
QList<ProbeTarget> fallbackTargets();

// Times a bare TCP handshake to the target; the connection is closed the moment it is
// up. Absent on refusal, error or when the limit passes. Never throws.
QCoro::Task<std::optional<double>> tcpRtt(ProbeTarget target,
                                          std::chrono::milliseconds timeout = std::chrono::seconds(2));
