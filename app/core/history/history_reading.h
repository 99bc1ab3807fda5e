#pragma once

#include "core/history/history_summary.h"

#include <QCoroTask>
#include <QPointer>

#include <functional>
#include <optional>

class HistoryStore;

// One range of the history as the History page and the report read it: the steps
// gathered into a digest, everything else as it is stored.
struct RangeReading
{
    StepDigest steps;
    // The range's state changes, diagnoses, speed and DNS tests and outages; no steps.
    // `to` is the range's end.
    HistoryData rest;
};

// Steps read in one turn of the event loop: about a millisecond's work in a Release
// build, a few in a Debug one.
constexpr int stepsPerSlice = 1000;

// What a reader of the steps is handed a slice at a time, oldest first: the range's other
// rows (read before the steps) and the next slice.
using StepSlices = std::function<void(const HistoryData &rest, const QList<StepRecord> &slice)>;
// The same for the five-minute rows of older steps, which all come before the first step.
using RollupSlices = std::function<void(const HistoryData &rest, const QList<StepRollup> &slice)>;

// Reads [from, to] (its end included): first what is not a step, then the five-minute rows
// of older steps and then the steps, a slice of `sliceSteps` at a time (of rows: as many
// as stand for about as many steps) with a turn of the event loop between slices, then sorts the
// digest's `buckets` latency buckets a few per turn, so that a month (half a million
// steps) never holds the window. Each slice goes to `eachSlice` too, when given. After
// every turn `stillWanted` is asked: false drops the reading. Absent when dropped or
// when the store went away meanwhile; without a store from the start, an empty range.
QCoro::Task<std::optional<RangeReading>> readRangeInSlices(QPointer<HistoryStore> store, QDateTime from,
                                                           QDateTime to, int buckets,
                                                           std::function<bool()> stillWanted,
                                                           StepSlices eachSlice = {},
                                                           int sliceSteps = stepsPerSlice,
                                                           RollupSlices eachRollupSlice = {});
