/*
 * Turns the figures and records of a history range into translated sentences for display. Each
 * function works only from its arguments and keeps no state, so they can be called in any order.
 * The two that list the latest tests walk their input from the back, so they need records stored
 * oldest first to put the newest on top.
 */
#include "ui/history/history_text.h"

#include "core/format/duration_text.h"
#include <QCoreApplication>
#include "core/format/number_text.h"
#include "core/models/network_info.h"
#include "core/stats/load_grade.h"

#include <QDateTime>

#include <optional>

namespace {

QString localTime(const QDateTime &at)
{
    return at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString mbps(const std::optional<double> &value)
{
    return value ? fixedText(*value, 1) + QCoreApplication::translate("History", " Mbps") : QStringLiteral("N/A");
}

} // namespace

QString networksLine(const QList<NetworkRecord> &networks)
{
    // Duplicates are judged on the finished text, so one name on two network types gives two
    // entries, while names differing only in outer spaces merge. A blank name leaves just the
    // type.
    QStringList seen;
    for (const NetworkRecord &network : networks) {
        const QString kind = typeLabel(network.type);
        const QString text =
            network.name.trimmed().isEmpty() ? kind : QStringLiteral("%1 (%2)").arg(network.name.trimmed(), kind);
        if (!seen.contains(text))
            seen << text;
    }
    if (seen.isEmpty())
        return QString();
    return (seen.size() == 1 ? QCoreApplication::translate("History", "Network: %1.") : QCoreApplication::translate("History", "Networks: %1."))
        .arg(seen.join(QStringLiteral(", ")));
}

QStringList summaryLines(const HistorySummary &s, HistoryRange range)
{
    QStringList lines;
    // With nothing monitored the list stays empty, rather than giving percentages of no time.
    if (s.monitoredSec == 0)
        return lines;
    lines << QCoreApplication::translate("History", "Monitored: %1 of the last %2; connected %3% of it.")
                 .arg(durationText(s.monitoredSec), rangeLabel(range), fixedText(s.uptimePct, 2));
    lines << (s.outageCount == 0 ? QCoreApplication::translate("History", "Outages: none.")
                                 : QCoreApplication::translate("History", "Outages: %1, %2 in total.")
                                       .arg(s.outageCount)
                                       .arg(durationText(s.outageSec)));
    lines << (s.worstHour ? QCoreApplication::translate("History", "Worst hour: %1, %2% of checks lost.")
                                .arg(hourSpanText(*s.worstHour), fixedText(s.worstHourLossPct, 0))
                          : QCoreApplication::translate("History", "Worst hour: no check was lost."));
    lines << QCoreApplication::translate("History", "Latency: median %1 ms; %2% of checks lost.")
                 .arg(fixedText(s.medianMs, 1), fixedText(s.lossPct, 2));
    // The count fills %1, then the four-value call fills %2 to %5 in order: latest down, best
    // down, latest up, best up.
    lines << (s.speedTests == 0 ? QCoreApplication::translate("History", "Speed tests: none in this range.")
                                : QCoreApplication::translate("History", "Speed tests: %1; latest down %2 (best %3), up %4 (best %5).")
                                      .arg(s.speedTests)
                                      .arg(mbps(s.latestDownMbps), mbps(s.bestDownMbps), mbps(s.latestUpMbps),
                                           mbps(s.bestUpMbps)));
    return lines;
}

QString periodLine(const HistoryPeriod &period)
{
    const QString kind = period.outage ? QCoreApplication::translate("History", "Outage") : QCoreApplication::translate("History", "Unstable");
    const QString length = period.end ? durationText(period.durationSec)
                                      : durationText(period.durationSec) + QCoreApplication::translate("History", " (still going)");
    // All four values go in with one call, so a finding that itself contains "%1" is shown as it
    // is.
    return QStringLiteral("%1  %2, %3. %4").arg(localTime(period.start), kind, length, period.finding);
}

QStringList dnsTestLines(const QList<DnsTestRecord> &results, int tests)
{
    // One test's resolvers share its time; the results come oldest first.
    QStringList lines;
    qsizetype end = results.size();
    while (end > 0 && lines.size() < tests) {
        // The block [begin, end) is one test: with times 10:00, 10:00, 10:05, 10:05, 10:05 the
        // first pass takes indexes 2 to 4, the next 0 and 1. It holds at least one result, so
        // `end` shrinks each time and the loop finishes.
        qsizetype begin = end - 1;
        while (begin > 0 && results.at(begin - 1).at == results.at(end - 1).at)
            --begin;
        QStringList parts;
        for (qsizetype i = begin; i < end; ++i) {
            const DnsTestRecord &r = results.at(i);
            const QString name = r.label.isEmpty() ? r.server : QStringLiteral("%1 (%2)").arg(r.label, r.server);
            // A median of 12.3 ms with two failures reads "12.3 ms (2 failed)"; without a median
            // the failure count is left out.
            parts << (r.medianMs ? QCoreApplication::translate("History", "%1 %2 ms").arg(name, fixedText(*r.medianMs, 1))
                                 : QCoreApplication::translate("History", "%1 did not answer").arg(name))
                         + (r.failures > 0 && r.medianMs ? QCoreApplication::translate("History", " (%1 failed)").arg(r.failures) : QString());
        }
        lines << QStringLiteral("%1  %2.").arg(localTime(results.at(end - 1).at), parts.join(QStringLiteral("; ")));
        end = begin;
    }
    return lines;
}

QStringList speedLatencyLines(const QList<SpeedRecord> &speeds, int tests)
{
    QStringList lines;
    for (qsizetype i = speeds.size() - 1; i >= 0 && lines.size() < tests; --i) {
        const SpeedRecord &speed = speeds.at(i);
        // A test without latency is passed over without using up a place: if the newest lacks it
        // and `tests` is 2, the next two that have it are listed.
        if (speed.latency)
            lines << QCoreApplication::translate("History", "%1  Under load %2.").arg(localTime(speed.at), underLoadSummary(*speed.latency));
    }
    return lines;
}
