#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One hop of a path trace: the probes sent with this time-to-live, the address
// that answered them (the first one seen; absent when none answered) and the
// reply times in the order they came.
struct TraceHop
{
    int hop = 0; // 1 for the first router
    std::optional<QString> address;
    int sent = 0;
    QList<double> timesMs;
    // True when the answers came from the target itself: the path ends here.
    bool target = false;

    int replies() const { return int(timesMs.size()); }
    // (sent - replies) * 100 / sent; 0 when nothing was sent.
    double lossPct() const;
    std::optional<double> medianMs() const;
    std::optional<double> worstMs() const;

    bool operator==(const TraceHop &) const = default;
};

// The hops as compact JSON text, for the history file: an array of {"hop", "address"
// (absent when none answered), "sent", "times_us" (whole microseconds), "target"}.
QString hopsToJson(const QList<TraceHop> &hops);
// The hops back from that text. Entries that are not objects or lack a sane hop number
// or count are skipped; text that is not a JSON array gives no hops.
QList<TraceHop> hopsFromJson(const QString &text);

// A whole trace towards one target, hop 1 first. `reached` says whether the
// target itself answered; the hops after the last one that answered are left
// out.
struct PathTrace
{
    QDateTime at;
    QString target;
    int port = 0;
    QList<TraceHop> hops;
    bool reached = false;
    // What the trace put on the wire and took off it, headers included (estimates
    // where the system does not say).
    int probesSent = 0;
    qint64 bytesSent = 0;
    qint64 bytesReceived = 0;

    bool operator==(const PathTrace &) const = default;
};
