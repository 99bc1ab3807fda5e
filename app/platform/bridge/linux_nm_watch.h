#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

// Calls `changed` when NetworkManager reports a change (a connection up or down, new
// addresses or servers, another primary connection), so the network is read again at
// once rather than at the next periodic refresh. Bursts of signals, as a reconnect
// sends, give one call after `settle` without further signals.
class NetworkChangeWatcher : public QObject
{
    Q_OBJECT

public:
    NetworkChangeWatcher(QDBusConnection bus, std::function<void()> changed, std::chrono::milliseconds settle);
    ~NetworkChangeWatcher() override;

    // False when the bus does not take the subscription (no bus at all).
    bool start();

private Q_SLOTS:
    void onSignal(const QDBusMessage &message);

private:
    QDBusConnection m_bus;
    std::function<void()> m_changed;
    QTimer m_settle;
    bool m_started = false;
};
