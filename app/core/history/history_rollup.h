#pragma once

#include "core/history/history_records.h"

#include <QList>
#include <QString>

#include <vector>

// How steps older than a week are kept: one row per five minutes of the local clock's
// UTC time, with what the History page and the report read of them (their counts, the
// answers' median and spread, and every change of state). The rows are made by the
// writing side in small batches (history_sql::compactSlice()); the readers take them
// in with the steps (StepDigest::add()).
namespace history_rollup {

constexpr qint64 windowMs = 5 * 60 * 1000;
// Every step is kept for this many days; older ones are rolled up.
constexpr int rawDays = 7;

// The start of the five minutes that hold `ms` (floored, before 1970 too).
qint64 windowStart(qint64 ms);

// The row of the steps of one five minutes, oldest first, all with windowStart(at) equal
// to `startMs`. A state out of range counts as stopped, as when a step is read.
StepRollup rollUp(qint64 startMs, const QList<StepRecord> &steps);

// The changes of state as the file keeps them: "offset:state" per change, in ms from the
// row's start, comma-separated; empty without a change.
QString changesText(const StepRollup &row);
// Read back for a row starting at `startMs`; a part that does not read is skipped.
QList<StepRollup::StateAt> changesFromText(const QString &text, qint64 startMs);

// The answers a row stands for, one value per answer, in order: its minimum, median, 95th
// percentile and maximum at their own nearest ranks, the ranks below the median drawn
// straight from the minimum to it, those up to the 95th percentile from the median to it
// (or, where that percentile is the maximum, a spike as often as not, as far above the
// median as the minimum lies below it), and
// those above it at it. A range made of one row thus gives that row's figures back
// exactly, and many rows a median and 95th percentile close to those of their answers.
std::vector<double> standInSamples(const StepRollup &row);

} // namespace history_rollup
