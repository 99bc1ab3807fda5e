#pragma once

#include "core/history/history_records.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <map>
#include <optional>
#include <vector>

// What the History page and the report show of one range: read once from the store,
// then computed here without it, so page and report agree to the letter.

// The ranges the page offers.
enum class HistoryRange { day, week, month };
// "24 h", "7 days", "30 days".
QString rangeLabel(HistoryRange range);
qint64 rangeSeconds(HistoryRange range);
// Buckets of the latency chart: 48 of 30 min, 56 of 3 h, 60 of 12 h.
int rangeBuckets(HistoryRange range);

// Everything recorded in one range, oldest first.
struct HistoryData
{
    QDateTime from;
    QDateTime to;
    QList<StepRecord> steps;
    QList<StateChangeRecord> changes;
    QList<DiagnosisRecord> diagnoses;
    QList<SpeedRecord> speeds;
    QList<OutageRecord> outages;
    QList<DnsTestRecord> dnsTests;
    QList<TraceRecord> traces;
    // The networks seen: the one in use when the range began, then each change.
    QList<NetworkRecord> networks;
    QList<CheckupRecord> checkups;
    // Five minutes of older steps per row, oldest first: they come before `steps`.
    QList<StepRollup> rollups;
};

// A stretch of time in one state. Gaps without steps (the program not running, or
// monitoring stopped) are not bands.
struct StateBand
{
    QDateTime start;
    QDateTime end;
    NetState state = NetState::normal;
    bool operator==(const StateBand &) const = default;
};

// One bucket of the latency chart; absent figures where nothing answered.
struct LatencyBucket
{
    QDateTime start;
    int probed = 0;
    int lost = 0;
    std::optional<double> medianMs;
    std::optional<double> p95Ms;
    std::optional<double> lossPct() const
    {
        return probed ? std::optional<double>(100.0 * lost / probed) : std::nullopt;
    }
};

// An outage or an unstable period with what the diagnosis found about it.
struct HistoryPeriod
{
    bool outage = true;
    QDateTime start;
    std::optional<QDateTime> end; // absent while it lasts
    qint64 durationSec = 0;
    // In plain words; a sentence saying no diagnosis ran when none did.
    QString finding;
};

struct HistorySummary
{
    // Time covered by steps, in seconds, and how much of it was not offline.
    qint64 monitoredSec = 0;
    std::optional<double> uptimePct;
    int outageCount = 0;
    qint64 outageSec = 0;
    // The hour of the local clock with the most lost checks (ties: the earliest), in the
    // zone the steps were gathered in; absent without loss.
    std::optional<QDateTime> worstHour;
    std::optional<double> worstHourLossPct;
    std::optional<double> medianMs;
    std::optional<double> lossPct;
    int speedTests = 0;
    std::optional<double> bestDownMbps;
    std::optional<double> latestDownMbps;
    std::optional<double> bestUpMbps;
    std::optional<double> latestUpMbps;
};

// A step further than this from the next one ends its band (the program was not
// watching in between).
constexpr qint64 bandGapSec = 15 * 60;

// The figures of a range's steps gathered one step at a time, oldest first, so that a
// month (half a million steps) need neither be held in memory nor walked in one turn of
// the event loop. Gives exactly what the functions below give for the same steps: they
// are computed through it.
class StepDigest
{
public:
    // `buckets` for the latency chart over [from, to); 0 for none. The worst hour is an
    // hour of `zone`'s clock: it starts at a :00 there, and a day the clocks go back has
    // the repeated hour twice.
    StepDigest(const QDateTime &from, const QDateTime &to, int buckets,
               const QTimeZone &zone = QTimeZone::systemTimeZone());

    // The next step; steps come oldest first.
    void add(const StepRecord &step);
    // The steps of five minutes rolled up, in the same order: its changes of state count as
    // its steps would (the bands), its counts of checks and losses as theirs, in its
    // bucket and hour, and its answers as history_rollup::standInSamples() gives them.
    void add(const StepRollup &row);
    // Sorts the samples of one bucket: a twelfth of a month's steps, done in a turn of
    // its own by a caller that must not hold the window. finish() does what is left.
    void finishBucket(int bucket);
    int bucketCount() const { return int(m_buckets.size()); }
    // No step comes after this; then the figures below may be read.
    void finish();

    const QList<StateBand> &bands() const { return m_bands; }
    QList<LatencyBucket> buckets() const;
    // The time of the last step, if any.
    std::optional<QDateTime> lastStep() const;
    // The summary's figures that come from the steps.
    void fillSummary(HistorySummary &summary) const;

private:
    struct Bucket
    {
        int probed = 0;
        int lost = 0;
        bool sorted = false;
        std::vector<double> samples;
    };
    // Ends the band of the waiting step at the next step (null: there is none).
    void closeBand(const QDateTime *next, qint64 nextMs);
    // A step's time and state: its band.
    void addState(const QDateTime &at, NetState state);
    // The bucket a time falls in (the one for outside the range when none).
    Bucket &bucketAt(qint64 ms);
    std::optional<double> percentileOfAll(double q) const;
    // The start (UTC ms) of the hour of the zone's clock that holds `ms`.
    qint64 hourStart(qint64 ms);

    QDateTime m_from;
    qint64 m_fromMs;
    qint64 m_toMs;
    std::vector<Bucket> m_buckets;
    // Samples of steps outside [from, to), which the summary still counts.
    Bucket m_outside;
    // The step whose band waits for the next one.
    struct Waiting
    {
        QDateTime at;
        qint64 ms = 0;
        NetState state = NetState::normal;
    };
    std::optional<Waiting> m_pending;
    QList<StateBand> m_bands;
    qint64 m_bandEndMs = 0;
    int m_probed = 0;
    int m_lost = 0;
    // Start of an hour of the zone's clock (UTC seconds) -> probed, lost.
    std::map<qint64, std::pair<int, int>> m_hours;
    QTimeZone m_zone;
    // The zone's offset from UTC holds from the step that asked for it to the next
    // transition: asked again only past it (twice a year where clocks change).
    qint64 m_offsetFromMs = 0;
    qint64 m_offsetToMs = 0;
    qint64 m_offsetMs = 0;
    std::optional<QDateTime> m_last;
};

// The time of the range's last step, rolled up or not.
std::optional<QDateTime> lastStepOf(const HistoryData &data);
QList<StateBand> stateBands(const HistoryData &data);
QList<LatencyBucket> latencyBuckets(const HistoryData &data, int buckets);
QList<HistoryPeriod> historyPeriods(const HistoryData &data);
// The same for a range whose steps were gathered apart: `lastStep` stands for the time
// of its last step.
QList<HistoryPeriod> historyPeriods(const HistoryData &data, const std::optional<QDateTime> &lastStep);
HistorySummary summarize(const HistoryData &data);
// The same for a range whose steps went through `steps` (its own steps are ignored).
HistorySummary summarize(const StepDigest &steps, const HistoryData &rest);
// An hour of the local clock as the summary names it: "2024-03-01 12:00 to 13:00 IST".
// The zone's abbreviation (else its offset from UTC) tells the two hours of a repeated
// hour apart: "2026-10-25 02:00 CEST to 02:00 CET", then "2026-10-25 02:00 to 03:00 CET".
QString hourSpanText(const QDateTime &start);
// A diagnosis in plain words: where the trouble lay, then the DNS finding.
QString plainFinding(const DiagnosisRecord &diagnosis);
