#include "net/engine/traffic.h"

#include <algorithm>

namespace {
// The counters see packets, not payload: IP, TCP and link headers add about 4.5 % to a
// bulk transfer (52 + 14 bytes per 1448), TLS records 0.2 %, and the peer's
// acknowledgements flow the other way at about 2.3 % (one 66-byte segment per two).
// The allowances are a little above those, so a transfer never reads as other traffic.
constexpr double wireCost = 1.08;
constexpr double acknowledgementCost = 0.04;
} // namespace

std::optional<TrafficRates> trafficRates(const CounterPair &previous, const CounterPair &current, double seconds,
                                         qint64 ownBytes, OwnTransfer transfer)
{
    const qint64 receivedDelta = current.received - previous.received;
    const qint64 sentDelta = current.sent - previous.sent;
    if (!(seconds > 0) || receivedDelta < 0 || sentDelta < 0 || previous.interfaces != current.interfaces)
        return std::nullopt;

    // The program's own checks go both ways; half of them is taken off each direction.
    const double ownHalf = double(ownBytes) / 2.0;
    const double ownDown = ownHalf + double(transfer.received) * wireCost + double(transfer.sent) * acknowledgementCost;
    const double ownUp = ownHalf + double(transfer.sent) * wireCost + double(transfer.received) * acknowledgementCost;
    TrafficRates rates;
    rates.downKbps = std::max(0.0, double(receivedDelta) - ownDown) * 8.0 / 1000.0 / seconds;
    rates.upKbps = std::max(0.0, double(sentDelta) - ownUp) * 8.0 / 1000.0 / seconds;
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
