#pragma once

#include <optional>

// Statistics of a list of probe samples (see computeStats).
struct WindowStats
{
    int sent = 0;
    int answered = 0;
    std::optional<double> medianMs;
    std::optional<double> minMs;
    std::optional<double> maxMs;
    std::optional<double> jitterMs;

    // (sent - answered) * 100 / sent; absent when nothing was sent.
    std::optional<double> lossPct() const
    {
        if (sent == 0)
            return std::nullopt;
        return double(sent - answered) * 100.0 / sent;
    }

    bool operator==(const WindowStats &) const = default;
};
