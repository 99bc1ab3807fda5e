#pragma once

#include "net/speed_test/send_queue.h"

#include <QCoroTask>
#include <QList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// One timed handshake to the latency target within the limit, in ms; absent when it did
// not answer.
using LatencyProbe = std::function<QCoro::Task<std::optional<double>>(std::chrono::milliseconds limit)>;

// The limits of an idle probe (the line is quiet: a near target answers in far less) and
// of a loaded one (a full queue may hold a packet for seconds, and that is what is measured).
inline constexpr std::chrono::milliseconds idleProbeLimit{1000};
inline constexpr std::chrono::milliseconds loadedProbeLimit{3000};

// What each probe costs the data budget: its packets' headers, handshake and close, as
// the monitoring probe counts it.
inline constexpr qint64 latencyProbeBytes = 400;

// The idle series: `count` probes, `gap` apart, each on a connection of its own, awaited
// together so an unreachable target costs one probe's limit, not `count` of them.
// onSent hears each probe as it goes out. The answers in the order sent.
QCoro::Task<QList<std::optional<double>>> idleLatency(LatencyProbe probe, int count, std::chrono::milliseconds gap,
                                                      std::function<void()> onSent);

// What the loaded probes of one direction watch.
struct LoadWatch
{
    // The streams move data now: after the first byte, before the direction ends.
    std::function<bool()> moving;
    // Bytes the streams have moved so far.
    std::function<qint64()> moved;
    // The connection of the direction that has moved the most, as the system sees it.
    std::function<std::optional<StreamRound>()> busiest;
};

// Latency probes while a direction's streams fill the line: every `interval` a probe on
// a connection of its own, sent only while the streams move data, without waiting for
// the one before. A probe counts when its answer (or its time-out) comes while they still
// move and they moved data while it was out; one still out when the prober stops does not.
// Each tick also reads the busiest stream's smoothed round trip.
class LoadProber
{
public:
    LoadProber(LatencyProbe probe, LoadWatch watch, std::function<void()> onSent,
               std::chrono::milliseconds interval = std::chrono::milliseconds(200));
    ~LoadProber();
    LoadProber(const LoadProber &) = delete;
    LoadProber &operator=(const LoadProber &) = delete;

    // Stops sending; what is still out is no longer counted.
    void stop();
    // The counted answers in the order sent (absent: timed out while loaded).
    QList<std::optional<double>> samples() const;
    // Median of the busiest stream's readings; absent without any.
    std::optional<double> streamRttMs() const;
    // Every probe sent, counted or not.
    int sent() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};
