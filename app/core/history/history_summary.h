#pragma once

#include "core/history/history_records.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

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
    // The clock hour with the most lost checks (ties: the earliest); absent without loss.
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

QList<StateBand> stateBands(const HistoryData &data);
QList<LatencyBucket> latencyBuckets(const HistoryData &data, int buckets);
QList<HistoryPeriod> historyPeriods(const HistoryData &data);
HistorySummary summarize(const HistoryData &data);
// A diagnosis in plain words: where the trouble lay, then the DNS finding.
QString plainFinding(const DiagnosisRecord &diagnosis);
