#include "net/history/history_recorder.h"

#include "core/history/history_store.h"
#include "net/engine/network_engine.h"

#include <QPointer>

HistoryRecorder::HistoryRecorder(NetworkEngine *engine, HistoryStore *store, QObject *parent)
    : QObject(parent)
{
    const QPointer<HistoryStore> target(store);
    const QPointer<NetworkEngine> source(engine);
    // The step comes last of what a step reports: its state change is queued already,
    // so the whole step is one commit. The network goes with the first step on it.
    connect(engine, &NetworkEngine::stepFinished, this, [this, target, source](const StepRecord &step) {
        if (!target)
            return;
        if (source)
            noteNetwork(*target, source->info(), step.at);
        target->addStep(step);
        target->flush();
    });
    connect(engine, &NetworkEngine::stateChanged, this, [this, target](const StateChangeRecord &change) {
        if (!target)
            return;
        // A new start names its network again, even the same one.
        if (change.to == NetState::stopped)
            m_network.reset();
        target->addStateChange(change);
        if (change.to == NetState::offline)
            target->beginOutage(change.at);
        else if (change.from == NetState::offline)
            target->endOutage(change.at);
    });
    connect(engine, &NetworkEngine::diagnosed, this, [target](const DiagnosisRecord &diagnosis) {
        if (target)
            target->addDiagnosis(diagnosis);
    });
    connect(engine, &NetworkEngine::traced, this, [target](const TraceRecord &trace) {
        if (target)
            target->addTrace(trace);
    });
    connect(engine, &NetworkEngine::speedTested, this, [target](const SpeedRecord &speed) {
        if (target)
            target->addSpeed(speed);
    });
    connect(engine, &NetworkEngine::dnsTested, this, [target](const QList<DnsTestRecord> &results) {
        if (target)
            target->addDnsTest(results);
    });
}

void HistoryRecorder::noteNetwork(HistoryStore &store, const NetworkInfo &info, const QDateTime &at)
{
    if (info.type == QLatin1String("none") || info.type == QLatin1String("unknown"))
        return;
    const std::pair<QString, QString> seen{info.name.value_or(QString()), info.type};
    if (m_network == seen)
        return;
    m_network = seen;
    store.addNetwork(NetworkRecord{at, seen.first, seen.second});
}
