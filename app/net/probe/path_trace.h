#pragma once

#include "core/models/path_trace.h"
#include "core/models/probe_target.h"

#include <QCoroTask>
#include <QHostAddress>
#include <QList>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

// How a path trace probes and how long it may take.
struct TraceOptions
{
    // Linux: TCP handshakes to the target's port (the path the checks take), or
    // UDP datagrams to that port. Windows always sends ICMP echo requests.
    enum class Method { tcp,
                        udp };
    Method method = Method::tcp;
    int maxHops = 30;
    // Probes per hop: one per round.
    int samples = 10;
    // How long one probe waits for its answer.
    std::chrono::milliseconds probeTimeout{1000};
    // Rounds start at most this often: routers answer about one expired probe a
    // second to any one host and drop the rest, which would read as loss.
    std::chrono::milliseconds roundInterval{1000};
    // No round starts after this much time; the trace then has fewer samples.
    std::chrono::milliseconds timeLimit{40000};
    // Set to true to end the trace after the round that runs; what was measured
    // is kept.
    std::shared_ptr<bool> cancelled;
};

// Traces the path to the target hop by hop, with probes whose time-to-live
// rises from 1, each hop sampled once per round. Needs no administrator rights:
// on Linux the kernel hands over the routers' "time exceeded" answers through
// the socket's error queue, on Windows the ICMP helper sends the echo requests.
// Never blocks the event loop; every socket and handle is released before the
// task completes. A host that is not an address literal gives an empty trace.
QCoro::Task<PathTrace> tracePath(ProbeTarget target, TraceOptions options);

// What one probe with a given time-to-live brought back.
struct HopAnswer
{
    int ttl = 0;
    // Absent: nothing came back within the probe's time.
    std::optional<QString> from;
    double ms = 0;
    // The target answered (a handshake, a refusal, its "port unreachable").
    bool fromTarget = false;
    // A router said the target cannot be reached through it: no use probing
    // further.
    bool unreachable = false;
    qint64 bytesSent = 0;
    qint64 bytesReceived = 0;
};

// The platform's part: one probe per time-to-live in `ttls`, all at once, each
// waiting at most `timeout`. One answer per entry of `ttls`, in the same order.
QCoro::Task<QList<HopAnswer>> probeHops(QHostAddress target, quint16 port, QList<int> ttls, TraceOptions::Method method,
                                        std::chrono::milliseconds timeout);

// Adds one round's answers to the hops (hop n at index n-1, grown as needed).
void addAnswers(QList<TraceHop> &hops, const QList<HopAnswer> &answers);

// The answer an ICMP helper's status code stands for: `status` is the helper's
// IP_STATUS (0 success, 11013 time-to-live or hop limit expired in transit,
// 11002 to 11005 and 11040 unreachable, anything else nothing usable), `from`
// the address that answered.
HopAnswer echoStatusAnswer(int ttl, unsigned long status, const QString &from, double ms, const QString &target);
