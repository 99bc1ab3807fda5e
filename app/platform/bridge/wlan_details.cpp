/*
 * Joins radio type and band into one caption; the radio type is required.
 */
#include "platform/bridge/wlan_details.h"

std::optional<QString> wlanDetails(const WlanInfo &wlan)
{
    if (!wlan.radioType)
        return std::nullopt;
    if (!wlan.band)
        return wlan.radioType;
    return *wlan.radioType + QStringLiteral(" \u00B7 ") + *wlan.band;
}
