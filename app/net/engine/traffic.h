#pragma once

#include "platform/bridge/platform_bridge.h"

#include <QList>

#include <optional>

// Throughput of the whole machine over one sampling interval, kbit/s (1 kbit = 1000 bits).
struct TrafficRates
{
    double downKbps = 0;
    double upKbps = 0;
    bool operator==(const TrafficRates &) const = default;
};

// Payload bytes the program moved in one direction (a speed test) during one interval.
struct OwnTransfer
{
    qint64 received = 0;
    qint64 sent = 0;
    bool operator==(const OwnTransfer &) const = default;
};

// The rates between two counter readings `seconds` apart, with the program's own check
// bytes split evenly between the directions and taken off both, and its own transfers
// taken off with what carrying them costs on the wire (never below 0). Absent when no
// time passed, a counter went backwards (reset) or the readings are of different sets of
// interfaces, so a reset or a card that came or went never reads as negative or
// infinite traffic.
std::optional<TrafficRates> trafficRates(const CounterPair &previous, const CounterPair &current, double seconds,
                                         qint64 ownBytes, OwnTransfer transfer = {});

// The total throughput of the newest samples (down plus up, averaged over the one or two
// newest); absent when there is none.
std::optional<double> totalThroughput(const QList<double> &newestDown, const QList<double> &newestUp);
