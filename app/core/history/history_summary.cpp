#include "core/history/history_summary.h"

#include "core/format/number_text.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

std::optional<double> percentile(QList<double> values, double q)
{
    if (values.isEmpty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    // Nearest rank, so a figure is always one that was measured.
    const qsizetype rank = qsizetype(std::ceil(q * double(values.size())));
    return values.at(std::clamp<qsizetype>(rank - 1, 0, values.size() - 1));
}

qint64 clippedSeconds(const QDateTime &start, const QDateTime &end, const QDateTime &from, const QDateTime &to)
{
    const QDateTime a = std::max(start, from);
    const QDateTime b = std::min(end, to);
    return a < b ? a.secsTo(b) : 0;
}

} // namespace

QString rangeLabel(HistoryRange range)
{
    switch (range) {
    case HistoryRange::day:
        return QStringLiteral("24 h");
    case HistoryRange::week:
        return QStringLiteral("7 days");
    case HistoryRange::month:
        break;
    }
    return QStringLiteral("30 days");
}

qint64 rangeSeconds(HistoryRange range)
{
    switch (range) {
    case HistoryRange::day:
        return 86400;
    case HistoryRange::week:
        return 7 * 86400;
    case HistoryRange::month:
        break;
    }
    return 30 * 86400;
}

int rangeBuckets(HistoryRange range)
{
    switch (range) {
    case HistoryRange::day:
        return 48;
    case HistoryRange::week:
        return 56;
    case HistoryRange::month:
        break;
    }
    return 60;
}

QList<StateBand> stateBands(const HistoryData &data)
{
    QList<StateBand> bands;
    for (qsizetype i = 0; i < data.steps.size(); ++i) {
        const StepRecord &step = data.steps.at(i);
        // A step stands for the time until the next one; the last one, and one before a
        // gap, for no time beyond itself.
        QDateTime end = step.at;
        if (i + 1 < data.steps.size() && step.at.secsTo(data.steps.at(i + 1).at) <= bandGapSec)
            end = data.steps.at(i + 1).at;
        if (!bands.isEmpty() && bands.last().state == step.state && bands.last().end == step.at)
            bands.last().end = end;
        else if (end > step.at)
            bands.append({step.at, end, step.state});
    }
    return bands;
}

QList<LatencyBucket> latencyBuckets(const HistoryData &data, int buckets)
{
    QList<LatencyBucket> result;
    if (buckets <= 0 || data.from >= data.to)
        return result;
    const qint64 spanMs = data.from.msecsTo(data.to);
    QList<QList<double>> samples(buckets);
    result.resize(buckets);
    for (int b = 0; b < buckets; ++b)
        result[b].start = data.from.addMSecs(spanMs * b / buckets);
    for (const StepRecord &step : data.steps) {
        if (!step.probed || step.at < data.from || step.at >= data.to)
            continue;
        const int b = int(std::clamp<qint64>(data.from.msecsTo(step.at) * buckets / spanMs, 0, buckets - 1));
        ++result[b].probed;
        if (step.sampleMs)
            samples[b].append(*step.sampleMs);
        else
            ++result[b].lost;
    }
    for (int b = 0; b < buckets; ++b) {
        result[b].medianMs = percentile(samples[b], 0.5);
        result[b].p95Ms = percentile(samples[b], 0.95);
    }
    return result;
}

QString plainFinding(const DiagnosisRecord &diagnosis)
{
    QString where;
    if (diagnosis.beyondHomeNetwork)
        where = QStringLiteral("Your router answered quickly: the trouble was beyond it, with the provider or the "
                               "route.");
    else if (diagnosis.router.contains(QLatin1String("did not answer")))
        where = QStringLiteral("Your router did not answer pings (many block them), so the cause is not known.");
    else if (diagnosis.router.contains(QLatin1String("unavailable")) || diagnosis.router.isEmpty())
        where = QStringLiteral("Your router could not be checked.");
    else
        where = QStringLiteral("Your router answered slowly or lost pings: the trouble was in your home network.");
    return diagnosis.dns.isEmpty() ? where : where + QLatin1Char(' ') + diagnosis.dns;
}

QList<HistoryPeriod> historyPeriods(const HistoryData &data)
{
    QList<HistoryPeriod> periods;
    const QDateTime lastSeen = data.steps.isEmpty() ? data.to : data.steps.last().at;
    for (const OutageRecord &outage : data.outages)
        periods.append({true, outage.start, outage.end,
                        outage.end ? outage.durationSec() : std::max<qint64>(0, outage.start.secsTo(lastSeen)), {}});
    std::optional<QDateTime> unstableSince;
    for (const StateChangeRecord &change : data.changes) {
        if (change.to == NetState::unstable && !unstableSince) {
            unstableSince = change.at;
        } else if (change.from == NetState::unstable && unstableSince) {
            periods.append({false, *unstableSince, change.at, std::max<qint64>(0, unstableSince->secsTo(change.at)), {}});
            unstableSince.reset();
        }
    }
    if (unstableSince)
        periods.append({false, *unstableSince, std::nullopt, std::max<qint64>(0, unstableSince->secsTo(lastSeen)), {}});
    std::sort(periods.begin(), periods.end(),
              [](const HistoryPeriod &a, const HistoryPeriod &b) { return a.start < b.start; });

    // The diagnosis that speaks for a period: the first one during it, or one in the
    // five minutes before (an outage often starts as instability that was diagnosed).
    for (HistoryPeriod &period : periods) {
        const QDateTime end = period.end.value_or(lastSeen);
        const DiagnosisRecord *best = nullptr;
        for (const DiagnosisRecord &diagnosis : data.diagnoses) {
            if (diagnosis.at > end)
                break;
            if (diagnosis.at >= period.start.addSecs(-300))
                best = best && best->at >= period.start ? best : &diagnosis;
        }
        period.finding = best ? plainFinding(*best)
                              : (period.outage ? QStringLiteral("No diagnosis ran: there was no connection to test.")
                                               : QStringLiteral("No diagnosis ran."));
    }
    return periods;
}

HistorySummary summarize(const HistoryData &data)
{
    HistorySummary s;
    qint64 offlineSec = 0;
    for (const StateBand &band : stateBands(data)) {
        const qint64 seconds = clippedSeconds(band.start, band.end, data.from, data.to);
        s.monitoredSec += seconds;
        if (band.state == NetState::offline)
            offlineSec += seconds;
    }
    if (s.monitoredSec > 0)
        s.uptimePct = 100.0 * double(s.monitoredSec - offlineSec) / double(s.monitoredSec);

    for (const HistoryPeriod &period : historyPeriods(data)) {
        if (!period.outage)
            continue;
        ++s.outageCount;
        s.outageSec += period.durationSec;
    }

    QList<double> answered;
    int probed = 0;
    int lost = 0;
    std::map<qint64, std::pair<int, int>> hours; // hour start (UTC s) -> probed, lost
    for (const StepRecord &step : data.steps) {
        if (!step.probed)
            continue;
        ++probed;
        auto &hour = hours[step.at.toSecsSinceEpoch() / 3600 * 3600];
        ++hour.first;
        if (step.sampleMs) {
            answered.append(*step.sampleMs);
        } else {
            ++lost;
            ++hour.second;
        }
    }
    s.medianMs = percentile(answered, 0.5);
    if (probed)
        s.lossPct = 100.0 * lost / probed;
    int worstLost = 0;
    for (const auto &[start, counts] : hours) {
        if (counts.second > worstLost) {
            worstLost = counts.second;
            s.worstHour = QDateTime::fromSecsSinceEpoch(start, Qt::UTC);
            s.worstHourLossPct = 100.0 * counts.second / counts.first;
        }
    }

    for (const SpeedRecord &speed : data.speeds) {
        ++s.speedTests;
        if (speed.downMbps && (!s.bestDownMbps || *speed.downMbps > *s.bestDownMbps))
            s.bestDownMbps = speed.downMbps;
        if (speed.upMbps && (!s.bestUpMbps || *speed.upMbps > *s.bestUpMbps))
            s.bestUpMbps = speed.upMbps;
        s.latestDownMbps = speed.downMbps;
        s.latestUpMbps = speed.upMbps;
    }
    return s;
}
