#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Latency of one direction while its streams moved data, from separate handshake probes
// sent every 200 ms or so. The figures are absent when too few probes answered.
struct LoadedLatency
{
    int sent = 0;     // probes that counted: sent and answered while the streams moved data
    int answered = 0; // of those, the ones that answered in time
    std::optional<double> medianMs;
    std::optional<double> p90Ms;
    // The loaded median minus the idle median.
    std::optional<double> addedMs;
    // The system's smoothed round trip of the busiest stream of the direction, median of
    // its readings while loaded; absent where the system does not tell.
    std::optional<double> streamRttMs;

    bool operator==(const LoadedLatency &) const = default;
};

// How much the latency grows while the line is full.
struct SpeedLatency
{
    // Every latency probe sent, counted or not; each is in the result's bytesUsed.
    int probesSent = 0;
    // The handshake probes just before the download.
    int idleSent = 0;
    int idleAnswered = 0;
    std::optional<double> idleMedianMs;
    std::optional<double> idleJitterMs;
    LoadedLatency down{};
    LoadedLatency up{};
    // From the worse direction with enough answers (see latencyGrade); both absent
    // when no direction has them.
    std::optional<QString> grade;
    std::optional<int> rpm;

    bool operator==(const SpeedLatency &) const = default;
};

// Result of one speed test; a direction without a measurement is absent.
struct SpeedResult
{
    std::optional<double> downMbps;
    std::optional<double> upMbps;
    qint64 bytesUsed = 0;
    std::optional<QString> error;
    QDateTime at;
    // The upload rate counts bytes sent, not bytes the server acknowledged (the system
    // could not tell them apart).
    bool upCountedAsSent = false;
    SpeedLatency latency{};

    bool operator==(const SpeedResult &) const = default;
};
