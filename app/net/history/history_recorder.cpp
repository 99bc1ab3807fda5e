/*
 * Connects each engine signal to the matching call on the store, so after construction the
 * engine's signals drive all the recording. Only a finished step flushes, which makes the step the
 * commit point for what was queued before it.
 */
#include "net/history/history_recorder.h"

#include "core/history/history_store.h"
#include "net/engine/network_engine.h"

#include <QPointer>

HistoryRecorder::HistoryRecorder(NetworkEngine *engine, HistoryStore *store, QObject *parent)
    : QObject(parent)
{
    // The handlers hold a guarded pointer because the store may be destroyed before this object;
    // signals arriving after that are dropped.
    const QPointer<HistoryStore> target(store);
    // The step comes last of what a step reports: its state change is queued already,
    // so the whole step is one commit.
    connect(engine, &NetworkEngine::stepFinished, this, [target](const StepRecord &step) {
        if (!target)
            return;
        target->addStep(step);
        target->flush();
    });
    connect(engine, &NetworkEngine::stateChanged, this, [target](const StateChangeRecord &change) {
        if (!target)
            return;
        target->addStateChange(change);
        // Both outage ends use the change's own time, so the outage matches the state changes
        // recorded around it.
        if (change.to == NetState::offline)
            target->beginOutage(change.at);
        else if (change.from == NetState::offline)
            target->endOutage(change.at);
    });
    // This handler and the ones below only add their record and leave the flush to a step.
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
