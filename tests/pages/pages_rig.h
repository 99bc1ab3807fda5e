#pragma once
// The services the dialogs and the settings page are tested with: the fake bridge
// (it records calls and answers with chosen outcomes) without traffic counters, an engine on scripted probes and
// simulated time that is never started, the real settings store on a temporary folder
// and a log kept quiet on the console.

#include "services/app_services.h"
#include "core/models/settings_store.h"
#include "net/engine/network_engine.h"
#include "net/engine/time_source.h"

#include "fake_bridge.h"
#include "sample_networks.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace pages_test {

using testing_support::BridgeCall;
using testing_support::BridgeOutcome;
using testing_support::FakeBridge;

template <typename T>
QCoro::Task<T> ready(T value)
{
    co_return value;
}

struct PagesRig
{
    QTemporaryDir dir;
    FakeBridge bridge;
    SettingsStore store{dir.path()};
    AppLog log;
    std::shared_ptr<SimulatedTimeSource> time = std::make_shared<SimulatedTimeSource>();
    // What the next router pings give; absent = the ping could not run.
    std::optional<PingResult> pingResult;
    QStringList pinged;
    // What the next path trace gives; while `traceGate` is set the trace waits for it.
    std::optional<PathTrace> traceResult;
    std::shared_ptr<Completion> traceGate;
    std::shared_ptr<bool> traceCancelled;
    // What the speed tests give, and how many ran.
    SpeedResult speedResult;
    int speedTests = 0;
    std::unique_ptr<NetworkEngine> engine;

    explicit PagesRig(Settings settings = Settings())
    {
        bridge.counters.reset();
        log.setConsoleWriter([](const QByteArray &) {});
        EngineWiring w;
        w.tcpProbe = [](ProbeTarget, std::chrono::milliseconds) { return ready(std::optional<double>(10.0)); };
        w.targets = {{QStringLiteral("127.0.0.1"), 9}};
        w.httpProbe = [] { return ready(HttpCheckResult(HttpCheck::ok)); };
        w.ping = [this](QString host, int count) {
            pinged.append(QStringLiteral("%1 x%2").arg(host).arg(count));
            return ready(std::optional<PingResult>(pingResult));
        };
        w.dnsLookup = [](QString, QString) { return ready(std::optional<double>(5.0)); };
        w.pathTrace = [this](ProbeTarget, std::shared_ptr<bool> cancelled) { return trace(std::move(cancelled)); };
        w.diagnosisDomain = QStringLiteral("probe.test");
        w.dnsBenchmark = [](QStringList) { return ready(QList<DnsResult>()); };
        w.speedTest = [this](qint64, std::function<void(qint64)>, std::function<void(QString)>) {
            ++speedTests;
            return ready(speedResult);
        };
        w.time = time;
        engine = std::make_unique<NetworkEngine>(&bridge, &log, std::move(settings), std::move(w));
    }
    ~PagesRig() { engine->dispose(); }

    QCoro::Task<std::optional<PathTrace>> trace(std::shared_ptr<bool> cancelled)
    {
        traceCancelled = cancelled;
        if (auto gate = std::exchange(traceGate, nullptr))
            co_await gate->wait();
        co_return traceResult;
    }

    AppServices services() { return AppServices{&bridge, &store, &log, engine.get()}; }

    // Makes `info` the engine's network description (the scripted refresh completes at once).
    void setInfo(const NetworkInfo &next)
    {
        bridge.info = next;
        auto task = engine->refreshInfo();
        Q_UNUSED(task);
    }
};

} // namespace pages_test
