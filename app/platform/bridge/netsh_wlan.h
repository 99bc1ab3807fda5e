#pragma once

#include "core/models/wlan_info.h"

#include <QString>

// Reads the report of `netsh wlan show interfaces`. Only the English labels are known;
// each field comes from the first line that carries its label with a value, whichever
// interface that line belongs to. Fields not found stay absent. Never fails.
WlanInfo parseNetshWlan(const QString &report);
