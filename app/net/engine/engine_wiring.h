#pragma once

#include "core/models/dns_result.h"
#include "net/dns/dns_benchmark.h"
#include "core/models/http_check.h"
#include "core/models/ping_result.h"
#include "core/models/probe_target.h"
#include "core/models/speed_result.h"
#include "net/engine/time_source.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// What the engine measures with and waits on. `production()` is the program's wiring:
// the real probes, the public probe targets, the local clock and a 3-second traffic
// period. Tests and benchmarks replace parts of it; the program never does.
struct EngineWiring
{
    using TcpProbe = std::function<QCoro::Task<std::optional<double>>(ProbeTarget target,
                                                                      std::chrono::milliseconds timeout)>;
    using HttpProbe = std::function<QCoro::Task<HttpCheckResult>()>;
    using Ping = std::function<QCoro::Task<std::optional<PingResult>>(QString host, int count)>;
    using DnsLookup = std::function<QCoro::Task<std::optional<double>>(QString server, QString name)>;
    using DnsBenchmark = std::function<QCoro::Task<QList<DnsResult>>(QStringList currentServers)>;
    using SpeedTest = std::function<QCoro::Task<SpeedResult>(qint64 budgetBytes, std::function<void(qint64)> onBytes,
                                                             std::function<void(QString)> onPhase)>;

    // The handshake probe of every step, tried on `targets` in order (primary first).
    TcpProbe tcpProbe;
    QList<ProbeTarget> targets;
    // The HTTP 204 connectivity check with its default URL and limits, and where a
    // portal redirected it.
    HttpProbe httpProbe;
    // The router ping of the diagnosis and of runGatewayPing.
    Ping ping;
    // The one timed DNS lookup of the diagnosis.
    DnsLookup dnsLookup;
    // The domain the diagnosis looks up; the first of the benchmark's names when empty.
    QString diagnosisDomain;
    // The DNS benchmark of runDnsTest, and what tells its progress and stops it (shared
    // with dnsBenchmark6); without one a benchmark can only be discarded when cancelled.
    DnsBenchmark dnsBenchmark;
    std::shared_ptr<DnsBenchmarkControl> dnsControl;
    // On a network without IPv4 (networkLacksIpv4) the engine uses these instead: the
    // same providers at their IPv6 addresses, and the lookup and benchmark that reach them.
    QList<ProbeTarget> targets6;
    DnsLookup dnsLookup6;
    DnsBenchmark dnsBenchmark6;
    // One speed test under a download budget, and what stops the one that runs at once
    // (its result then carries the error "cancelled"); empty: a test cannot be stopped.
    SpeedTest speedTest;
    std::function<void()> cancelSpeedTest;
    // The clock of every time stamp and the timers of every wait.
    std::shared_ptr<TimeSource> time;
    // Period of the traffic-sampling timer.
    std::chrono::milliseconds trafficPeriod = std::chrono::seconds(3);

    static EngineWiring production();
};
