/*
 * Derives mean time and loss from one ping run: 4 sent with replies of 10, 20 and 30 ms give 20 ms
 * and 25 percent.
 */
#include "core/models/ping_result.h"

std::optional<double> PingResult::avgMs() const
{
    if (timesMs.isEmpty())
        return std::nullopt;
    double sum = 0;
    for (double t : timesMs)
        sum += t;
    return sum / timesMs.size();
}

double PingResult::lossPct() const
{
    if (sent == 0)
        return 0;
    return double(sent - timesMs.size()) * 100.0 / sent;
}
