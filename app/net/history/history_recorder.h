#pragma once

#include <QObject>

class HistoryStore;
class NetworkEngine;

// Feeds what the engine reports into the history store: every step, state change,
// diagnosis, speed and DNS test, and the outages (a change to OFFLINE opens one, the
// change away from it closes it, stopping monitoring closes it too). Everything one step
// reports is committed together.
class HistoryRecorder : public QObject
{
    Q_OBJECT
public:
    HistoryRecorder(NetworkEngine *engine, HistoryStore *store, QObject *parent = nullptr);
};
