/*
 * Assembles the measurements the engine runs on, each wrapped in a callable with the signature the
 * engine expects. Most entries just forward their arguments. The DNS benchmarks and the speed test
 * also share state with whatever cancels them, held by shared pointers so that copies of the
 * wiring still act on the same run.
 */
#include "net/engine/engine_wiring.h"

#include "net/dns/dns_benchmark.h"
#include "net/dns/dns_query.h"
#include "net/probe/http204.h"
#include "net/probe/path_trace.h"
#include "net/probe/system_ping.h"
#include "net/probe/tcp_rtt.h"
#include "net/speed_test/speed_tester.h"

namespace {

// The tester of the test that runs now, for a cancel to reach; null between tests.
using RunningTester = std::shared_ptr<SpeedTester *>;

// A cancel reaches the tester through the shared slot, which is filled just before the run starts.
QCoro::Task<SpeedResult> runOneSpeedTest(RunningTester running, qint64 budgetBytes,
                                         std::function<void(qint64)> onBytes, std::function<void(QString)> onPhase)
{
    // The tester lives in this frame for as long as its run.
    SpeedTester tester;
    *running = &tester;
    SpeedResult result = co_await tester.run(budgetBytes, std::move(onBytes), std::move(onPhase));
    *running = nullptr;
    co_return result;
}

QCoro::Task<std::optional<PathTrace>> traceOnce(ProbeTarget target, std::shared_ptr<bool> cancelled)
{
    TraceOptions options;
    options.cancelled = std::move(cancelled);
    co_return co_await tracePath(std::move(target), std::move(options));
}

} // namespace

EngineWiring EngineWiring::production()
{
    EngineWiring wiring;
    wiring.tcpProbe = [](ProbeTarget target, std::chrono::milliseconds timeout) {
        return tcpRtt(std::move(target), timeout);
    };
    // Order matters: the engine takes its latency figure from the first target and uses the others
    // only to prove reachability.
    wiring.targets = QList<ProbeTarget>{primaryTarget()} + fallbackTargets();
    wiring.httpProbe = [] { return httpCheck(); };
    wiring.ping = [](QString host, int count) { return systemPing(std::move(host), count); };
    // No LookupStop is passed, so cancelling a benchmark leaves a diagnosis lookup alone; it ends
    // by its answer or the default 2 s limit.
    wiring.dnsLookup = [](QString server, QString name) { return dnsQueryMs(std::move(server), std::move(name)); };
    const auto control = std::make_shared<DnsBenchmarkControl>();
    wiring.dnsControl = control;
    wiring.dnsBenchmark = [control](QStringList servers) {
        return benchmarkDns(std::move(servers), {}, std::nullopt, control);
    };
    wiring.targets6 = ipv6Targets();
    wiring.dnsLookup6 = [](QString server, QString name) { return dnsQueryMs6(std::move(server), std::move(name)); };
    // The lookup is given explicitly because the benchmark's default one accepts only IPv4
    // servers. The limit and port repeat the defaults just to reach the last parameter.
    wiring.dnsBenchmark6 = [control](QStringList servers) {
        // Stopped with the benchmark, as its own IPv4 lookups are.
        DnsLookup overIpv6 = [stop = control->stop](QString server, QString name) {
            return dnsQueryMs6(std::move(server), std::move(name), std::chrono::seconds(2), 53, stop);
        };
        return benchmarkDns(std::move(servers), std::move(overIpv6), dnsProviders6(), control);
    };
    // A pointer inside a shared pointer: the test and the cancel below capture the same slot, so
    // one sees what the other's run put there.
    const RunningTester running = std::make_shared<SpeedTester *>(nullptr);
    wiring.speedTest = [running](qint64 budgetBytes, std::function<void(qint64)> onBytes,
                                 std::function<void(QString)> onPhase) {
        // The lambda is no coroutine itself; it passes the slot by value, so the coroutine's frame
        // keeps it alive even if the wiring is destroyed during a test.
        return runOneSpeedTest(running, budgetBytes, std::move(onBytes), std::move(onPhase));
    };
    wiring.cancelSpeedTest = [running] {
        if (*running)
            (*running)->cancel();
    };
    wiring.pathTrace = traceOnce;
    wiring.time = makeSystemTimeSource();
    wiring.trafficPeriod = std::chrono::seconds(3);
    return wiring;
}
