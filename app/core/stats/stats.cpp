/*
 * Reduces a list of probe samples to counts, latency figures and jitter, then turns those into one
 * stability number; the functions work on their arguments alone and share no state.
 */
#include "core/stats/stats.h"

#include <algorithm>
#include <cmath>

WindowStats computeStats(const QList<std::optional<double>> &samples)
{
    WindowStats stats;
    stats.sent = int(samples.size());

    QList<double> answered;
    for (const auto &sample : samples)
        if (sample)
            answered.append(*sample);
    stats.answered = int(answered.size());

    // Jitter is the mean step between neighbouring answers, with lost probes skipped: 20, lost,
    // 26, 23 gives (6 + 3) / 2 = 4.5. A single answer has no step, so jitter stays absent.
    if (answered.size() >= 2) {
        double sum = 0;
        for (qsizetype i = 1; i < answered.size(); ++i)
            sum += std::abs(answered[i] - answered[i - 1]);
        stats.jitterMs = sum / double(answered.size() - 1);
    }
    stats.medianMs = median(answered);
    if (!answered.isEmpty()) {
        stats.minMs = *std::min_element(answered.cbegin(), answered.cend());
        stats.maxMs = *std::max_element(answered.cbegin(), answered.cend());
    }
    return stats;
}

std::optional<double> median(QList<double> values)
{
    // Taken by value: sorting the copy keeps the caller's order.
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    if (n == 0)
        return std::nullopt;
    if (n % 2 == 1)
        return values[n / 2];
    return (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

long long roundHalfAway(double value)
{
    return std::llround(value);
}

std::optional<int> stabilityScore(const WindowStats &stats)
{
    if (stats.sent < 3)
        return std::nullopt;
    if (stats.answered == 0)
        return 0;

    // Loss costs 3 points per percent, jitter 1 per ms up to 35, and the median 1 per 6 ms above
    // 60, up to 30. Loss 10, jitter 5 and median 90 give 100 - 30 - 5 - 5 = 60.
    const double loss = stats.lossPct().value_or(0);
    const double jitter = std::clamp(stats.jitterMs.value_or(0), 0.0, 35.0);
    double score = 100.0 - 3.0 * loss - jitter;
    if (stats.medianMs)
        score -= std::clamp((*stats.medianMs - 60.0) / 6.0, 0.0, 30.0);
    return int(roundHalfAway(std::clamp(score, 0.0, 100.0)));
}
