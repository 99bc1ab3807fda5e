/*
 * Turns the failure count, traffic rate and recent samples into one state, keeping nothing between
 * calls, so equal inputs give equal answers.
 */
#include "net/engine/decide_state.h"

#include "core/stats/stats.h"

NetState decideState(std::optional<double> baselineMs, int consecutiveFailures, const Thresholds &thresholds,
                     std::optional<double> throughputKbps, const QList<std::optional<double>> &samples)
{
    if (consecutiveFailures >= 3)
        return NetState::offline;
    // A saturated link loses and delays probes; that is traffic, not instability.
    if (throughputKbps && *throughputKbps > thresholds.busyKbps)
        return NetState::busy;

    const WindowStats stats = computeStats(samples);
    if (stats.sent >= 5) {
        if (stats.lossPct().value_or(0) >= thresholds.lossPct)
            return NetState::unstable;
        if (stats.jitterMs.value_or(0) > thresholds.jitterMs)
            return NetState::unstable;
        // Both the ratio and the gap must be exceeded: from a 10 ms baseline, 40 ms is four times
        // as slow but only 30 ms more, so it passes, while 70 ms is unstable.
        if (baselineMs && stats.medianMs && *stats.medianMs > 2.5 * *baselineMs
            && *stats.medianMs - *baselineMs > 50.0)
            return NetState::unstable;
    }

    if (!throughputKbps)
        return NetState::normal;
    if (*throughputKbps < thresholds.idleKbps)
        return NetState::idle;
    return NetState::normal;
}
