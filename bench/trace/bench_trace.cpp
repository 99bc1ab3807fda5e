// Path trace accuracy and cost over a chain of five hops whose third link delays every
// packet by a known time each way (a userspace relay): per hop, the median the trace
// reports against the round trip the relay adds, and the time of one full trace of
// 5 hops x 10 samples, each beside Debian's `tracepath -n` run in the same namespaces.
//   bench_trace [DELAY_MS_EACH_WAY]     (default 10)

#include "net/probe/path_trace.h"

#include "bench_driver.h"
#include "lab_net.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>

#include <cstdio>
#include <map>

using namespace std::chrono_literals;

namespace {

const QStringList subnets{"10.81.1", "100.64.81", "198.51.100", "203.0.113", "192.0.2"};
constexpr quint16 targetPort = 4431;

// tracepath's time per hop (the first answer it printed for the hop), in ms.
std::map<int, double> tracepathTimes(const QByteArray &output)
{
    std::map<int, double> times;
    static const QRegularExpression line(QStringLiteral(R"(^\s*(\d+):\s+(\S+)\s+([\d.]+)ms)"));
    for (const QByteArray &text : output.split('\n')) {
        const QRegularExpressionMatch m = line.match(QString::fromLatin1(text));
        if (m.hasMatch())
            times.emplace(m.captured(1).toInt(), m.captured(3).toDouble());
    }
    return times;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int delayMs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    if (!lab::isRoot()) {
        std::printf("bench_trace needs root (network namespaces); nothing measured\n");
        return 0;
    }
    lab::RouterChain chain(subnets, 2, delayMs);
    if (!chain.ok()) {
        std::printf("chain not built: %s\n", qPrintable(chain.error()));
        return 1;
    }

    // The reference first, from outside our own process: tracepath in the app namespace.
    QElapsedTimer clock;
    clock.start();
    const lab::RunResult reference = lab::run(
        chain.node(0).exec({QStringLiteral("tracepath"), QStringLiteral("-n"), QStringLiteral("-m"),
                            QStringLiteral("8"), chain.targetAddress()}),
        60s);
    const double referenceMs = double(clock.nsecsElapsed()) / 1e6;
    const std::map<int, double> referenceTimes = tracepathTimes(reference.standardOutput);

    if (!chain.enterApp()) {
        std::printf("could not enter the app namespace\n");
        return 1;
    }
    const ProbeTarget target{chain.targetAddress(), targetPort};
    // The program's own pacing (rounds a second apart, as real routers need), then the
    // same trace with rounds back to back (the chain's routers do not limit their answers).
    TraceOptions paced;
    TraceOptions quick;
    quick.roundInterval = 0ms;
    quick.probeTimeout = 500ms;
    clock.restart();
    const std::optional<PathTrace> pacedTrace = runTask(tracePath(target, paced), 60000);
    const double pacedMs = double(clock.nsecsElapsed()) / 1e6;
    clock.restart();
    const std::optional<PathTrace> quickTrace = runTask(tracePath(target, quick), 60000);
    const double quickMs = double(clock.nsecsElapsed()) / 1e6;
    chain.leave();
    if (!pacedTrace || !quickTrace || !pacedTrace->reached) {
        std::printf("the trace did not reach the target\n");
        return 1;
    }

    std::printf("Path trace over 5 hops, link 2->3 delayed %d ms each way (hops 3-5 +%d ms)\n", delayMs,
                2 * delayMs);
    std::printf("  hop  address         added   tracePath median  worst     error    tracepath\n");
    double baseMs = 0;
    for (const TraceHop &hop : pacedTrace->hops) {
        const double median = hop.medianMs().value_or(-1);
        if (hop.hop == 1)
            baseMs = median;
        const double added = hop.hop >= 3 ? 2.0 * delayMs : 0.0;
        const auto ref = referenceTimes.find(hop.hop);
        std::printf("  %3d  %-14s  %5.1f   %9.3f ms      %7.3f   %+7.3f   %s\n", hop.hop,
                    qPrintable(hop.address.value_or(QStringLiteral("-"))), added, median, hop.worstMs().value_or(-1),
                    median - baseMs - added,
                    ref == referenceTimes.end() ? "-" : qPrintable(QStringLiteral("%1 ms").arg(ref->second, 0, 'f', 3)));
    }
    std::printf("  (error: median - hop 1's median - the delay added)\n");
    std::printf("Time of one trace, 5 hops x 10 samples\n");
    std::printf("  tracePath, rounds 1 s apart   %8.1f ms  (%d probes, %lld bytes out, %lld in)\n", pacedMs,
                pacedTrace->probesSent, pacedTrace->bytesSent, pacedTrace->bytesReceived);
    std::printf("  tracePath, rounds back to back %7.1f ms  (%d probes)\n", quickMs, quickTrace->probesSent);
    std::printf("  tracepath -n (reference)      %8.1f ms  (exit %d, %zu hops)\n", referenceMs, reference.exitCode,
                referenceTimes.size());
    return 0;
}
