#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Result of one speed test; a direction without a measurement is absent.
struct SpeedResult
{
    std::optional<double> downMbps;
    std::optional<double> upMbps;
    qint64 bytesUsed = 0;
    std::optional<QString> error;
    QDateTime at;
    // The upload rate counts bytes sent, not bytes the server acknowledged (the system
    // could not tell them apart).
    bool upCountedAsSent = false;

    bool operator==(const SpeedResult &) const = default;
};
