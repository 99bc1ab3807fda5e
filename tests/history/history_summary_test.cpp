// The figures of a range against their plain definitions: the median of every answered
// check in the range as one sorted list would give it (nearest rank), and bucket
// percentiles, for ranges whose samples repeat, straddle the range's ends or are few;
// the worst hour as the local clock counts hours, over time zones.
#include "core/history/history_summary.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <ctime>

namespace {

const QDateTime t0(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC);

std::optional<double> nearestRank(QList<double> values, double q)
{
    if (values.isEmpty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const qsizetype rank = qsizetype(std::ceil(q * double(values.size())));
    return values.at(std::clamp<qsizetype>(rank - 1, 0, values.size() - 1));
}

// `count` steps every `everySec` from `startSec` after t0, with samples drawn from a
// small generator: `distinct` different values (ties when few), every `lossEvery`-th lost.
HistoryData range(int count, int everySec, int startSec, int distinct, int lossEvery, double offset)
{
    HistoryData data;
    data.from = t0;
    data.to = t0.addSecs(86400);
    quint32 seed = 12345;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        StepRecord step;
        step.at = t0.addSecs(startSec + qint64(i) * everySec);
        step.state = i % 17 == 0 ? NetState::unstable : NetState::normal;
        step.probed = i % 23 != 5;
        if (lossEvery == 0 || i % lossEvery != 0)
            step.sampleMs = offset + double((seed >> 8) % quint32(distinct)) * 0.125;
        data.steps.append(step);
    }
    return data;
}

// A day of checks every minute from `day` (UTC), lost in the minutes [from, to) of each
// pair.
HistoryData lossDay(const QDateTime &day, const QList<std::pair<int, int>> &lost)
{
    HistoryData data;
    data.from = day;
    data.to = day.addSecs(86400);
    for (int minute = 0; minute < 1440; ++minute) {
        StepRecord step;
        step.at = day.addSecs(60 * minute);
        const bool isLost = std::any_of(lost.begin(), lost.end(),
                                        [minute](const auto &span) { return minute >= span.first && minute < span.second; });
        if (!isLost)
            step.sampleMs = 20.0;
        data.steps.append(step);
    }
    return data;
}

using Spans = QList<std::pair<int, int>>;

} // namespace

Q_DECLARE_METATYPE(Spans)

class HistorySummaryTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void figuresMatchTheirDefinitions_data()
    {
        QTest::addColumn<HistoryData>("data");
        QTest::newRow("a day every 5 s, many values") << range(17280, 5, 0, 5000, 97, 12.0);
        QTest::newRow("few values, many ties") << range(5000, 7, 30, 3, 11, 20.0);
        QTest::newRow("steps before and after the range") << range(3000, 60, -40000, 50, 7, 15.0);
        QTest::newRow("zero and negative samples") << range(800, 90, 0, 40, 0, -2.5);
        QTest::newRow("one answered step") << range(1, 5, 100, 10, 0, 18.0);
        QTest::newRow("all lost") << range(50, 5, 0, 10, 1, 18.0);
    }
    void figuresMatchTheirDefinitions()
    {
        QFETCH(HistoryData, data);
        QList<double> all;
        for (const StepRecord &step : data.steps)
            if (step.probed && step.sampleMs)
                all.append(*step.sampleMs);
        const HistorySummary summary = summarize(data);
        QCOMPARE(summary.medianMs, nearestRank(all, 0.5));

        constexpr int buckets = 48;
        const QList<LatencyBucket> chart = latencyBuckets(data, buckets);
        QCOMPARE(chart.size(), buckets);
        const qint64 spanMs = data.from.msecsTo(data.to);
        for (int b = 0; b < buckets; ++b) {
            QList<double> inBucket;
            int probed = 0;
            for (const StepRecord &step : data.steps) {
                const qint64 at = data.from.msecsTo(step.at);
                if (!step.probed || at < 0 || at >= spanMs || at * buckets / spanMs != b)
                    continue;
                ++probed;
                if (step.sampleMs)
                    inBucket.append(*step.sampleMs);
            }
            QCOMPARE(chart[b].probed, probed);
            QCOMPARE(chart[b].lost, probed - int(inBucket.size()));
            QCOMPARE(chart[b].medianMs, nearestRank(inBucket, 0.5));
            QCOMPARE(chart[b].p95Ms, nearestRank(inBucket, 0.95));
        }
    }

    // A range gathered a slice at a time, as the page reads it, gives the figures of the
    // whole at once.
    void slicesGiveTheWhole()
    {
        const HistoryData data = range(9000, 9, 0, 400, 13, 10.0);
        StepDigest digest(data.from, data.to, 48);
        for (qsizetype i = 0; i < data.steps.size(); ++i) {
            digest.add(data.steps[i]);
            if (i % 700 == 0)
                digest.finishBucket(int(i / 700) % 48);
        }
        digest.finish();
        QCOMPARE(digest.bands(), stateBands(data));
        const HistorySummary sliced = summarize(digest, data);
        const HistorySummary whole = summarize(data);
        QCOMPARE(sliced.medianMs, whole.medianMs);
        QCOMPARE(sliced.monitoredSec, whole.monitoredSec);
        QCOMPARE(sliced.uptimePct, whole.uptimePct);
        QCOMPARE(sliced.worstHour, whole.worstHour);
        QCOMPARE(sliced.lossPct, whole.lossPct);
    }

    // The worst hour is an hour of the user's clock: where hours start at UTC's :30 it
    // differs from UTC's hours, and the repeated hour of a day the clocks go back counts
    // as two hours, each named so they can be told apart.
    void worstHourOfTheLocalClock_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("day");
        QTest::addColumn<Spans>("lost");
        QTest::addColumn<QDateTime>("worst");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("lossPct");
        const QDateTime march(QDate(2024, 3, 1), QTime(0, 0), Qt::UTC);
        const QDateTime fallBack(QDate(2026, 10, 25), QTime(0, 0), Qt::UTC);
        // 20 checks lost either side of 07:00 UTC: a tie between UTC's hours, one hour
        // of a clock half an hour off.
        const Spans aroundSeven{{400, 420}, {420, 440}};
        QTest::newRow("UTC") << QByteArray("UTC") << march << aroundSeven << march.addSecs(6 * 3600)
                             << QStringLiteral("2024-03-01 06:00 to 07:00 UTC") << 100.0 * 20 / 60;
        QTest::newRow("Kolkata, UTC+05:30") << QByteArray("Asia/Kolkata") << march << aroundSeven
                                            << march.addSecs(6 * 3600 + 1800)
                                            << QStringLiteral("2024-03-01 12:00 to 13:00 IST") << 100.0 * 40 / 60;
        QTest::newRow("St. John's, UTC-03:30")
            << QByteArray("America/St_Johns") << march << Spans{{940, 960}, {960, 980}} << march.addSecs(15 * 3600 + 1800)
            << QStringLiteral("2024-03-01 12:00 to 13:00 NST") << 100.0 * 40 / 60;
        // Berlin goes back from 03:00 CEST to 02:00 CET at 01:00 UTC.
        QTest::newRow("Berlin, the first 02:00 of the day clocks go back")
            << QByteArray("Europe/Berlin") << fallBack << Spans{{0, 20}, {60, 70}} << fallBack
            << QStringLiteral("2026-10-25 02:00 CEST to 02:00 CET") << 100.0 * 20 / 60;
        QTest::newRow("Berlin, the second 02:00 of the day clocks go back")
            << QByteArray("Europe/Berlin") << fallBack << Spans{{0, 10}, {60, 80}} << fallBack.addSecs(3600)
            << QStringLiteral("2026-10-25 02:00 to 03:00 CET") << 100.0 * 20 / 60;
    }
    void worstHourOfTheLocalClock()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, day);
        QFETCH(Spans, lost);
        QFETCH(QDateTime, worst);
        QFETCH(QString, text);
        QFETCH(double, lossPct);
        const HistoryData data = lossDay(day, lost);

#ifndef Q_OS_WIN
        // The zone the program runs in (Windows' clock does not read TZ)...
        const std::optional<QByteArray> previous =
            qEnvironmentVariableIsSet("TZ") ? std::optional<QByteArray>(qgetenv("TZ")) : std::nullopt;
        qputenv("TZ", zone);
        ::tzset();
        const HistorySummary summary = summarize(data);
        if (previous)
            qputenv("TZ", *previous);
        else
            qunsetenv("TZ");
        ::tzset();
        QVERIFY(summary.worstHour);
        QCOMPARE(*summary.worstHour, worst);
        QCOMPARE(hourSpanText(*summary.worstHour), text);
        QCOMPARE(summary.worstHourLossPct, lossPct);
#else
        Q_UNUSED(lossPct);
        if (!QTimeZone(zone).isValid())
            QSKIP("Qt on Windows does not know this zone by this name");
#endif

        // ...or one given, whatever the program's.
        StepDigest digest(data.from, data.to, 0, QTimeZone(zone));
        for (const StepRecord &step : data.steps)
            digest.add(step);
        digest.finish();
        HistorySummary given;
        digest.fillSummary(given);
        QVERIFY(given.worstHour);
        QCOMPARE(*given.worstHour, worst);
#ifndef Q_OS_WIN
        // Windows names zones in long words of its own ("W. Europe Standard Time").
        QCOMPARE(hourSpanText(*given.worstHour), text);
#endif
    }
};

QTEST_GUILESS_MAIN(HistorySummaryTest)
#include "history_summary_test.moc"
