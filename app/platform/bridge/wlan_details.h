#pragma once

#include "core/models/wlan_info.h"

#include <QString>

#include <optional>

// A name chosen by whoever runs the access point, fit to show: characters that end a
// line, drive a terminal or turn the text around (controls, bidirectional overrides,
// isolates and marks) become U+FFFD instead of acting on the dashboard, the log or a confirmation.
QString printableName(QString text);

// The adapter details a Wi-Fi report gives: the radio type and the band joined by " · ",
// or the radio type alone when no band was found; absent when there is no radio type, so
// the caller keeps the adapter's own description.
std::optional<QString> wlanDetails(const WlanInfo &wlan);
