#pragma once

#include "platform/bridge/platform_bridge.h"

#include <QString>

#include <optional>

// The sums of received and sent bytes over every interface but loopback in the text of
// /proc/net/dev. Absent when the text is not that table, a line is malformed or a sum
// does not fit a signed 64-bit integer: a partial sum would look like a counter reset.
std::optional<CounterPair> parseProcNetDev(const QString &text);
