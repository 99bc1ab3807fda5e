#pragma once

#include "core/models/window_stats.h"

#include <QList>

#include <optional>

// Statistics of probe samples in ms, oldest first; absent entries are lost probes.
WindowStats computeStats(const QList<std::optional<double>> &samples);

// The middle value (mean of the two middle ones for an even count); absent for none.
// The input is not reordered.
std::optional<double> median(QList<double> values);

// 0 to 100 from loss, jitter and latency; absent with fewer than 3 samples.
std::optional<int> stabilityScore(const WindowStats &stats);

// Nearest integer with an exact half rounded away from zero.
long long roundHalfAway(double value);
