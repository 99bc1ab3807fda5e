/*
 * Runs a NetworkEngine on scripted answers and turns the state it reaches into a picture.
 * SceneRig's constructor wires the probes, bridge, log and clock to the rig's own fields;
 * makeScene() fills those fields, starts the engine and moves simulated time on step by step. The
 * wiring reads the fields at each call, so a script must be in place before the step that uses it.
 * scenePicture() then draws a dashboard over the same services and clock.
 */
#include "dashboard_scenes.h"

#include "core/stats/load_grade.h"

#include "sample_networks.h"

#include "shell/corvane_app.h"
#include "net/engine/interval.h"
#include "ui/dashboard/controls_panel.h"
#include "ui/dashboard/dashboard.h"

#include <QCoreApplication>
#include <QApplication>

#include <cmath>

namespace scenes {

namespace {
// Nothing is awaited here, so the task is already finished when the caller gets it and a simulated
// step never waits on the event loop.
template <typename T>
QCoro::Task<T> ready(T value)
{
    co_return value;
}
} // namespace

NetworkInfo sceneWifi()
{
    NetworkInfo info = samples::homeWifi();
    info.signalPct = 72;
    return info;
}

SceneRig::SceneRig(Settings settings, bool quietConsole)
{
    bridge.trafficSteps = {{45000, 9000}, {60000, 12000}, {30000, 6000}};
    if (quietConsole)
        log.setConsoleWriter([](const QByteArray &) {});
    const std::shared_ptr<SimulatedTimeSource> clock = time;
    // Set before the first line is added, so the log runs on simulated time from its start. The
    // lambda shares ownership of the clock and does not depend on the rig's address.
    log.setClock([clock] { return clock->now(); });
    log.add(QCoreApplication::translate("Startup", "Ready. Press START BOOST to begin monitoring."));

    // The lambdas decide synchronously and hand the value to a coroutine that takes it by
    // value: a coroutine lambda must not capture.
    EngineWiring w;
    // Captures the rig by address, so a rig must stay where it was built; makeScene() hands it out
    // by pointer. The timeout is ignored: a lost probe is an empty answer and takes no simulated
    // time.
    w.tcpProbe = [this](ProbeTarget target, std::chrono::milliseconds) {
        std::optional<double> answer;
        if (target.host == QLatin1String("1.1.1.1")) {
            // Only probes of the primary target advance the index, so questions to the fallbacks
            // do not shift the script. Without a script the primary answers in 18 ms.
            const int index = probes++;
            answer = primaryAnswer ? primaryAnswer(index) : std::optional<double>(18.0);
        }
        else if (fallbacksAnswer)
            answer = 30.0;
        return ready(answer);
    };
    // The first host is the one tcpProbe treats as primary; change both together.
    w.targets = {{QStringLiteral("1.1.1.1"), 443}, {QStringLiteral("8.8.8.8"), 443}, {QStringLiteral("9.9.9.9"), 443}};
    w.httpProbe = [this] { return ready(httpAnswer); };
    w.ping = [](QString, int count) {
        PingResult r;
        r.sent = count;
        // No ping is lost: a count of 3 gives 2.0, 2.4 and 2.8 ms.
        for (int i = 0; i < count; ++i)
            r.timesMs.append(2.0 + i * 0.4);
        return ready(std::optional<PingResult>(r));
    };
    w.dnsLookup = [](QString, QString) { return ready(std::optional<double>(24.0)); };
    w.diagnosisDomain = QStringLiteral("probe.test");
    w.dnsBenchmark = [](QStringList) { return ready(QList<DnsResult>()); };
    w.speedTest = [this](qint64, std::function<void(qint64)> onBytes, std::function<void(QString)> onPhase) {
        onPhase(QStringLiteral("download"));
        // Each test uses up one scripted result; once the list is empty, a test gets a default
        // SpeedResult. The time is stamped below from the simulated clock, replacing whatever the
        // script held.
        SpeedResult r = speedResults.isEmpty() ? SpeedResult{} : speedResults.takeFirst();
        r.at = time->now();
        onBytes(r.bytesUsed);
        return ready(r);
    };
    w.time = time;
    w.trafficPeriod = std::chrono::seconds(3);
    // The engine keeps working with the rig's bridge and log through plain pointers. It is
    // declared after them, so it is destroyed first.
    engine = std::make_unique<NetworkEngine>(&bridge, &log, std::move(settings), std::move(w));
}

SceneRig::~SceneRig()
{
    // Done while the bridge, log and scripted answers still exist, since the engine's callbacks
    // reach them through the rig.
    engine->dispose();
}

AppServices SceneRig::services()
{
    // These are borrowed pointers: whatever uses them must go before the rig does.
    return AppServices{&bridge, nullptr, &log, engine.get()};
}

void SceneRig::start()
{
    // Every wait of the scripted world completes at once, so the task is done on return.
    auto task = engine->start();
    Q_UNUSED(task);
}

void SceneRig::stop()
{
    auto task = engine->stop();
    Q_UNUSED(task);
}

void SceneRig::runSteps(int n)
{
    // The interval is asked for again before each advance, so a change of pace by the engine takes
    // effect at the next step.
    for (int i = 0; i < n; ++i)
        time->advance(engine->nextInterval());
}

void SceneRig::runSpeedTest()
{
    auto task = engine->runSpeedTest();
    Q_UNUSED(task);
}

QStringList sceneNames()
{
    // Each name has a branch in makeScene(); one added only here would yield nullptr.
    return {QStringLiteral("first-start"), QStringLiteral("normal"), QStringLiteral("unstable"),
            QStringLiteral("offline"), QStringLiteral("no-counters"), QStringLiteral("first-speed-test"),
            QStringLiteral("passive"),
            QStringLiteral("speed-long-queue"), QStringLiteral("speed-short-queue")};
}

namespace {
// A calm connection: 16 to 24 ms with a slow wave, never lost.
std::optional<double> calm(int i)
{
    // Depends on the index alone, so each run draws the same curve; probe 1 gives about 22.4 ms.
    return 20.0 + 4.0 * std::sin(i * 0.45) + (i % 3) * 0.7;
}
// A shaky one: every fourth probe lost, large swings between the others.
std::optional<double> shaky(int i)
{
    if (i % 4 == 3)
        return std::nullopt;
    // Odd probes get the extra 140 ms: probes 0 to 2 give 35, 184 and 53 ms, probe 3 is lost and
    // probe 4 gives 71.
    return 35.0 + ((i % 2) ? 140.0 : 0.0) + (i % 5) * 9.0;
}
} // namespace

std::unique_ptr<SceneRig> makeScene(const QString &name)
{
    auto rig = std::make_unique<SceneRig>();
    rig->bridge.info = sceneWifi();
    if (name == QLatin1String("first-start")) {
        // The engine is never started here: the adapter's details are read, but no monitoring step
        // runs.
        auto task = rig->engine->refreshInfo();
        Q_UNUSED(task);
        return rig;
    }
    if (name == QLatin1String("normal")) {
        rig->primaryAnswer = calm;
        rig->bridge.trafficSteps = {{37500, 6000}, {90000, 12000}, {150000, 26000}, {60000, 9000},
                                    {240000, 30000}, {42000, 7000}, {120000, 15000}, {70000, 11000}};
        rig->speedResults = {SpeedResult{182.4, 38.2, 31457280, std::nullopt, {}},
                             SpeedResult{201.9, 41.7, 31457280, std::nullopt, {}},
                             SpeedResult{176.3, 36.9, 31457280, std::nullopt, {}}};
        rig->start();
        rig->runSteps(20);
        // The steps between tests space out their times in the history, as results are stamped
        // from the simulated clock. The scene runs 20 + 3 x 4 + 30 = 62 steps.
        for (int i = 0; i < 3; ++i) {
            rig->runSpeedTest();
            rig->runSteps(4);
        }
        rig->runSteps(30);
        return rig;
    }
    if (name == QLatin1String("unstable")) {
        rig->primaryAnswer = shaky;
        rig->bridge.info.signalPct = 31;
        rig->start();
        rig->runSteps(24);
        return rig;
    }
    if (name == QLatin1String("offline")) {
        rig->bridge.info.type = QStringLiteral("ethernet");
        rig->bridge.info.name = QStringLiteral("Ethernet 2");
        rig->bridge.info.signalPct.reset();
        rig->bridge.info.linkMbps = 1000.0;
        rig->primaryAnswer = calm;
        rig->start();
        rig->runSteps(12);
        // Swapped while the engine runs, after 12 good steps. The fallbacks must fall silent too,
        // or they would go on answering in 30 ms.
        rig->primaryAnswer = [](int) { return std::nullopt; };
        rig->fallbacksAnswer = false;
        rig->runSteps(6);
        return rig;
    }
    if (name == QLatin1String("first-speed-test")) {
        rig->primaryAnswer = calm;
        rig->speedResults = {SpeedResult{182.4, 38.2, 31457280, std::nullopt, {}}};
        rig->start();
        rig->runSteps(6);
        rig->runSpeedTest();
        rig->runSteps(2);
        return rig;
    }
    if (name == QLatin1String("passive")) {
        // Checked for a while, then background checks turned off: the window still holds
        // the answers of before, but nothing is sent any more.
        rig->primaryAnswer = calm;
        rig->start();
        rig->runSteps(8);
        // Changes one flag on a copy of the current settings, so the others stay as they were.
        Settings passive = rig->engine->settings();
        passive.backgroundChecks = false;
        rig->engine->updateSettings(passive);
        rig->runSteps(3);
        return rig;
    }
    // One speed test with the figures the load-latency lab measured across its 20 Mbit/s
    // link: a long queue (tbf latency 400ms) and a short one (latency 5ms).
    if (name == QLatin1String("speed-long-queue") || name == QLatin1String("speed-short-queue")) {
        const bool longQueue = name == QLatin1String("speed-long-queue");
        SpeedResult result{19.2, 18.8, 17432576, std::nullopt, {}};
        SpeedLatency &l = result.latency;
        l.probesSent = 35;
        l.idleSent = 5;
        l.idleAnswered = 5;
        l.idleMedianMs = 0.05;
        l.idleJitterMs = 0.01;
        const auto loaded = [](double median, double p90, double stream, int answered) {
            LoadedLatency d;
            d.sent = answered;
            d.answered = answered;
            d.medianMs = median;
            d.p90Ms = p90;
            // 0.05 is the idle median set above and must change with it: a loaded median of 212.5
            // ms adds 212.45.
            d.addedMs = median - 0.05;
            d.streamRttMs = stream;
            return d;
        };
        l.down = longQueue ? loaded(212.5, 222.7, 182.4, 19) : loaded(15.2, 16.8, 17.0, 19);
        l.up = longQueue ? loaded(202.8, 220.3, 212.7, 11) : loaded(15.4, 17.2, 16.3, 16);
        // Grading needs both directions filled in, and must come before `result` is copied into
        // the script below.
        gradeLatency(l);
        rig->primaryAnswer = calm;
        rig->speedResults = {result};
        rig->start();
        rig->runSteps(6);
        rig->runSpeedTest();
        rig->runSteps(2);
        return rig;
    }
    if (name == QLatin1String("no-counters")) {
        // Removed before the start, so the engine has no counters from its first step on.
        rig->bridge.counters.reset();
        rig->primaryAnswer = calm;
        rig->start();
        rig->runSteps(8);
        return rig;
    }
    return nullptr;
}

QImage scenePicture(SceneRig &rig, int width)
{
    Dashboard dashboard(rig.services());
    dashboard.setControls(new ControlsPanel(rig.services(), &dashboard));
    dashboard.setPalette(themePalette());
    dashboard.setAutoFillBackground(true);
    const std::shared_ptr<SimulatedTimeSource> clock = rig.time;
    // The dashboard shares the rig's clock, so what it shows relative to now is the same on each
    // run.
    dashboard.setClock([clock] { return clock->now(); });
    dashboard.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Laid out once at the width, then made exactly as tall as its content.
    dashboard.resize(width, 4000);
    dashboard.show();
    // Lets the pending layout run first, because the content's height depends on the width.
    QApplication::processEvents();
    dashboard.resize(width, dashboard.contentHeight());
    QApplication::processEvents();
    // Showing the window can give a child the focus, so it is cleared last, just before the grab.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    return dashboard.grab().toImage();
}

} // namespace scenes
