#include "core/models/network_info.h"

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

QString typeLabel(const QString &type)
{
    if (type == QLatin1String("wifi"))
        return QStringLiteral("Wi-Fi");
    if (type == QLatin1String("cellular"))
        return QStringLiteral("Mobile data");
    if (type == QLatin1String("ethernet"))
        return QStringLiteral("Ethernet");
    if (type == QLatin1String("none"))
        return QStringLiteral("Disconnected");
    if (type == QLatin1String("other"))
        return QStringLiteral("Other");
    return QStringLiteral("Unknown");
}
