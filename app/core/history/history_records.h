#pragma once

#include "core/models/checkup_record.h"
#include "core/models/net_state.h"
#include "core/models/path_trace.h"
#include "core/models/window_stats.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the connection history keeps, one struct per kind of event. Times are absolute
// (stored as UTC milliseconds); durations are whole seconds.

// The end of one monitoring step.
struct StepRecord
{
    QDateTime at;
    NetState state = NetState::normal;
    // False for a passive step, which sends nothing and so has no sample.
    bool probed = true;
    // The primary target's answer in ms; absent when it was lost (or not probed).
    std::optional<double> sampleMs;
    // The statistics of the window after this step.
    WindowStats stats;

    bool operator==(const StepRecord &) const = default;
};

// Five minutes of steps kept as one row once they are older than the history keeps every
// step for (see history_rollup::rawDays). `at` is the start of the five minutes (in the
// file, a millisecond or a few past it for a second row of the same five minutes).
struct StepRollup
{
    // A step of the five minutes whose state differs from the step before it.
    struct StateAt
    {
        QDateTime at;
        NetState state = NetState::normal;
        bool operator==(const StateAt &) const = default;
    };

    QDateTime at;
    // The first and the last step of the five minutes.
    QDateTime first;
    QDateTime last;
    int steps = 0;
    // Steps that sent a probe, and of those the ones that got no answer.
    int probed = 0;
    int lost = 0;
    // Of the answers: nearest-rank figures, absent when nothing answered.
    std::optional<double> minMs;
    std::optional<double> medianMs;
    std::optional<double> p95Ms;
    std::optional<double> maxMs;
    NetState firstState = NetState::normal;
    NetState lastState = NetState::normal;
    // The highest of the steps' states (offline above unstable above busy, and so on).
    NetState worstState = NetState::normal;
    QList<StateAt> changes;

    bool operator==(const StepRollup &) const = default;
};

// A change of state, with the text that explains it (the log line of the change).
struct StateChangeRecord
{
    QDateTime at;
    NetState from = NetState::stopped;
    NetState to = NetState::stopped;
    QString reason;

    bool operator==(const StateChangeRecord &) const = default;
};

// What a diagnosis of an unstable connection found.
struct DiagnosisRecord
{
    QDateTime at;
    // The router finding in plain words (empty when there was no router to ask).
    QString router;
    // The DNS finding in plain words.
    QString dns;
    QStringList recommendations;
    // The router answered promptly and without loss: the trouble lies beyond the home
    // network (the provider or the route).
    bool beyondHomeNetwork = false;

    bool operator==(const DiagnosisRecord &) const = default;
};

// How a speed test's latency grew under load (see SpeedLatency); a figure not measured
// is absent.
struct SpeedLatencyRecord
{
    std::optional<double> idleMs;
    std::optional<double> idleJitterMs;
    std::optional<double> downMs;
    std::optional<double> downP90Ms;
    std::optional<double> downAddedMs;
    std::optional<double> downStreamRttMs;
    std::optional<double> upMs;
    std::optional<double> upP90Ms;
    std::optional<double> upAddedMs;
    std::optional<double> upStreamRttMs;
    std::optional<QString> grade;
    std::optional<int> rpm;

    bool operator==(const SpeedLatencyRecord &) const = default;
};

// One path trace (of a diagnosis or asked for) and its verdict in one sentence.
struct TraceRecord
{
    QDateTime at;
    PathTrace trace;
    QString verdict;

    bool operator==(const TraceRecord &) const = default;
};

// One speed test; a direction without a measurement is absent.
struct SpeedRecord
{
    QDateTime at;
    std::optional<double> downMbps;
    std::optional<double> upMbps;
    qint64 bytesUsed = 0;
    QString error;
    // Absent for a test that measured no latency, and for tests kept before it did.
    std::optional<SpeedLatencyRecord> latency{};

    bool operator==(const SpeedRecord &) const = default;
};

// One resolver's result in a DNS test.
struct DnsTestRecord
{
    QDateTime at;
    QString label;
    QString server;
    std::optional<double> medianMs;
    int failures = 0;

    bool operator==(const DnsTestRecord &) const = default;
};

// The network the checks ran on, recorded when monitoring starts on it or moves to
// another: the name the user knows it by (SSID or profile name; empty when unknown) and
// its kind ("wifi", "ethernet", "cellular", "other").
struct NetworkRecord
{
    QDateTime at;
    QString name;
    QString type;

    bool operator==(const NetworkRecord &) const = default;
};

// A time without connection. `end` is absent while it lasts.
struct OutageRecord
{
    QDateTime start;
    std::optional<QDateTime> end;

    // Whole seconds from start to end (0 while open or for a clock set back).
    qint64 durationSec() const { return end ? std::max<qint64>(0, start.secsTo(*end)) : 0; }

    bool operator==(const OutageRecord &) const = default;
};

// What a kept record may hold, whatever it was handed: a sentence (a reason, a finding,
// an error) far longer than any the program writes, a name as long as a DNS name may be
// (a network's name, a resolver, a router's reverse name), a kind or grade as short as
// a key, and lists no longer than the checks ever make. Many of these texts come from
// outside (the network's own name, what a router's reverse lookup says), so the limits
// hold every record well inside one message to the writer, and they hold what a file
// changed by hand can make the program keep in memory.
namespace history_limits {
constexpr int textChars = checkup_limits::textChars;
constexpr int nameChars = 255;
constexpr int keyChars = checkup_limits::keyChars;
constexpr int recommendations = 16;
// A trace goes no further than 64 hops, with at most 100 probes each.
constexpr int hops = 64;
constexpr int hopSamples = 100;
} // namespace history_limits

// The record within those limits (see boundedText()): longer texts are cut and end with
// "…", control characters become spaces, entries past a list's limit are left out.
StateChangeRecord boundedRecord(StateChangeRecord record);
DiagnosisRecord boundedRecord(DiagnosisRecord record);
SpeedRecord boundedRecord(SpeedRecord record);
TraceRecord boundedRecord(TraceRecord record);
DnsTestRecord boundedRecord(DnsTestRecord record);
NetworkRecord boundedRecord(NetworkRecord record);
