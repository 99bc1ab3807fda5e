#pragma once
// A notifier watching an engine on simulated time, with scripted outages and unstable
// spells; what it shows goes to the sink the test gives.

#include "../engine/engine_rig.h"

#include "net/notify/connection_notifier.h"

namespace notify_testing {

using namespace std::chrono_literals;

struct NotifierRig
{
    engine_testing::EngineRig rig;
    std::unique_ptr<ConnectionNotifier> notifier;
    enum class Phase { calm, down, jittery } phase = Phase::calm;
    int n = 0;

    explicit NotifierRig(NotificationSink *sink)
    {
        NetworkInfo info = unknownInfo();
        info.type = QStringLiteral("wifi");
        info.gateway = QStringLiteral("192.168.1.1");
        info.dnsServers = QStringList{QStringLiteral("192.168.1.1")};
        rig.bridge.info = info;
        rig.answerFn = [this](const ProbeTarget &) -> std::optional<double> {
            switch (phase) {
            case Phase::down:
                return std::nullopt;
            case Phase::jittery:
                return ++n % 2 ? 10.0 : 100.0;
            case Phase::calm:
                break;
            }
            return 20.0;
        };
        notifier = std::make_unique<ConnectionNotifier>(rig.engine.get(), sink, rig.time);
        rig.start();
    }

    // Steps on until `state` is reached (or 200 steps went by).
    bool stepUntil(NetState state)
    {
        for (int i = 0; i < 200 && rig.engine->state() != state; ++i)
            rig.runSteps(1);
        return rig.engine->state() == state;
    }
    // The line goes down, or comes back, and steps run until the engine says so.
    bool goOffline()
    {
        phase = Phase::down;
        return stepUntil(NetState::offline);
    }
    bool comeBack()
    {
        phase = Phase::calm;
        return stepUntil(NetState::normal);
    }
    // Lets simulated time pass, steps included.
    void wait(std::chrono::milliseconds span) { rig.time->advance(span); }
};

} // namespace notify_testing
