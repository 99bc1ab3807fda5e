/*
 * Turns the text of /proc/net/route into route entries and picks the default route from them.
 * Parsing converts the addresses to host order once, so the tests on an entry and the dotted text
 * can work on plain numbers. The caller supplies the check for whether an interface is up.
 */
#include "platform/bridge/proc_route.h"

#include <QRegularExpression>
#include <QtEndian>

namespace {
constexpr int kRouteUp = 0x1;
constexpr int kRouteGateway = 0x2;

std::optional<quint32> hexAddress(const QString &field)
{
    bool ok = false;
    const quint32 raw = field.toUInt(&ok, 16);
    if (!ok || field.size() != 8)
        return std::nullopt;
    // The kernel prints the network-order word as a native integer.
    return qFromBigEndian(raw);
}
} // namespace

bool RouteEntry::isDefault() const
{
    return destination == 0 && mask == 0 && (flags & kRouteUp);
}

bool RouteEntry::hasGateway() const
{
    return (flags & kRouteGateway) && gateway != 0;
}

std::optional<QList<RouteEntry>> parseProcRoute(const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty() || !lines.first().trimmed().startsWith(QLatin1String("Iface")))
        return std::nullopt;

    QList<RouteEntry> routes;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList f = lines[i].split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (f.isEmpty())
            continue;
        // The mask is the eighth column, the last one read here; further columns are ignored.
        if (f.size() < 8)
            return std::nullopt;
        const auto destination = hexAddress(f[1]);
        const auto gateway = hexAddress(f[2]);
        const auto mask = hexAddress(f[7]);
        bool flagsOk = false;
        bool metricOk = false;
        const int flags = f[3].toInt(&flagsOk, 16);
        const int metric = f[6].toInt(&metricOk, 10);
        if (!destination || !gateway || !mask || !flagsOk || !metricOk)
            return std::nullopt;
        routes.append(RouteEntry{f[0], *destination, *gateway, *mask, flags, metric});
    }
    return routes;
}

std::optional<RouteEntry> pickDefaultRoute(const QList<RouteEntry> &routes,
                                           const std::function<bool(const QString &)> &isUp)
{
    std::optional<RouteEntry> best;
    for (const RouteEntry &route : routes) {
        // Using >= keeps the earlier route on equal metrics. A route whose interface is down never
        // becomes the best, so it cannot hide a working one with a higher metric.
        if (!route.isDefault() || (best && route.metric >= best->metric))
            continue;
        if (isUp(route.interfaceName))
            best = route;
    }
    return best;
}

QString ipv4Text(quint32 address)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg((address >> 24) & 0xff)
        .arg((address >> 16) & 0xff)
        .arg((address >> 8) & 0xff)
        .arg(address & 0xff);
}
