#pragma once

#include "core/models/network_info.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <optional>
#include <utility>

class HistoryStore;
class NetworkEngine;

// Feeds what the engine reports into the history store: every step, state change,
// diagnosis, speed and DNS test, the outages (a change to OFFLINE opens one, the change
// away from it closes it, stopping monitoring closes it too), and the network the checks
// run on (at the first step after a start, and whenever its name or kind changes).
// Everything one step reports is committed together.
class HistoryRecorder : public QObject
{
    Q_OBJECT
public:
    HistoryRecorder(NetworkEngine *engine, HistoryStore *store, QObject *parent = nullptr);

private:
    void noteNetwork(HistoryStore &store, const NetworkInfo &info, const QDateTime &at);

    // The name and kind recorded last since monitoring started.
    std::optional<std::pair<QString, QString>> m_network;
};
