#pragma once
// A day of monitoring on simulated time, written to a history store through the real
// engine and recorder: calm hours, one outage of a known length, an unstable spell
// whose diagnosis finds the router fine, and a speed test. Shared by the tests that
// read the history back (store, page, report).

#include "../engine/engine_rig.h"

#include "core/history/history_store.h"
#include "core/stats/load_grade.h"
#include "net/history/history_recorder.h"

#include <QTest>

namespace history_testing {

using namespace std::chrono_literals;

// When the scripted events happen, from the start of monitoring.
struct DayScript
{
    static constexpr auto outageAfter = 3h;
    static constexpr auto outageLength = 7min;
    static constexpr auto unstableAfter = 9h;
    static constexpr auto unstableLength = 4min;
    static constexpr auto speedAfter = 12h;
    static constexpr auto day = 24h;
};

struct MonitoredDay
{
    engine_testing::EngineRig rig;
    std::unique_ptr<HistoryRecorder> recorder;
    QDateTime startedAt;

    // Runs the whole day into `store` and stops monitoring at its end.
    void run(HistoryStore *store)
    {
        NetworkInfo info = unknownInfo();
        info.type = QStringLiteral("wifi");
        info.gateway = QStringLiteral("192.168.1.1");
        info.dnsServers = QStringList{QStringLiteral("192.168.1.1")};
        rig.bridge.info = info;
        rig.pingResult = PingResult{4, {2, 2, 2, 2}};
        recorder = std::make_unique<HistoryRecorder>(rig.engine.get(), store);

        enum class Phase { calm, outage, unstable } phase = Phase::calm;
        int n = 0;
        rig.answerFn = [&phase, &n](const ProbeTarget &) -> std::optional<double> {
            switch (phase) {
            case Phase::outage:
                return std::nullopt;
            case Phase::unstable:
                return ++n % 2 ? 10.0 : 100.0;
            case Phase::calm:
                break;
            }
            return 20.0 + (++n % 3);
        };
        startedAt = rig.time->now();
        rig.start();
        const auto until = [this](std::chrono::milliseconds since) {
            const QDateTime end = startedAt.addMSecs(since.count());
            while (rig.time->now() < end)
                rig.runSteps(1);
        };
        until(DayScript::outageAfter);
        phase = Phase::outage;
        until(DayScript::outageAfter + DayScript::outageLength);
        phase = Phase::calm;
        until(DayScript::unstableAfter);
        phase = Phase::unstable;
        until(DayScript::unstableAfter + DayScript::unstableLength);
        phase = Phase::calm;
        until(DayScript::speedAfter);
        SpeedResult speed{93.4, 18.2, 25000000, std::nullopt, rig.time->now(), false};
        // A line whose queue fills under load: the download adds about 212 ms.
        speed.latency.probesSent = 35;
        speed.latency.idleSent = 5;
        speed.latency.idleAnswered = 5;
        speed.latency.idleMedianMs = 11.5;
        speed.latency.down = loadedLatencyOf(QList<std::optional<double>>(19, 223.5), 11.5, 198.0);
        speed.latency.up = loadedLatencyOf(QList<std::optional<double>>(11, 40.0), 11.5, 39.0);
        gradeLatency(speed.latency);
        rig.speedResult = speed;
        testing_support::awaitTask(rig.engine->runSpeedTest(), 2s);
        until(DayScript::day);
        rig.stop();
        rig.answerFn = nullptr;
        store->flush();
    }
};

} // namespace history_testing
