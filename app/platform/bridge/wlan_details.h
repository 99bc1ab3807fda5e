#pragma once

#include "core/models/wlan_info.h"

#include <QString>

#include <optional>

// The adapter details a Wi-Fi report gives: the radio type and the band joined by " · ",
// or the radio type alone when no band was found; absent when there is no radio type, so
// the caller keeps the adapter's own description.
std::optional<QString> wlanDetails(const WlanInfo &wlan);
