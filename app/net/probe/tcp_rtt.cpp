#include "net/probe/tcp_rtt.h"

// Placeholder until the real probe lands.
ProbeTarget primaryTarget() { return {QStringLiteral("1.1.1.1"), 443}; }
QList<ProbeTarget> fallbackTargets() { return {{QStringLiteral("8.8.8.8"), 443}, {QStringLiteral("9.9.9.9"), 443}}; }
QCoro::Task<std::optional<double>> tcpRtt(ProbeTarget, std::chrono::milliseconds) { co_return std::nullopt; }
