#pragma once

#include <QList>

#include <optional>

// One run of the system ping: how many echo requests went out and the reply times in
// the order the replies came (shorter than `sent` when replies were lost).
struct PingResult
{
    int sent = 0;
    QList<double> timesMs;

    // Mean reply time; absent when no reply came.
    std::optional<double> avgMs() const;
    // (sent - replies) * 100 / sent, and 0 when nothing was sent.
    double lossPct() const;

    bool operator==(const PingResult &) const = default;
};
