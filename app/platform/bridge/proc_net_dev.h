#pragma once

#include "platform/bridge/platform_bridge.h"

#include <QString>

#include <functional>
#include <optional>

// The sums of received and sent bytes over the interfaces of the text of /proc/net/dev
// that `counted` accepts, with their names (without it, every interface but loopback; loopback is never
// counted). Absent when the text is not that table, a line is malformed or a sum does
// not fit a signed 64-bit integer: a partial sum would look like a counter reset.
std::optional<CounterPair> parseProcNetDev(const QString &text,
                                           const std::function<bool(const QString &)> &counted = {});
