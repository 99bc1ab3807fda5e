// What one monitoring step costs the engine itself: 10,000 steps with instant in-process
// probes, counters and network reads on simulated time, against a reference of the pure
// decision work a step has to do anyway (statistics of the window and the state rule).
// Memory is read from /proc/self/status before and after; rings and log are bounded, so
// the resident size must not grow from one batch of steps to the next.
#include "core/stats/stats.h"
#include "net/engine/decide_state.h"
#include "net/engine/interval.h"
#include "net/engine/network_engine.h"
#include "net/engine/time_source.h"

#include "fake_bridge.h"
#include "sample_networks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace {

// Traffic that swings between quiet, normal and heavy over minutes.
const QList<CounterPair> swingingTraffic{{1000, 5000}, {1000, 5000}, {60000, 5000}, {400000, 5000}};

quint64 probeCalls = 0;

QCoro::Task<std::optional<double>> instantProbe(ProbeTarget target, std::chrono::milliseconds)
{
    ++probeCalls;
    // Mostly calm, with bursts of jitter and loss and now and then an outage.
    const quint64 n = probeCalls;
    if (n % 997 < 12)
        co_return std::nullopt;
    if (target.host != QLatin1String("1.1.1.1"))
        co_return 30.0;
    if (n % 211 < 15)
        co_return n % 2 ? 15.0 : 140.0;
    if (n % 53 == 0)
        co_return std::nullopt;
    co_return 18.0 + double(n % 7);
}

QCoro::Task<HttpCheckResult> instantHttp() { co_return HttpCheck::ok; }
QCoro::Task<std::optional<PingResult>> instantPing(QString, int count)
{
    co_return PingResult{count, QList<double>(count, 3.0)};
}
QCoro::Task<std::optional<double>> instantDns(QString, QString) { co_return 21.0; }

struct Memory
{
    long rssKb = 0;
    long hwmKb = 0;
};

Memory readMemory()
{
    Memory m;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return m;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            m.rssKb = line.mid(6).trimmed().split(' ').first().toLong();
        else if (line.startsWith("VmHWM:"))
            m.hwmKb = line.mid(6).trimmed().split(' ').first().toLong();
    }
    return m;
}

// Runs `steps` monitoring steps; gives the wall time in microseconds.
double runSteps(NetworkEngine &engine, SimulatedTimeSource &time, int steps)
{
    QElapsedTimer clock;
    clock.start();
    const int target = engine.tick() + steps;
    while (engine.tick() < target)
        time.advance(engine.nextInterval());
    return double(clock.nsecsElapsed()) / 1000.0;
}

double referenceWork(int steps)
{
    // The decision a step must make anyway, on a window that changes every time.
    QList<std::optional<double>> window;
    int sink = 0;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < steps; ++i) {
        window.append(i % 53 == 0 ? std::nullopt : std::optional<double>(18.0 + i % 7));
        if (window.size() > 10)
            window.removeFirst();
        const WindowStats stats = computeStats(window);
        sink += int(decideState(20.0, 0, Thresholds{}, 100.0 + i % 900, window)) + stats.answered;
    }
    const double us = double(clock.nsecsElapsed()) / 1000.0;
    if (sink == -1)
        std::puts("");
    return us;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    constexpr int steps = 10000;

    testing_support::FakeBridge bridge;
    bridge.info = samples::officeEthernet();
    bridge.trafficSteps = swingingTraffic;
    AppLog log;
    qint64 lines = 0;
    qint64 errorLines = 0;
    log.setConsoleWriter([&](const QByteArray &line) {
        ++lines;
        errorLines += line.contains("Engine error") ? 1 : 0;
    });
    auto time = std::make_shared<SimulatedTimeSource>();
    log.setClock([time] { return time->now(); });

    EngineWiring wiring;
    wiring.tcpProbe = instantProbe;
    wiring.targets = {{QStringLiteral("1.1.1.1"), 443}, {QStringLiteral("8.8.8.8"), 443}, {QStringLiteral("9.9.9.9"), 443}};
    wiring.httpProbe = instantHttp;
    wiring.ping = instantPing;
    wiring.dnsLookup = instantDns;
    wiring.diagnosisDomain = QStringLiteral("probe.test");
    wiring.dnsBenchmark = [](QStringList) -> QCoro::Task<QList<DnsResult>> { co_return QList<DnsResult>{}; };
    wiring.speedTest = [](qint64, std::function<void(qint64)>, std::function<void(QString)>) -> QCoro::Task<SpeedResult> {
        co_return SpeedResult{};
    };
    wiring.time = time;
    NetworkEngine engine(&bridge, &log, Settings(), wiring);
    qint64 notifications = 0;
    QObject::connect(&engine, &NetworkEngine::changed, [&notifications] { ++notifications; });

    // Started by hand: with instant parts the start sequence completes synchronously.
    auto started = engine.start();
    Q_UNUSED(started);

    const Memory atStart = readMemory();
    const double warmUs = runSteps(engine, *time, steps);
    const Memory afterFirst = readMemory();
    const double measuredUs = runSteps(engine, *time, steps);
    const Memory afterSecond = readMemory();
    const double referenceUs = referenceWork(steps);

    const double perStep = measuredUs / steps;
    const double perReference = referenceUs / steps;
    std::printf("engine: %d steps per batch, simulated %.1f h in total\n", steps,
                double(QDateTime(QDate(2024, 3, 1), QTime(12, 0)).secsTo(time->now())) / 3600.0);
    std::printf("  first batch          %10.2f us/step\n", warmUs / steps);
    std::printf("  second batch         %10.2f us/step\n", perStep);
    std::printf("  reference (decision) %10.2f us/step  -> engine step = %.1f x reference\n", perReference,
                perStep / perReference);
    std::printf("  memory VmRSS  start %ld kB, after batch 1 %ld kB, after batch 2 %ld kB (growth in batch 2: %ld kB)\n",
                atStart.rssKb, afterFirst.rssKb, afterSecond.rssKb, afterSecond.rssKb - afterFirst.rssKb);
    std::printf("  memory VmHWM  start %ld kB, after batch 1 %ld kB, after batch 2 %ld kB\n", atStart.hwmKb,
                afterFirst.hwmKb, afterSecond.hwmKb);
    std::printf("  bounded: log %lld entries (%lld lines written, %lld engine errors), latency history %lld, window "
                "%lld, down %lld, up %lld; %lld notifications; %d timers pending\n",
                qint64(log.entries().size()), lines, errorLines, qint64(engine.latencyHistory().size()),
                qint64(engine.window().size()), qint64(engine.downKbps().size()), qint64(engine.upKbps().size()),
                notifications, time->pendingTimers());
    engine.dispose();
    return errorLines == 0 ? 0 : 1;
}
