/*
 * Turns recorded steps, five-minute rows and events into the figures and texts of a history range:
 * bands of state, latency per bucket, loss, uptime, outages and findings in plain words. Rows and
 * steps go one at a time through add(), which feeds the pending band, the bucket and the hour they
 * belong to; finish() then closes the last band and sorts the samples. Percentiles and the summary
 * rest on that, so they are read only after finish(). Input must come oldest first, since bands,
 * the choice of a finding and the latest speeds depend on the order. The functions taking a whole
 * HistoryData build such a digest themselves.
 */
#include "core/history/history_summary.h"

#include "core/format/number_text.h"
#include "core/history/history_rollup.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Nearest rank, so a figure is always one that was measured.
std::optional<double> sortedPercentile(const std::vector<double> &values, double q)
{
    // Expects `values` sorted ascending; an empty list gives no figure instead of a zero.
    if (values.empty())
        return std::nullopt;
    const qint64 n = qint64(values.size());
    // With 10 values, q = 0.5 gives rank 5 and so index 4, and q = 0.95 gives ceil(9.5) = 10 and
    // so index 9, the largest. The clamp below keeps q = 0 at the first value.
    const qint64 rank = qint64(std::ceil(q * double(n)));
    return values[size_t(std::clamp<qint64>(rank - 1, 0, n - 1))];
}

} // namespace

QString rangeLabel(HistoryRange range)
{
    switch (range) {
    case HistoryRange::day:
        return QStringLiteral("24 h");
    case HistoryRange::week:
        return QCoreApplication::translate("History", "7 days");
    case HistoryRange::month:
        break;
    }
    return QCoreApplication::translate("History", "30 days");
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

// Goes together with rangeSeconds(): 86400 s in 48 buckets is 30 minutes each, 7 days in 56 is 3
// hours, 30 days in 60 is 12 hours. A change to one of the two changes the width of a bucket.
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

// ---------------------------------------------------------------- StepDigest

namespace {

// Doubles as unsigned keys in the same order, so the whole range can be searched by
// value without merging its buckets.
quint64 orderKey(double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // A positive double gets its top bit set, which puts it above the negatives; a negative one
    // has its bits inverted, because a larger magnitude must give a smaller key. So -2.0 sorts
    // below -1.0, and both below 1.0.
    return (bits & (quint64(1) << 63)) ? ~bits : bits | (quint64(1) << 63);
}

} // namespace

// With no buckets asked for, or a range that is empty or reversed, there are no buckets and the
// samples go to m_outside; this also keeps bucketAt() from dividing by zero. m_buckets is computed
// from m_fromMs and m_toMs, so those must stay declared before it.
StepDigest::StepDigest(const QDateTime &from, const QDateTime &to, int buckets, const QTimeZone &zone)
    : m_from(from)
    , m_fromMs(from.toMSecsSinceEpoch())
    , m_toMs(to.toMSecsSinceEpoch())
    , m_buckets(buckets > 0 && m_fromMs < m_toMs ? size_t(buckets) : 0)
    // Without a zone database the hours are UTC's, which is at least one clock.
    , m_zone(zone.isValid() ? zone : QTimeZone::utc())
{
}

qint64 StepDigest::hourStart(qint64 ms)
{
    // The zone's offset is looked up once and kept until its next transition, so steps in time
    // order seldom need the zone again. A time before the one looked up asks again, as the offset
    // is only known from there on.
    if (ms < m_offsetFromMs || ms >= m_offsetToMs) {
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
        m_offsetMs = qint64(m_zone.offsetFromUtc(at)) * 1000;
        m_offsetFromMs = ms;
        const QTimeZone::OffsetData next = m_zone.nextTransition(at);
        // A zone with no further transition keeps its offset for good.
        m_offsetToMs = next.atUtc.isValid() ? next.atUtc.toMSecsSinceEpoch() : std::numeric_limits<qint64>::max();
    }
    constexpr qint64 hourMs = 3600 * 1000;
    // Hours are those of the local clock, which matters where the offset is no whole hour: at
    // +05:30, 10:10 UTC is 15:40 local, its hour starts at 15:00 local, and 09:30 UTC is returned.
    const qint64 local = ms + m_offsetMs;
    // Floored, so that an hour before 1970 starts where it should.
    const qint64 localHour = (local >= 0 ? local / hourMs : (local - hourMs + 1) / hourMs) * hourMs;
    return localHour - m_offsetMs;
}

void StepDigest::addState(const QDateTime &at, NetState state)
{
    const qint64 ms = at.toMSecsSinceEpoch();
    // The step before must be closed first: its band ends where this one starts, and the
    // assignment below would overwrite it.
    closeBand(&at, ms);
    m_pending = Waiting{at, ms, state};
    m_last = at;
}

StepDigest::Bucket &StepDigest::bucketAt(qint64 ms)
{
    if (m_buckets.empty() || ms < m_fromMs || ms >= m_toMs)
        return m_outside;
    const qint64 n = qint64(m_buckets.size());
    // Buckets are half-open like the range. In 24 hours of 48 buckets, a time 45 minutes in gives
    // 2700000 * 48 / 86400000 = 1 after truncation, the bucket that buckets() starts at 30
    // minutes.
    return m_buckets[size_t(std::clamp<qint64>((ms - m_fromMs) * n / (m_toMs - m_fromMs), 0, n - 1))];
}

// Replays a five-minute row as the few states that shape its bands: the first, the changes
// strictly between, and the last. A row of one step has first and last at the same time, and the
// check against m_pending keeps it from being added twice. The probe counts are added in one go.
void StepDigest::add(const StepRollup &row)
{
    if (row.steps <= 0)
        return;
    addState(row.first, row.firstState);
    for (const StepRollup::StateAt &change : row.changes)
        if (change.at > m_pending->at && change.at < row.last)
            addState(change.at, change.state);
    if (row.last > m_pending->at)
        addState(row.last, row.lastState);
    // The states above count towards the bands even when nothing in the row was probed.
    if (row.probed <= 0)
        return;
    // The whole row is booked on the bucket and the hour that hold `row.at`, not spread over its
    // steps. `lost` is held within 0..probed so that a loss can't leave 0 to 100 %.
    const qint64 ms = row.at.toMSecsSinceEpoch();
    const int lost = std::clamp(row.lost, 0, row.probed);
    m_probed += row.probed;
    m_lost += lost;
    auto &hour = m_hours[hourStart(ms) / 1000];
    hour.first += row.probed;
    hour.second += lost;
    Bucket &bucket = bucketAt(ms);
    bucket.probed += row.probed;
    bucket.lost += lost;
    const std::vector<double> samples = history_rollup::standInSamples(row);
    for (const double sample : samples)
        bucket.samples.push_back(sample + 0.0);
    // Stays sorted only if it was and nothing was appended; otherwise finishBucket() has to sort
    // again before a percentile is read.
    bucket.sorted = bucket.sorted && samples.empty();
}

void StepDigest::add(const StepRecord &step)
{
    const qint64 ms = step.at.toMSecsSinceEpoch();
    addState(step.at, step.state);
    // A step without a probe says something about the state but nothing about loss or latency, so
    // it must not raise any of the counts. A probed step without a sample counts as lost.
    if (!step.probed)
        return;
    ++m_probed;
    auto &hour = m_hours[hourStart(ms) / 1000];
    ++hour.first;
    Bucket *bucket = &bucketAt(ms);
    ++bucket->probed;
    if (step.sampleMs) {
        // + 0.0 makes a negative zero an ordinary one: the search by value below needs
        // samples that sort equal to have the same key.
        bucket->samples.push_back(*step.sampleMs + 0.0);
        bucket->sorted = false;
    } else {
        ++bucket->lost;
        ++m_lost;
        ++hour.second;
    }
}

void StepDigest::closeBand(const QDateTime *next, qint64 nextMs)
{
    if (!m_pending)
        return;
    // Taken out of m_pending, so that a second finish() finds nothing waiting and adds no band.
    const Waiting step = *std::exchange(m_pending, std::nullopt);
    // A step stands for the time until the next one; the last one, and one before a gap,
    // for no time beyond itself.
    const bool joined = next && (nextMs - step.ms) / 1000 <= bandGapSec;
    const qint64 endMs = joined ? nextMs : step.ms;
    // Steps of one state grow one band: with steps at 0, 5 and 10 s, each within the allowed gap,
    // the second closes 0 to 5 and the third moves the end to 10. The band must end exactly where
    // this step starts, or a gap would be bridged.
    if (!m_bands.isEmpty() && m_bands.last().state == step.state && m_bandEndMs == step.ms) {
        if (joined) {
            m_bands.last().end = *next;
            m_bandEndMs = endMs;
        }
    } else if (endMs > step.ms) {
        // `next` is not null here: the end can lie after the step only when `joined` is true. A
        // lone step, or the last one, therefore gives no band of its own.
        m_bands.append({step.at, *next, step.state});
        m_bandEndMs = endMs;
    }
}

void StepDigest::finishBucket(int bucket)
{
    // A negative index means m_outside, the samples that fall in no bucket; percentileOfAll()
    // searches them too, so they need the same sorting.
    Bucket &b = bucket < 0 ? m_outside : m_buckets.at(size_t(bucket));
    if (!b.sorted)
        std::sort(b.samples.begin(), b.samples.end());
    b.sorted = true;
}

void StepDigest::finish()
{
    closeBand(nullptr, 0);
    for (int b = -1; b < bucketCount(); ++b)
        finishBucket(b);
}

QList<LatencyBucket> StepDigest::buckets() const
{
    QList<LatencyBucket> result;
    const qint64 n = qint64(m_buckets.size());
    result.reserve(n);
    for (qint64 i = 0; i < n; ++i) {
        const Bucket &b = m_buckets[size_t(i)];
        LatencyBucket out;
        // Computed from the whole range for each bucket rather than by adding a rounded width, so
        // rounding does not build up towards the end.
        out.start = m_from.addMSecs((m_toMs - m_fromMs) * i / n);
        out.probed = b.probed;
        out.lost = b.lost;
        out.medianMs = sortedPercentile(b.samples, 0.5);
        out.p95Ms = sortedPercentile(b.samples, 0.95);
        result.append(out);
    }
    return result;
}

std::optional<QDateTime> StepDigest::lastStep() const
{
    return m_last;
}

std::optional<double> StepDigest::percentileOfAll(double q) const
{
    size_t count = m_outside.samples.size();
    for (const Bucket &b : m_buckets)
        count += b.samples.size();
    if (count == 0)
        return std::nullopt;
    // Nearest rank over the union of the sorted buckets: the smallest value with at least
    // `rank` samples at or below it, found by halving the range of keys.
    const size_t rank = std::clamp<size_t>(size_t(std::ceil(q * double(count))), 1, count);
    const auto atOrBelow = [this](quint64 key) {
        const auto in = [key](const std::vector<double> &values) {
            return size_t(std::upper_bound(values.begin(), values.end(), key,
                                           [](quint64 k, double v) { return k < orderKey(v); })
                          - values.begin());
        };
        size_t n = in(m_outside.samples);
        for (const Bucket &b : m_buckets)
            n += in(b.samples);
        return n;
    };
    quint64 low = 0;
    quint64 high = std::numeric_limits<quint64>::max();
    // Halves the 64-bit key range until one key is left, the smallest that satisfies the count.
    // With 10 and 20 in one bucket and 15 in another, the median has rank ceil(1.5) = 2, and the
    // search ends on the key of 15.
    while (low < high) {
        const quint64 middle = low + (high - low) / 2;
        if (atOrBelow(middle) >= rank)
            high = middle;
        else
            low = middle + 1;
    }
    // `low` is the key of a sample; find it to give the value exactly as measured.
    const auto find = [low](const std::vector<double> &values) -> std::optional<double> {
        const auto it = std::lower_bound(values.begin(), values.end(), low,
                                         [](double v, quint64 k) { return orderKey(v) < k; });
        return it != values.end() && orderKey(*it) == low ? std::optional<double>(*it) : std::nullopt;
    };
    if (const auto value = find(m_outside.samples))
        return value;
    for (const Bucket &b : m_buckets)
        if (const auto value = find(b.samples))
            return value;
    return std::nullopt;
}

// Only the bands are cut to the range; loss, median and worst hour cover whatever was added.
// Figures without data are left as they are in `s`: no uptime without monitored time, no loss
// without probes.
void StepDigest::fillSummary(HistorySummary &s) const
{
    qint64 offlineSec = 0;
    s.monitoredSec = 0;
    for (const StateBand &band : m_bands) {
        const qint64 a = std::max(band.start.toMSecsSinceEpoch(), m_fromMs);
        const qint64 b = std::min(band.end.toMSecsSinceEpoch(), m_toMs);
        const qint64 seconds = a < b ? (b - a) / 1000 : 0;
        s.monitoredSec += seconds;
        if (band.state == NetState::offline)
            offlineSec += seconds;
    }
    // Only the offline state lowers the uptime; 36 offline seconds in 3600 monitored ones give 99
    // %. Time in gaps is in no band and counts neither way.
    if (s.monitoredSec > 0)
        s.uptimePct = 100.0 * double(s.monitoredSec - offlineSec) / double(s.monitoredSec);
    s.medianMs = percentileOfAll(0.5);
    if (m_probed)
        s.lossPct = 100.0 * m_lost / m_probed;
    int worstLost = 0;
    for (const auto &[start, counts] : m_hours) {
        // The worst hour is the one with the most lost probes, not the highest share: 5 lost of
        // 720 beats 4 lost of 10. On a tie the hour met first stays, and without any loss no hour
        // is set.
        if (counts.second > worstLost) {
            worstLost = counts.second;
            s.worstHour = QDateTime::fromSecsSinceEpoch(start, m_zone);
            s.worstHourLossPct = 100.0 * counts.second / counts.first;
        }
    }
}

// ---------------------------------------------------------------- whole ranges

namespace {

StepDigest digestOf(const HistoryData &data, int buckets)
{
    StepDigest digest(data.from, data.to, buckets);
    // The rows hold the older steps, so they go in before the single steps to keep the time order
    // that the bands need.
    for (const StepRollup &row : data.rollups)
        digest.add(row);
    for (const StepRecord &step : data.steps)
        digest.add(step);
    digest.finish();
    return digest;
}

} // namespace

std::optional<QDateTime> lastStepOf(const HistoryData &data)
{
    // Single steps are newer than the rows, so a row is asked only when there are none. Both lists
    // are taken to be oldest first.
    if (!data.steps.isEmpty())
        return data.steps.last().at;
    if (!data.rollups.isEmpty() && data.rollups.last().steps > 0)
        return data.rollups.last().last;
    return std::nullopt;
}

QList<StateBand> stateBands(const HistoryData &data)
{
    // Bands do not depend on buckets, so none are made.
    return digestOf(data, 0).bands();
}

QList<LatencyBucket> latencyBuckets(const HistoryData &data, int buckets)
{
    return digestOf(data, buckets).buckets();
}

namespace {

QString offsetText(int offset)
{
    // The sign is written apart from the digits, since dividing a negative offset would put a
    // minus in both parts: -12600 s gives 12600 / 3600 = 3 and 1800 / 60 = 30, so UTC-03:30.
    return QStringLiteral("UTC%1%2:%3")
        .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(std::abs(offset) / 3600, 2, 10, QLatin1Char('0'))
        .arg(std::abs(offset) % 3600 / 60, 2, 10, QLatin1Char('0'));
}

QString zoneText(const QDateTime &at)
{
    const QString abbreviation = at.timeZoneAbbreviation();
    return abbreviation.isEmpty() ? offsetText(at.offsetFromUtc()) : abbreviation;
}

} // namespace

QString hourSpanText(const QDateTime &start)
{
    // An hour of elapsed time, not of clock time: when clocks go back from 03:00 to 02:00, the
    // hour from 02:00 CEST ends at 02:00 CET.
    const QDateTime end = start.addSecs(3600);
    const QString from = start.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    const QString to = end.toString(QStringLiteral("HH:mm"));
    if (start.offsetFromUtc() == end.offsetFromUtc())
        return QCoreApplication::translate("History", "%1 to %2 %3").arg(from, to, zoneText(start));
    // The clocks changed within the hour: each end in its own zone's words, or, where
    // both read alike, its offset.
    QString zoneFrom = zoneText(start);
    QString zoneTo = zoneText(end);
    if (zoneFrom == zoneTo) {
        zoneFrom = offsetText(start.offsetFromUtc());
        zoneTo = offsetText(end.offsetFromUtc());
    }
    return QCoreApplication::translate("History", "%1 %2 to %3 %4").arg(from, zoneFrom, to, zoneTo);
}

// Reads the cause from the wording of `diagnosis.router`, so a change to those phrases where they
// are made must be matched here; text that is not recognised falls through to blaming the home
// network. The order matters, as beyondHomeNetwork wins over whatever the text says.
QString plainFinding(const DiagnosisRecord &diagnosis)
{
    QString where;
    if (diagnosis.beyondHomeNetwork)
        where = QCoreApplication::translate("History", "Your router answered quickly: the trouble was beyond it, with the provider or the "
                               "route.");
    else if (diagnosis.router.contains(QLatin1String("did not answer")))
        where = QCoreApplication::translate("History", "Your router did not answer pings (many block them), so the cause is not known.");
    else if (diagnosis.router.contains(QLatin1String("unavailable")) || diagnosis.router.isEmpty())
        where = QCoreApplication::translate("History", "Your router could not be checked.");
    else
        where = QCoreApplication::translate("History", "Your router answered slowly or lost pings: the trouble was in your home network.");
    return diagnosis.dns.isEmpty() ? where : where + QLatin1Char(' ') + diagnosis.dns;
}

QList<HistoryPeriod> historyPeriods(const HistoryData &data)
{
    return historyPeriods(data, lastStepOf(data));
}

QList<HistoryPeriod> historyPeriods(const HistoryData &data, const std::optional<QDateTime> &lastStep)
{
    QList<HistoryPeriod> periods;
    // What is still open is measured up to the last step seen, not to the end of the range, so
    // time without monitoring does not lengthen it. Without any step the end of the range is used.
    const QDateTime lastSeen = lastStep.value_or(data.to);
    for (const OutageRecord &outage : data.outages)
        periods.append({true, outage.start, outage.end,
                        outage.end ? outage.durationSec() : std::max<qint64>(0, outage.start.secsTo(lastSeen)), {}});
    std::optional<QDateTime> unstableSince;
    for (const StateChangeRecord &change : data.changes) {
        if (change.to == NetState::unstable && !unstableSince) {
            unstableSince = change.at;
        } else if (change.from == NetState::unstable && unstableSince) {
            // A change out of the unstable state whose beginning is not in the data gives no
            // period, as its start is unknown.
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
            // Before the period starts, a later diagnosis replaces an earlier one; the first one
            // during it then stays. For 12:00 to 12:10 with diagnoses at 11:56, 11:58, 12:03 and
            // 12:07, 12:03 is chosen; with only the first two it is 11:58.
            if (diagnosis.at >= period.start.addSecs(-300))
                best = best && best->at >= period.start ? best : &diagnosis;
        }
        period.finding = best ? plainFinding(*best)
                              : (period.outage ? QCoreApplication::translate("History", "No diagnosis ran: there was no connection to test.")
                                               : QCoreApplication::translate("History", "No diagnosis ran."));
        // The path trace that speaks for it, chosen the same way: where the trouble started.
        const TraceRecord *trace = nullptr;
        for (const TraceRecord &candidate : data.traces) {
            if (candidate.at > end)
                break;
            // A trace that nothing answered says no more than the diagnosis already does.
            const bool answered = std::any_of(candidate.trace.hops.cbegin(), candidate.trace.hops.cend(),
                                              [](const TraceHop &hop) { return hop.replies() > 0; });
            if (candidate.at >= period.start.addSecs(-300) && !candidate.verdict.isEmpty() && answered)
                trace = trace && trace->at >= period.start ? trace : &candidate;
        }
        if (trace)
            period.finding += QCoreApplication::translate("History", " Path trace: ") + trace->verdict;
    }
    return periods;
}

HistorySummary summarize(const HistoryData &data)
{
    return summarize(digestOf(data, 0), data);
}

// Takes a digest that is already finished, so a caller can feed the steps in slices and pass
// `data` for the events alone. The last step comes from the digest for that reason.
HistorySummary summarize(const StepDigest &steps, const HistoryData &data)
{
    HistorySummary s;
    steps.fillSummary(s);
    for (const HistoryPeriod &period : historyPeriods(data, steps.lastStep())) {
        if (!period.outage)
            continue;
        ++s.outageCount;
        s.outageSec += period.durationSec;
    }

    for (const SpeedRecord &speed : data.speeds) {
        ++s.speedTests;
        if (speed.downMbps && (!s.bestDownMbps || *speed.downMbps > *s.bestDownMbps))
            s.bestDownMbps = speed.downMbps;
        if (speed.upMbps && (!s.bestUpMbps || *speed.upMbps > *s.bestUpMbps))
            s.bestUpMbps = speed.upMbps;
        // Overwritten by each test, so the last in the list wins; if that one has no upload
        // figure, the latest upload is empty even where an earlier test had one.
        s.latestDownMbps = speed.downMbps;
        s.latestUpMbps = speed.upMbps;
    }
    return s;
}
