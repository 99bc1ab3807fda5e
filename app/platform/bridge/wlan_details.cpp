/*
 * Prepares Wi-Fi texts for display, replacing characters that would disturb the text around them
 * and joining the radio type with the band.
 */
#include "platform/bridge/wlan_details.h"

QString printableName(QString text)
{
    // One unit replaces one unit, so the length stays the same; surrogate pairs match no test and
    // pass unchanged.
    for (QChar &unit : text) {
        const char16_t code = unit.unicode();
        if (unit.category() == QChar::Other_Control || (code >= 0x202A && code <= 0x202E)
            || (code >= 0x2066 && code <= 0x2069) || code == 0x200E || code == 0x200F || code == 0x061C)
            unit = QChar::ReplacementCharacter;
    }
    return text;
}

std::optional<QString> wlanDetails(const WlanInfo &wlan)
{
    if (!wlan.radioType)
        return std::nullopt;
    if (!wlan.band)
        return wlan.radioType;
    return *wlan.radioType + QStringLiteral(" \u00B7 ") + *wlan.band;
}
