#include "net/engine/traffic.h"

#include <algorithm>

std::optional<TrafficRates> trafficRates(const CounterPair &previous, const CounterPair &current, double seconds,
                                         qint64 ownBytes)
{
    const qint64 receivedDelta = current.received - previous.received;
    const qint64 sentDelta = current.sent - previous.sent;
    if (!(seconds > 0) || receivedDelta < 0 || sentDelta < 0)
        return std::nullopt;

    // The program's own checks go both ways; half of them is taken off each direction.
    const double ownHalf = double(ownBytes) / 2.0;
    TrafficRates rates;
    rates.downKbps = std::max(0.0, double(receivedDelta) - ownHalf) * 8.0 / 1000.0 / seconds;
    rates.upKbps = std::max(0.0, double(sentDelta) - ownHalf) * 8.0 / 1000.0 / seconds;
    return rates;
}

std::optional<double> totalThroughput(const QList<double> &newestDown, const QList<double> &newestUp)
{
    const qsizetype n = std::min(newestDown.size(), newestUp.size());
    if (n == 0)
        return std::nullopt;
    double sum = 0;
    for (qsizetype i = 0; i < n; ++i)
        sum += newestDown[i] + newestUp[i];
    return sum / double(n);
}
