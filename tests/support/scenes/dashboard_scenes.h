#pragma once
// A monitoring engine on simulated time with scripted probes, traffic and speed tests,
// driven into the named states the dashboard is checked and pictured in. Used by the
// screenshot command, the dashboard tests and the UI benchmarks; nothing here touches
// the network.

#include "services/app_services.h"
#include "net/engine/time_source.h"

#include "fake_bridge.h"

#include <QHash>
#include <QImage>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace scenes {

// The Wi-Fi every scene starts on: samples::homeWifi() at the signal the reviewed
// pictures show.
NetworkInfo sceneWifi();

// Everything the dashboard reads, wired to simulated time.
struct SceneRig
{
    // Counters grow by a changing amount at every read.
    testing_support::FakeBridge bridge;
    AppLog log;
    std::shared_ptr<SimulatedTimeSource> time = std::make_shared<SimulatedTimeSource>();
    // The answer of the primary target for each probe, in turn; fallbacks answer when
    // `fallbacksAnswer` is set.
    std::function<std::optional<double>(int probeIndex)> primaryAnswer;
    bool fallbacksAnswer = true;
    int probes = 0;
    // What the connectivity check answers.
    HttpCheckResult httpAnswer = HttpCheck::ok;
    // Results the next speed tests give, in turn.
    QList<SpeedResult> speedResults;
    std::unique_ptr<NetworkEngine> engine;

    explicit SceneRig(Settings settings = Settings(), bool quietConsole = true);
    ~SceneRig();

    AppServices services();

    void start();
    void stop();
    // Lets the loop run `n` steps, each after the interval the engine chose.
    void runSteps(int n);
    // Runs one scripted speed test to completion.
    void runSpeedTest();
};

// The named states: "first-start", "normal", "unstable", "offline", "no-counters",
// "first-speed-test" (one speed test in the history).
QStringList sceneNames();
// Builds the rig of a named state; nullptr for an unknown name.
std::unique_ptr<SceneRig> makeScene(const QString &name);

// The dashboard (with its controls panel) over `rig` at `width`, made exactly as tall
// as its content and drawn as it first appears, without a focus ring.
QImage scenePicture(SceneRig &rig, int width);

} // namespace scenes
