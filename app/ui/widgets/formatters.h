#pragma once

#include "core/format/number_text.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// Number formatters for every text of the screens, built on fixedText: decimals are
// rounded to the nearest from the exact value of the number, an exact half going away
// from zero. An absent figure, and a value that is no number at all (NaN, infinite),
// reads "N/A". Negative zero prints as zero.

// Below 1024: "{n} B"; below 1048576: KiB with 1 decimal and " KB"; from there on:
// MiB with 2 decimals and " MB". The branch is chosen before rounding, so 1048575
// gives "1024.0 KB".
QString fmtBytes(qint64 bytes);

// Mbit/s without unit: 2 decimals below 10, 1 decimal from 10 on (NaN counts as 10 or
// more).
QString fmtMbps(std::optional<double> mbps);

// Milliseconds without unit: 1 decimal below 10, 0 decimals from 10 on (NaN counts as
// 10 or more; 9.96 gives "10.0").
QString fmtMs(std::optional<double> ms);

// kbit/s with unit: from 1000 on (and NaN) Mbit/s with 1 decimal and " Mbps", below
// 1000 whole kbit/s and " kbps" (999.6 gives "1000 kbps").
QString fmtKbps(std::optional<double> kbps);

// The text "N/A" used for every absent figure.
inline QString naText() { return QStringLiteral("N/A"); }
