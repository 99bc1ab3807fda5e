/*
 * Sends D-Bus method calls from coroutines and turns the replies into plain Qt and standard
 * values. busProperties builds on callBus, so a dead connection, an error and a timeout all reach
 * its caller as an absent result. The readers take one QVariant each and test its exact type
 * before reading, because QtDBus hands over simple values as ordinary variants but nested
 * containers as an unread QDBusArgument; some readers accept both forms. No state is kept between
 * calls, so the readers can be used in any order.
 */
#include "platform/bridge/linux_dbus.h"

#include <QCoroDBusPendingCall>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QDBusVariant>

namespace {
// QDBusArgument reads whatever it is asked for and only warns on a mismatch, so the
// signature is checked before anything is read.
bool argumentHas(const QVariant &value, const char *signature)
{
    return value.metaType() == QMetaType::fromType<QDBusArgument>()
           && value.value<QDBusArgument>().currentSignature() == QLatin1String(signature);
}

// Peels variant wrappers until a plain value is left, since the typed readers compare exact types
// and would take a value still inside a QDBusVariant for a mismatch.
QVariant unwrapped(QVariant value)
{
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}
} // namespace

// The parameters are taken by value because the coroutine outlives the statement that starts it; a
// reference could dangle after the first suspension.
QCoro::Task<QDBusMessage> callBus(QDBusConnection bus, QDBusMessage call, std::chrono::milliseconds limit,
                                  bool interactive)
{
    // The made-up error carries the Disconnected name, which serviceAbsent recognises, so callers
    // treat a missing bus like a missing service.
    if (!bus.isConnected())
        co_return call.createErrorReply(QDBusError::Disconnected, QStringLiteral("No system bus."));
    call.setInteractiveAuthorizationAllowed(interactive);
    QDBusPendingCall pending = bus.asyncCall(call, static_cast<int>(limit.count()));
    co_return co_await qCoro(pending).waitForFinished();
}

QCoro::Task<std::optional<QVariantMap>> busProperties(QDBusConnection bus, QString service, QString path,
                                                      QString interface, std::chrono::milliseconds limit)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("GetAll"));
    call << interface;
    const QDBusMessage reply = co_await callBus(bus, call, limit);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        co_return std::nullopt;
    const QVariant first = reply.arguments().constFirst();
    if (!argumentHas(first, "a{sv}"))
        co_return std::nullopt;
    QVariantMap map;
    first.value<QDBusArgument>() >> map;
    // Each value is unwrapped in place, so callers can pass map entries straight to uintOf,
    // stringOf and the other readers.
    for (auto it = map.begin(); it != map.end(); ++it)
        *it = unwrapped(*it);
    co_return map;
}

std::optional<QString> replyObjectPath(const QDBusMessage &reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return objectPathOf(reply.arguments().constFirst());
}

// The path is returned as sent, including the "/" that means no object; callers test it with
// isObject before using it.
std::optional<QString> objectPathOf(const QVariant &value)
{
    if (value.metaType() != QMetaType::fromType<QDBusObjectPath>())
        return std::nullopt;
    return value.value<QDBusObjectPath>().path();
}

QStringList objectPathsOf(const QVariant &value)
{
    QStringList paths;
    if (value.metaType() == QMetaType::fromType<QList<QDBusObjectPath>>()) {
        for (const QDBusObjectPath &path : value.value<QList<QDBusObjectPath>>())
            paths.append(path.path());
    } else if (argumentHas(value, "ao")) {
        // The list arrives unread when nothing has converted it yet; an empty result therefore
        // means either no paths or another type.
        QList<QDBusObjectPath> list;
        value.value<QDBusArgument>() >> list;
        for (const QDBusObjectPath &path : list)
            paths.append(path.path());
    }
    return paths;
}

// Widens the unsigned 8, 16 and 32 bit types only. A signed value is refused rather than
// converted, so a -1 cannot turn into a large number.
std::optional<uint> uintOf(const QVariant &value)
{
    const int id = value.metaType().id();
    if (id == QMetaType::UInt || id == QMetaType::UChar || id == QMetaType::UShort)
        return value.toUInt();
    return std::nullopt;
}

std::optional<bool> boolOf(const QVariant &value)
{
    if (value.metaType().id() != QMetaType::Bool)
        return std::nullopt;
    return value.toBool();
}

std::optional<QString> stringOf(const QVariant &value)
{
    if (value.metaType().id() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

// Gives an empty array both for another type and for a value with no bytes, so callers cannot tell
// the two apart.
QByteArray bytesOf(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QByteArray)
        return value.toByteArray();
    if (argumentHas(value, "ay")) {
        QByteArray bytes;
        value.value<QDBusArgument>() >> bytes;
        return bytes;
    }
    return {};
}

QList<QVariantMap> mapListOf(const QVariant &value)
{
    QList<QVariantMap> maps;
    if (!argumentHas(value, "aa{sv}"))
        return maps;
    // Reading moves a cursor inside the argument: each pass takes one map, and atEnd turns true
    // after the last one.
    const QDBusArgument argument = value.value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        QVariantMap map;
        argument >> map;
        for (auto it = map.begin(); it != map.end(); ++it)
            *it = unwrapped(*it);
        maps.append(map);
    }
    argument.endArray();
    return maps;
}

// Accepts a list QtDBus has already converted as well as a raw "au" argument.
QList<uint> uintListOf(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QList<uint>>())
        return value.value<QList<uint>>();
    QList<uint> list;
    if (argumentHas(value, "au"))
        value.value<QDBusArgument>() >> list;
    return list;
}

QList<QByteArray> bytesListOf(const QVariant &value)
{
    QList<QByteArray> list;
    if (value.metaType() == QMetaType::fromType<QList<QByteArray>>())
        return value.value<QList<QByteArray>>();
    if (argumentHas(value, "aay"))
        value.value<QDBusArgument>() >> list;
    return list;
}

// Absent means the value had another signature, while an empty map is a valid answer with no
// sections.
std::optional<QMap<QString, QVariantMap>> settingsOf(const QVariant &value)
{
    if (!argumentHas(value, "a{sa{sv}}"))
        return std::nullopt;
    QMap<QString, QVariantMap> settings;
    const QDBusArgument argument = value.value<QDBusArgument>();
    argument.beginMap();
    while (!argument.atEnd()) {
        QString name;
        QVariantMap map;
        // Each entry must be opened and closed around its name and map, or the cursor would not
        // stand at the next entry.
        argument.beginMapEntry();
        argument >> name >> map;
        argument.endMapEntry();
        for (auto it = map.begin(); it != map.end(); ++it)
            *it = unwrapped(*it);
        settings.insert(name, map);
    }
    argument.endMap();
    return settings;
}

bool isObject(const std::optional<QString> &path)
{
    // The order matters: the optional is dereferenced only once it is known to hold a path.
    return path && !path->isEmpty() && *path != QLatin1String("/");
}

bool serviceAbsent(const QDBusMessage &reply)
{
    // A normal reply has an empty error name and so counts as present.
    const QString name = reply.errorName();
    return name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
           || name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")
           || name == QLatin1String("org.freedesktop.DBus.Error.Disconnected");
}
