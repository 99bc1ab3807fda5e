/*
 * Condenses the steps of five minutes into one row, and draws approximate answers back out of such
 * a row. rollUp() picks its figures by nearest rank, and standInSamples() puts them back at the
 * same ranks, so both must go on using rankOf(). changesText() and changesFromText() are likewise
 * a pair that must agree on the text format. The functions keep no state between calls.
 */
#include "core/history/history_rollup.h"

#include <algorithm>
#include <cmath>

namespace history_rollup {

namespace {

// Compared as an integer, since a number cast from text may match no enumerator.
NetState inRange(NetState state)
{
    const int n = int(state);
    return n >= int(NetState::stopped) && n <= int(NetState::offline) ? state : NetState::stopped;
}

// Nearest rank, 1-based, of the q-th quantile of n values.
qint64 rankOf(double q, qint64 n)
{
    // Five answers put the median at rank 3 (2.5 rounded up). Needs n of at least 1, which both
    // callers check first.
    return std::clamp<qint64>(qint64(std::ceil(q * double(n))), 1, n);
}

} // namespace

qint64 windowStart(qint64 ms)
{
    // Division truncates towards zero, so negative times are shifted first to round down: -1 gives
    // -300000, not 0.
    return (ms >= 0 ? ms / windowMs : (ms - windowMs + 1) / windowMs) * windowMs;
}

StepRollup rollUp(qint64 startMs, const QList<StepRecord> &steps)
{
    StepRollup row;
    row.at = QDateTime::fromMSecsSinceEpoch(startMs, Qt::UTC);
    row.steps = int(steps.size());
    // Without steps the row has only its start and zero counts; first and last stay invalid.
    if (steps.isEmpty())
        return row;
    row.first = steps.first().at;
    row.last = steps.last().at;
    row.firstState = inRange(steps.first().state);
    row.worstState = row.firstState;
    std::vector<double> answers;
    // Starting from the first state means the first step is never listed as a change; firstState
    // holds it.
    NetState previous = row.firstState;
    for (const StepRecord &step : steps) {
        const NetState state = inRange(step.state);
        if (state != previous)
            row.changes.append({step.at, state});
        previous = state;
        row.worstState = std::max(row.worstState, state);
        // A passive step still counts in steps and states, but not in probed or lost, so probed
        // minus lost is the number of answers.
        if (!step.probed)
            continue;
        ++row.probed;
        if (step.sampleMs)
            answers.push_back(*step.sampleMs);
        else
            ++row.lost;
    }
    row.lastState = previous;
    if (!answers.empty()) {
        std::sort(answers.begin(), answers.end());
        const qint64 n = qint64(answers.size());
        row.minMs = answers.front();
        row.medianMs = answers[size_t(rankOf(0.5, n) - 1)];
        row.p95Ms = answers[size_t(rankOf(0.95, n) - 1)];
        row.maxMs = answers.back();
    }
    return row;
}

QString changesText(const StepRollup &row)
{
    QStringList parts;
    const qint64 start = row.at.toMSecsSinceEpoch();
    for (const StepRollup::StateAt &change : row.changes)
        parts.append(QStringLiteral("%1:%2").arg(change.at.toMSecsSinceEpoch() - start).arg(int(change.state)));
    return parts.join(QLatin1Char(','));
}

QList<StepRollup::StateAt> changesFromText(const QString &text, qint64 startMs)
{
    QList<StepRollup::StateAt> changes;
    if (text.isEmpty())
        return changes;
    for (const QString &part : text.split(QLatin1Char(','))) {
        const qsizetype colon = part.indexOf(QLatin1Char(':'));
        bool offsetOk = false;
        bool stateOk = false;
        const qint64 offset = part.left(colon).toLongLong(&offsetOk);
        const int state = part.mid(colon + 1).toInt(&stateOk);
        // Without a colon, left() and mid() both return the whole part, so a bare number would
        // pass as offset and state alike; hence the test on colon.
        if (colon < 0 || !offsetOk || !stateOk || offset < 0 || offset >= windowMs)
            continue;
        changes.append({QDateTime::fromMSecsSinceEpoch(startMs + offset, Qt::UTC), inRange(NetState(state))});
    }
    return changes;
}

std::vector<double> standInSamples(const StepRollup &row)
{
    std::vector<double> samples;
    const qint64 n = qint64(row.probed) - qint64(row.lost);
    // Nothing answered or a figure is missing: the row adds no values.
    if (n <= 0 || !row.minMs || !row.medianMs || !row.p95Ms || !row.maxMs)
        return samples;
    // Figures out of order (a row written by hand) are held to the one below, so the
    // values stay sorted.
    const double low = *row.minMs;
    const double median = std::max(*row.medianMs, low);
    const double p95 = std::max(*row.p95Ms, median);
    const double high = std::max(*row.maxMs, p95);
    const qint64 medianRank = rankOf(0.5, n);
    const qint64 p95Rank = rankOf(0.95, n);
    // A straight line from a to b; when both ranks coincide it gives b and avoids dividing by
    // zero.
    const auto between = [](double a, double b, qint64 rank, qint64 from, qint64 to) {
        return to > from ? a + (b - a) * double(rank - from) / double(to - from) : b;
    };
    samples.reserve(size_t(n));
    // Ten answers with minimum 10, median 20 and both upper figures 100 have the median at rank 5
    // and the percentile at rank 10. Ranks 1 to 5 give 10, 12.5, 15, 17.5, 20; ranks 6 to 9 climb
    // only to 30 (22.5, 25, 27.5, 30); rank 10 gives 100.
    for (qint64 rank = 1; rank <= n; ++rank) {
        if (rank == n)
            samples.push_back(high);
        else if (rank <= medianRank)
            samples.push_back(between(low, median, rank, 1, medianRank));
        // Where the 95th percentile is the slowest answer (twenty answers or fewer) it may be
        // a lone spike: the ranks below it climb as far above the median as the lowest
        // answer lies below it, not towards the spike.
        else if (rank < p95Rank)
            samples.push_back(p95Rank < n ? between(median, p95, rank, medianRank, p95Rank)
                                          : between(median, std::min(p95, 2 * median - low), rank, medianRank, n - 1));
        else
            samples.push_back(p95);
    }
    return samples;
}

} // namespace history_rollup
