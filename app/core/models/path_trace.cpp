/*
 * Computes loss and reply-time figures for a hop and converts lists of hops to and from JSON text.
 * Times are milliseconds in memory and whole microseconds in the text, so a round trip keeps three
 * decimals. Reading checks each entry and drops the bad ones without giving up the rest.
 */
#include "core/models/path_trace.h"

#include "core/stats/stats.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

double TraceHop::lossPct() const
{
    if (sent <= 0)
        return 0;
    // More replies than probes count as no loss instead of a negative one. With 3 sent and 2
    // replies the result is 33.3.
    return double(std::max(0, sent - replies())) * 100.0 / double(sent);
}

std::optional<double> TraceHop::medianMs() const
{
    return median(timesMs);
}

std::optional<double> TraceHop::worstMs() const
{
    // max_element returns the end iterator for an empty list, which must not be dereferenced.
    if (timesMs.isEmpty())
        return std::nullopt;
    return *std::max_element(timesMs.cbegin(), timesMs.cend());
}

QString hopsToJson(const QList<TraceHop> &hops)
{
    QJsonArray array;
    for (const TraceHop &hop : hops) {
        QJsonObject entry;
        entry.insert(QStringLiteral("hop"), hop.hop);
        if (hop.address)
            entry.insert(QStringLiteral("address"), *hop.address);
        entry.insert(QStringLiteral("sent"), hop.sent);
        QJsonArray times;
        // 12.3456 ms is stored as 12346 and read back as 12.346.
        for (double ms : hop.timesMs)
            times.append(qint64(std::llround(ms * 1000.0)));
        entry.insert(QStringLiteral("times_us"), times);
        if (hop.target)
            entry.insert(QStringLiteral("target"), true);
        array.append(entry);
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QList<TraceHop> hopsFromJson(const QString &text)
{
    // Limits well above any trace: a damaged row must not make a huge table.
    constexpr int maxHops = 255, maxSamples = 1000;
    QList<TraceHop> hops;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isArray())
        return hops;
    for (const QJsonValue &value : document.array()) {
        const QJsonObject entry = value.toObject();
        // The fallbacks 0 and -1 lie outside the accepted ranges, so a missing key, a wrong type
        // or an entry that is no object fails the test below without a type check of its own. A
        // sent count of 0 is accepted.
        const int hop = entry.value(QStringLiteral("hop")).toInt(0);
        const int sent = entry.value(QStringLiteral("sent")).toInt(-1);
        const QJsonArray times = entry.value(QStringLiteral("times_us")).toArray();
        if (hop < 1 || hop > maxHops || sent < 0 || sent > maxSamples || times.size() > sent)
            continue;
        TraceHop h;
        h.hop = hop;
        const QJsonValue address = entry.value(QStringLiteral("address"));
        if (address.isString())
            h.address = address.toString();
        h.sent = sent;
        for (const QJsonValue &time : times) {
            // A bad time is dropped alone and the hop stays. As replies() counts the kept times,
            // the dropped one then shows as a lost reply.
            if (time.isDouble() && time.toDouble() >= 0)
                h.timesMs.append(double(qint64(time.toDouble())) / 1000.0);
        }
        h.target = entry.value(QStringLiteral("target")).toBool(false);
        // Counts the hops kept so far, so skipped entries do not use up the limit.
        if (hops.size() >= maxHops)
            break;
        hops.append(h);
    }
    return hops;
}
