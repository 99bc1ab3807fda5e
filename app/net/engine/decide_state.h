#pragma once

#include "core/models/net_state.h"
#include "core/models/thresholds.h"

#include <QList>

#include <optional>

// Classifies the connection; the first matching rule wins: three failed steps in a row
// (offline), traffic above the busy threshold (busy), then with 5 or more samples loss at
// or above its threshold, jitter above its threshold or a latency spike against the
// baseline (unstable), then idle below the idle threshold, else normal. Without a
// throughput figure the result is never busy or idle. Never gives `stopped`.
NetState decideState(std::optional<double> baselineMs, int consecutiveFailures, const Thresholds &thresholds,
                     std::optional<double> throughputKbps, const QList<std::optional<double>> &samples);
