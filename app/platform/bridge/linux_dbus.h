#pragma once

#include <QCoroTask>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <chrono>
#include <optional>

// Asynchronous D-Bus calls with a time limit, and readers that turn the loosely typed
// answers of system services into plain values. A service that is absent, slow or
// answers with another type than expected gives an empty answer, never a crash.

// One method call; the reply, or an error message when the service failed, was absent
// or did not answer within `limit`. `interactive` lets polkit ask the user.
QCoro::Task<QDBusMessage> callBus(QDBusConnection bus, QDBusMessage call, std::chrono::milliseconds limit,
                                  bool interactive = false);

// Every property of one interface of an object; absent on any failure.
QCoro::Task<std::optional<QVariantMap>> busProperties(QDBusConnection bus, QString service, QString path,
                                                      QString interface, std::chrono::milliseconds limit);

// The first reply argument as an object path, or absent.
std::optional<QString> replyObjectPath(const QDBusMessage &reply);

// Typed views of a property value, empty when the value has another type.
std::optional<QString> objectPathOf(const QVariant &value);
QStringList objectPathsOf(const QVariant &value);
std::optional<uint> uintOf(const QVariant &value);
std::optional<bool> boolOf(const QVariant &value);
std::optional<QString> stringOf(const QVariant &value);
QByteArray bytesOf(const QVariant &value);
// "aa{sv}" (NetworkManager's AddressData, NameserverData), "au" and "aay".
QList<QVariantMap> mapListOf(const QVariant &value);
QList<uint> uintListOf(const QVariant &value);
QList<QByteArray> bytesListOf(const QVariant &value);
// "a{sa{sv}}", a connection's settings.
std::optional<QMap<QString, QVariantMap>> settingsOf(const QVariant &value);

// True when the reply says the service is not there at all (not running, no bus), as
// opposed to a service that answered with an error or did not answer in time.
bool serviceAbsent(const QDBusMessage &reply);

// A change call that got no answer may still be carried out once the service gets to it
// (an authorisation still open, a restart): the user is not told that nothing changed.
inline QString unansweredChangeMessage(const QString &service)
{
    return QCoreApplication::translate("Platform", "%1 did not answer in time; the change may still take effect.").arg(service);
}

// True when the path names an object: not empty and not the "/" that services use for none.
bool isObject(const std::optional<QString> &path);
