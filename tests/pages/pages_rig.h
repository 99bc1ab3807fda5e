#pragma once
// The services the dialogs and the settings page are tested with: a bridge that
// records calls and answers with chosen outcomes, an engine on scripted probes and
// simulated time that is never started, the real settings store on a temporary folder
// and a log kept quiet on the console.

#include "app_services.h"
#include "core/models/settings_store.h"
#include "net/engine/network_engine.h"
#include "net/engine/time_source.h"

#include <QCoroSignal>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace pages_test {

// Holds a bridge call until released, so a test can act while it waits.
class Gate : public QObject
{
    Q_OBJECT
public:
    bool closed = false;
    void open()
    {
        closed = false;
        Q_EMIT opened();
    }
Q_SIGNALS:
    void opened();
};

inline QCoro::Task<> passGate(Gate *gate)
{
    if (gate->closed)
        co_await qCoro(gate, &Gate::opened);
}

enum class Outcome { success, failed, cannotStart };

class RecordingBridge : public PlatformBridge
{
public:
    NetworkInfo info = unknownInfo();
    QStringList calls;
    Outcome flushOutcome = Outcome::success;
    QString flushError = QStringLiteral("ipconfig /flushdns failed (exit 1)");
    Outcome settingsOutcome = Outcome::success;
    Gate flushGate;

    QCoro::Task<QString> dataDir() override { co_return QString(); }
    QCoro::Task<NetworkInfo> networkInfo() override { co_return NetworkInfo(info); }
    QCoro::Task<> startBackgroundNotification() override { co_return; }
    QCoro::Task<> stopBackgroundNotification() override { co_return; }
    QCoro::Task<std::optional<CounterPair>> trafficCounters() override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> setDns(int index, QStringList servers) override
    {
        calls.append(QStringLiteral("setDns %1 %2").arg(index).arg(servers.join(QLatin1Char(','))));
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QString>> resetDns(int index) override
    {
        calls.append(QStringLiteral("resetDns %1").arg(index));
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QString>> flushDns() override
    {
        calls.append(QStringLiteral("flushDns"));
        co_await passGate(&flushGate);
        if (flushOutcome == Outcome::cannotStart)
            throw BridgeError("ipconfig could not be started");
        if (flushOutcome == Outcome::failed)
            co_return QString(flushError);
        co_return std::nullopt;
    }
    QCoro::Task<> openNetworkSettings() override
    {
        calls.append(QStringLiteral("openNetworkSettings"));
        if (settingsOutcome == Outcome::cannotStart)
            throw BridgeError("no network settings tool could be started");
        co_return;
    }
};

// A Wi-Fi adapter on automatic DNS with every value known: signal 86%, link 866.7 Mbps.
inline NetworkInfo wifiInfo()
{
    NetworkInfo info;
    info.type = QStringLiteral("wifi");
    info.name = QStringLiteral("Home-5G");
    info.details = QStringLiteral("Intel(R) Wi-Fi 6 AX201");
    info.signalPct = 86;
    info.linkMbps = 866.7;
    info.gateway = QStringLiteral("192.168.1.1");
    info.localIp = QStringLiteral("192.168.1.23");
    info.dnsServers = {QStringLiteral("192.168.1.1"), QStringLiteral("1.1.1.1")};
    info.interfaceIndex = 7;
    info.staticDns = false;
    info.osInternet = true;
    return info;
}

template <typename T>
QCoro::Task<T> ready(T value)
{
    co_return value;
}

struct PagesRig
{
    QTemporaryDir dir;
    RecordingBridge bridge;
    SettingsStore store{dir.path()};
    AppLog log;
    std::shared_ptr<SimulatedTimeSource> time = std::make_shared<SimulatedTimeSource>();
    // What the next router pings give; absent = the ping could not run.
    std::optional<PingResult> pingResult;
    QStringList pinged;
    std::unique_ptr<NetworkEngine> engine;

    explicit PagesRig(Settings settings = Settings())
    {
        log.setConsoleWriter([](const QByteArray &) {});
        EngineWiring w;
        w.tcpProbe = [](ProbeTarget, std::chrono::milliseconds) { return ready(std::optional<double>(10.0)); };
        w.targets = {{QStringLiteral("127.0.0.1"), 9}};
        w.httpProbe = [] { return ready(HttpCheck::ok); };
        w.ping = [this](QString host, int count) {
            pinged.append(QStringLiteral("%1 x%2").arg(host).arg(count));
            return ready(std::optional<PingResult>(pingResult));
        };
        w.dnsLookup = [](QString, QString) { return ready(std::optional<double>(5.0)); };
        w.diagnosisDomain = QStringLiteral("probe.test");
        w.dnsBenchmark = [](QStringList) { return ready(QList<DnsResult>()); };
        w.speedTest = [](qint64, std::function<void(qint64)>, std::function<void(QString)>) {
            return ready(SpeedResult{});
        };
        w.time = time;
        engine = std::make_unique<NetworkEngine>(&bridge, &log, std::move(settings), std::move(w));
    }
    ~PagesRig() { engine->dispose(); }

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
