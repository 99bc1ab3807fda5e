#pragma once

#include <QCoroTask>
#include <QDBusConnection>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

// systemd-resolved over D-Bus: the servers it uses for one link, and the runtime
// changes it offers (polkit authorises them). These last until the link's manager
// pushes its own servers again, at the latest when the network reconnects.

// The servers resolved uses on the link with this index; absent when it does not run
// or does not answer in time.
QCoro::Task<std::optional<QStringList>> resolvedLinkServers(QDBusConnection bus, int interfaceIndex,
                                                            std::chrono::milliseconds limit);

// The outcome of a change: not handled when resolved does not run; otherwise absent
// failure on success, or the message for the user.
struct ResolvedOutcome
{
    bool handled = false;
    std::optional<QString> failure;
};

// SetLinkDNS with the given servers, or RevertLink when `servers` is empty.
QCoro::Task<ResolvedOutcome> changeResolvedLinkDns(QDBusConnection bus, int interfaceIndex, QStringList servers,
                                                   std::chrono::milliseconds limit);

QCoro::Task<ResolvedOutcome> flushResolvedCaches(QDBusConnection bus, std::chrono::milliseconds limit);

// What the confirmation adds when a change can only go through resolved.
inline QString untilReconnectNote()
{
    return QCoreApplication::translate("Platform", "This change lasts until the network reconnects.");
}
