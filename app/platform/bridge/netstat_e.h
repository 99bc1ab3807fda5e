#pragma once

#include "platform/bridge/platform_bridge.h"

#include <QString>

#include <optional>

// Reads the byte counters (received, sent) from a `netstat -e` report: the first line
// made of one label word and two whole numbers, whatever the label's language. Absent
// when there is no such line or a number does not fit a signed 64-bit integer.
std::optional<CounterPair> parseNetstatE(const QString &report);
