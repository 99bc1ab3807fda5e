/*
 * Supplies the two placeholder descriptions and answers questions about a connection from its type
 * code, metered mark and local address.
 */
#include "core/models/network_info.h"

#include <QHostAddress>
#include <QCoreApplication>

NetworkInfo unknownInfo()
{
    return NetworkInfo{};
}

NetworkInfo noneInfo()
{
    NetworkInfo info;
    info.type = QStringLiteral("none");
    return info;
}

bool networkLacksIpv4(const NetworkInfo &info)
{
    // With no connection or no known local address there is nothing to judge, so the answer is
    // false.
    if (info.type == QLatin1String("none") || info.type == QLatin1String("unknown") || !info.localIp)
        return false;
    const QHostAddress local(*info.localIp);
    // A self-assigned IPv4 address (169.254/16) reaches nothing beyond the link.
    if (local.isLinkLocal() && local.protocol() == QAbstractSocket::IPv4Protocol)
        return true;
    // An IPv4-mapped IPv6 address (::ffff: followed by an IPv4 one) converts and sets the flag, so
    // it does not count as lacking IPv4. Text that is no address has neither protocol and gives
    // false.
    bool mapped = false;
    local.toIPv4Address(&mapped);
    return local.protocol() == QAbstractSocket::IPv6Protocol && !mapped;
}

bool isMetered(const NetworkInfo &info)
{
    return info.metered || info.type == QLatin1String("cellular");
}

QString typeLabel(const QString &type)
{
    if (type == QLatin1String("wifi"))
        return QCoreApplication::translate("Core", "Wi-Fi");
    if (type == QLatin1String("cellular"))
        return QCoreApplication::translate("Core", "Mobile data");
    if (type == QLatin1String("ethernet"))
        return QCoreApplication::translate("Core", "Ethernet");
    if (type == QLatin1String("none"))
        return QCoreApplication::translate("Core", "Disconnected");
    if (type == QLatin1String("other"))
        return QCoreApplication::translate("Core", "Other");
    return QCoreApplication::translate("Core", "Unknown");
}
