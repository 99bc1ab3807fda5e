#pragma once

#include <QString>

#include <optional>

// The rate of an adapter's link-speed text ("1 Gbps", "866.7 Mbps", "100 Kbps") in Mbps,
// from the first number directly followed by K, M or G and "bps"; absent when there is
// none. Throws std::invalid_argument when that number is not a valid decimal number
// (several dots, a lone dot), which the network read treats as a failed read.
std::optional<double> parseLinkSpeed(const QString &text);
