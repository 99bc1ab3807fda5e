/*
 * Turns the JSON text of a route lookup into a KernelRoute, rejecting the whole answer when the
 * interface name is unusable but only dropping a gateway or source that is no IP address.
 */
#include "platform/bridge/linux_iproute.h"

#include "platform/bridge/linux_sysfs.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// A missing or non-text field reads as an empty string, so it ends up absent just like malformed
// text.
std::optional<QString> addressField(const QJsonObject &route, const char *key)
{
    const QString text = route.value(QLatin1String(key)).toString();
    QHostAddress address;
    if (text.isEmpty() || !address.setAddress(text))
        return std::nullopt;
    return text;
}
} // namespace

std::optional<KernelRoute> parseIpRouteGet(const QByteArray &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isArray() || document.array().size() != 1 || !document.array().at(0).isObject())
        return std::nullopt;
    const QJsonObject route = document.array().at(0).toObject();
    const QString dev = route.value(QLatin1String("dev")).toString();
    // The name is later passed to programs as an argument, where a leading dash would
    // read as an option.
    if (!isPlainInterfaceName(dev) || dev.startsWith(QLatin1Char('-')))
        return std::nullopt;
    KernelRoute result;
    result.interfaceName = dev;
    result.gateway = addressField(route, "gateway");
    // The preferred source wins; "src" is consulted only when "prefsrc" is missing or invalid.
    result.source = addressField(route, "prefsrc");
    if (!result.source)
        result.source = addressField(route, "src");
    return result;
}
