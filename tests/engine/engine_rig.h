#pragma once
// A monitoring engine on simulated time with scripted probes and the fake bridge, so that
// hours of monitoring run in milliseconds and every check the engine sends is recorded.

#include "net/engine/interval.h"
#include "net/engine/network_engine.h"
#include "core/tasks/completion.h"
#include "net/engine/time_source.h"

#include "coro_wait.h"
#include "fake_bridge.h"

#include <QHash>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

namespace engine_testing {

using namespace std::chrono_literals;

inline const ProbeTarget primary{QStringLiteral("1.1.1.1"), 443};
inline const ProbeTarget fallbackA{QStringLiteral("8.8.8.8"), 443};
inline const ProbeTarget fallbackB{QStringLiteral("9.9.9.9"), 443};

using testing_support::FakeBridge;

// Received bytes added before every counter read: 37500 per 3 s is 100 kbit/s, a machine
// that is neither idle nor busy. Tests that script the counters clear the steps.
inline const CounterPair modestTraffic{37500, 0};

// Waits `span` of the rig's simulated time.
inline QCoro::Task<> simulatedWait(std::shared_ptr<TimeSource> time, std::chrono::milliseconds span)
{
    auto done = std::make_shared<Completion>();
    time->start(span, false, [done] { done->complete(); });
    co_await done->wait();
}

struct EngineRig
{
    FakeBridge bridge;
    AppLog log;
    std::shared_ptr<SimulatedTimeSource> time = std::make_shared<SimulatedTimeSource>();

    // Probe answers by host; a host not listed does not answer.
    QHash<QString, std::optional<double>> answers{{primary.host, 20.0}};
    // When set, decides every answer instead of `answers`.
    std::function<std::optional<double>(const ProbeTarget &)> answerFn;
    // Simulated time each probe takes.
    std::chrono::milliseconds probeDelay{0};
    // When set, the next probe waits for it to complete (used once).
    std::shared_ptr<Completion> probeGate;
    // When set, the next probe throws this text (used once).
    QString probeThrows;
    QStringList probed;
    int probesInFlight = 0;

    HttpCheck httpOutcome = HttpCheck::ok;
    // Where a portal answer redirects the check.
    QUrl httpLocation;
    int httpChecks = 0;

    std::optional<PingResult> pingResult = PingResult{4, {2, 2, 2, 2}};
    QStringList pinged;
    QList<int> pingCounts;

    std::optional<double> dnsAnswerMs = 20.0;
    QStringList dnsAsked;
    // When set, the next DNS lookup waits for it to complete (used once).
    std::shared_ptr<Completion> dnsGate;

    QList<DnsResult> benchmarkResults;
    QList<QStringList> benchmarkServers;
    std::shared_ptr<Completion> benchmarkGate;

    SpeedResult speedResult;
    std::shared_ptr<Completion> speedGate;
    QList<qint64> speedBudgets;
    std::function<void(qint64)> speedOnBytes;
    std::function<void(QString)> speedOnPhase;
    // The gate the running speed test waits on; a cancel opens it.
    std::weak_ptr<Completion> speedWaiting;
    int speedCancels = 0;

    // Every console line the log wrote, oldest first (the log itself keeps only 300).
    QStringList console;
    std::unique_ptr<NetworkEngine> engine;

    explicit EngineRig(Settings settings = Settings())
    {
        bridge.trafficSteps = {modestTraffic};
        log.setConsoleWriter([this](const QByteArray &line) { console << QString::fromUtf8(line).trimmed(); });
        const std::shared_ptr<SimulatedTimeSource> clock = time;
        log.setClock([clock] { return clock->now(); });
        engine = std::make_unique<NetworkEngine>(&bridge, &log, std::move(settings), wiring());
    }

    EngineWiring wiring()
    {
        EngineWiring w;
        w.tcpProbe = [this](ProbeTarget target, std::chrono::milliseconds) { return probe(std::move(target)); };
        w.targets = {primary, fallbackA, fallbackB};
        w.httpProbe = [this] { return http(); };
        w.ping = [this](QString host, int count) { return ping(std::move(host), count); };
        w.dnsLookup = [this](QString server, QString name) { return dns(std::move(server), std::move(name)); };
        w.diagnosisDomain = QStringLiteral("probe.test");
        w.dnsBenchmark = [this](QStringList servers) { return benchmark(std::move(servers)); };
        w.speedTest = [this](qint64 budget, std::function<void(qint64)> onBytes, std::function<void(QString)> onPhase) {
            return speed(budget, std::move(onBytes), std::move(onPhase));
        };
        w.cancelSpeedTest = [this] {
            ++speedCancels;
            if (const std::shared_ptr<Completion> gate = speedWaiting.lock())
                gate->complete();
        };
        w.time = time;
        w.trafficPeriod = 3s;
        return w;
    }

    QCoro::Task<std::optional<double>> probe(ProbeTarget target)
    {
        probed << target.host;
        if (!probeThrows.isEmpty())
            throw std::runtime_error(std::exchange(probeThrows, QString()).toStdString());
        ++probesInFlight;
        if (auto gate = std::exchange(probeGate, nullptr))
            co_await gate->wait();
        if (probeDelay > 0ms)
            co_await simulatedWait(time, probeDelay);
        --probesInFlight;
        co_return answerFn ? answerFn(target) : answers.value(target.host, std::nullopt);
    }

    QCoro::Task<HttpCheckResult> http()
    {
        ++httpChecks;
        co_return HttpCheckResult(httpOutcome, httpOutcome == HttpCheck::captivePortal ? httpLocation : QUrl());
    }

    QCoro::Task<std::optional<PingResult>> ping(QString host, int count)
    {
        pinged << host;
        pingCounts << count;
        co_return std::optional<PingResult>(pingResult);
    }

    QCoro::Task<std::optional<double>> dns(QString server, QString)
    {
        dnsAsked << server;
        if (auto gate = std::exchange(dnsGate, nullptr))
            co_await gate->wait();
        co_return std::optional<double>(dnsAnswerMs);
    }

    QCoro::Task<QList<DnsResult>> benchmark(QStringList servers)
    {
        benchmarkServers << servers;
        if (auto gate = std::exchange(benchmarkGate, nullptr))
            co_await gate->wait();
        co_return QList<DnsResult>(benchmarkResults);
    }

    QCoro::Task<SpeedResult> speed(qint64 budget, std::function<void(qint64)> onBytes,
                                   std::function<void(QString)> onPhase)
    {
        speedBudgets << budget;
        speedOnBytes = onBytes;
        speedOnPhase = onPhase;
        onPhase(QStringLiteral("download"));
        if (auto gate = std::exchange(speedGate, nullptr)) {
            speedWaiting = gate;
            co_await gate->wait();
        }
        if (speedCancels > 0)
            co_return SpeedResult{1.0, std::nullopt, 0, QStringLiteral("cancelled"), time->now()};
        co_return SpeedResult(speedResult);
    }

    void start() { testing_support::awaitVoid(engine->start(), 2s); }
    void stop() { testing_support::awaitVoid(engine->stop(), 2s); }

    // The wait the loop took after its last step.
    std::chrono::milliseconds currentInterval() const
    {
        return engine->nextInterval();
    }
    // Lets `n` more steps run, each after the interval the previous one chose.
    void runSteps(int n)
    {
        for (int i = 0; i < n; ++i)
            time->advance(currentInterval());
    }

    // Steps on until `state` is reached, or `limit` steps went by.
    bool stepUntil(NetState state, int limit = 20)
    {
        for (int i = 0; i < limit && engine->state() != state; ++i)
            runSteps(1);
        return engine->state() == state;
    }

    int linesContaining(const QString &text) const
    {
        int n = 0;
        for (const QString &line : console)
            n += line.contains(text) ? 1 : 0;
        return n;
    }
    QStringList newestMessages(int n) const
    {
        QStringList messages;
        for (int i = 0; i < n && i < log.entries().size(); ++i)
            messages << log.entries().at(i).message;
        return messages;
    }
    bool hasEntry(const QString &message, LogLevel level) const
    {
        for (const LogEntry &entry : log.entries())
            if (entry.message == message && entry.level == level)
                return true;
        return false;
    }
};

} // namespace engine_testing
