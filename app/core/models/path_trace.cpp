#include "core/models/path_trace.h"

#include "core/stats/stats.h"

#include <algorithm>

double TraceHop::lossPct() const
{
    if (sent <= 0)
        return 0;
    return double(std::max(0, sent - replies())) * 100.0 / double(sent);
}

std::optional<double> TraceHop::medianMs() const
{
    return median(timesMs);
}

std::optional<double> TraceHop::worstMs() const
{
    if (timesMs.isEmpty())
        return std::nullopt;
    return *std::max_element(timesMs.cbegin(), timesMs.cend());
}
