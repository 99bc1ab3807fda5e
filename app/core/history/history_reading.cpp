#include "core/history/history_reading.h"

#include "core/history/history_store.h"

#include <QCoroTimer>

namespace {

using namespace std::chrono_literals;

// Latency buckets whose samples are sorted in one turn (a month's bucket holds some
// 8,600 samples).
constexpr int bucketsPerTurn = 4;

} // namespace

QCoro::Task<std::optional<RangeReading>> readRangeInSlices(QPointer<HistoryStore> store, QDateTime from,
                                                           QDateTime to, int buckets,
                                                           std::function<bool()> stillWanted,
                                                           StepSlices eachSlice,
                                                           int sliceSteps,
                                                           RollupSlices eachRollupSlice)
{
    const bool hadStore = !store.isNull();
    const QDateTime end = to.addMSecs(1);
    const int limit = std::max(1, sliceSteps);
    // Only what is drawn and summed up is kept: a month holds half a million steps.
    RangeReading reading{StepDigest(from, to, buckets), HistoryData{from, to, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}}};
    // The few rows of what happened first: a reader of the steps (the report's CSV) puts
    // them in their places among the steps as these arrive.
    if (hadStore) {
        reading.rest = store->rangeWithoutSteps(from, end);
        reading.rest.to = to;
        co_await QCoro::sleepFor(0ms);
        if (!stillWanted())
            co_return std::nullopt;
    }
    // A row stands for some sixty steps and costs about as many to take in (its answers):
    // a slice of rows is a tenth of one of steps.
    const int rowLimit = std::max(1, limit / 10);
    QDateTime nextRow = from;
    while (hadStore) {
        if (!store)
            co_return std::nullopt;
        const QList<StepRollup> slice = store->rollups(nextRow, end, rowLimit);
        for (const StepRollup &row : slice)
            reading.steps.add(row);
        if (eachRollupSlice)
            eachRollupSlice(reading.rest, slice);
        if (slice.size() < rowLimit)
            break;
        nextRow = slice.last().at.addMSecs(1);
        co_await QCoro::sleepFor(0ms);
        if (!stillWanted())
            co_return std::nullopt;
    }
    QDateTime next = from;
    while (hadStore) {
        if (!store)
            co_return std::nullopt;
        const QList<StepRecord> slice = store->lightSteps(next, end, limit);
        for (const StepRecord &step : slice)
            reading.steps.add(step);
        if (eachSlice)
            eachSlice(reading.rest, slice);
        if (slice.size() < limit)
            break;
        next = slice.last().at.addMSecs(1);
        co_await QCoro::sleepFor(0ms);
        if (!stillWanted())
            co_return std::nullopt;
    }
    for (int bucket = 0; bucket < reading.steps.bucketCount(); ++bucket) {
        reading.steps.finishBucket(bucket);
        if ((bucket + 1) % bucketsPerTurn != 0)
            continue;
        co_await QCoro::sleepFor(0ms);
        if (!stillWanted())
            co_return std::nullopt;
    }
    reading.steps.finish();
    co_return reading;
}
