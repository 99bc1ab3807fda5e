#include "net/probe/system_ping.h"

// Placeholder until the real ping lands.
QCoro::Task<std::optional<PingResult>> systemPing(QString, int) { co_return std::nullopt; }
QList<double> parsePingTimes(const QString &) { return {}; }
