/*
 * Checks the measurement arithmetic: window statistics from a list of probe samples, the median,
 * the stability score and the rounding helper. A sample without a value is a probe without an
 * answer; it counts as sent but has no part in the times. Results that cannot be computed are
 * empty optionals and not zeros, and the tables compare them as such. The score cases fill a
 * WindowStats by hand, so they do not depend on computeStats.
 */
#include "core/stats/stats.h"

#include <QTest>

using Samples = QList<std::optional<double>>;
using OptReal = std::optional<double>;
using OptInt = std::optional<int>;
// Qt Test keeps table cells as variants, so the column types have to be known to the meta-type
// system.
Q_DECLARE_METATYPE(Samples)
Q_DECLARE_METATYPE(OptReal)
Q_DECLARE_METATYPE(OptInt)

class TestWindowStats : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void computeStatsCases_data()
    {
        QTest::addColumn<Samples>("samples");
        QTest::addColumn<int>("sent");
        QTest::addColumn<int>("answered");
        QTest::addColumn<OptReal>("medianMs");
        QTest::addColumn<OptReal>("minMs");
        QTest::addColumn<OptReal>("maxMs");
        QTest::addColumn<OptReal>("jitterMs");
        QTest::addColumn<OptReal>("lossPct");
        const OptReal none;
        QTest::newRow("empty") << Samples{} << 0 << 0 << none << none << none << none << none;
        // Median (20 + 30) / 2 = 25, jitter 30 - 20 = 10 across the gap, loss 2 of 4 = 50%.
        QTest::newRow("gaps are skipped, not differences")
            << Samples{std::nullopt, 20.0, std::nullopt, 30.0} << 4 << 2 << OptReal(25) << OptReal(20)
            << OptReal(30) << OptReal(10) << OptReal(50);
        QTest::newRow("one answer") << Samples{7.5} << 1 << 1 << OptReal(7.5) << OptReal(7.5) << OptReal(7.5)
                                    << none << OptReal(0);
        QTest::newRow("none answered") << Samples{std::nullopt, std::nullopt} << 2 << 0 << none << none << none
                                       << none << OptReal(100);
        // The steps 20 and 10 average 15; on sorted samples both steps would be 10.
        QTest::newRow("jitter in list order") << Samples{10.0, 30.0, 20.0} << 3 << 3 << OptReal(20) << OptReal(10)
                                              << OptReal(30) << OptReal(15) << OptReal(0);
    }
    void computeStatsCases()
    {
        QFETCH(Samples, samples);
        const WindowStats s = computeStats(samples);
        QTEST(s.sent, "sent");
        QTEST(s.answered, "answered");
        QTEST(s.medianMs, "medianMs");
        QTEST(s.minMs, "minMs");
        QTEST(s.maxMs, "maxMs");
        QTEST(s.jitterMs, "jitterMs");
        QTEST(s.lossPct(), "lossPct");
    }

    void medianLeavesItsInputAlone()
    {
        const QList<double> odd{5, 1, 3};
        QCOMPARE(median(odd), OptReal(3));
        // A median needs ordered values, so this shows that the caller's list is not the one being
        // reordered.
        QCOMPARE(odd, (QList<double>{5, 1, 3}));
        QCOMPARE(median({4, 1, 3, 2}), OptReal(2.5));
        QCOMPARE(median({}), std::nullopt);
    }

    void score_data()
    {
        QTest::addColumn<int>("sent");
        QTest::addColumn<int>("answered");
        QTest::addColumn<OptReal>("jitterMs");
        QTest::addColumn<OptReal>("medianMs");
        QTest::addColumn<OptInt>("score");
        // Two probes give no score at all, while the rows with three do.
        QTest::newRow("too few samples") << 2 << 2 << OptReal(1) << OptReal(10) << OptInt();
        // Total loss is a known result and scores 0, although jitter and median are absent.
        QTest::newRow("nothing answered") << 10 << 0 << OptReal() << OptReal() << OptInt(0);
        QTest::newRow("one loss and jitter") << 10 << 9 << OptReal(8) << OptReal(30) << OptInt(62);
        QTest::newRow("latency costs") << 10 << 10 << OptReal(2) << OptReal(90) << OptInt(93);
        QTest::newRow("jitter and latency capped") << 10 << 10 << OptReal(80) << OptReal(400) << OptInt(35);
        QTest::newRow("exact half rounds up") << 10 << 10 << OptReal(0.5) << OptReal(20) << OptInt(100);
        // With 1.5 points taken off, 98.5 becomes 99, where rounding half to even would give 98.
        QTest::newRow("half point away from zero") << 10 << 10 << OptReal(1.5) << OptReal(20) << OptInt(99);
        QTest::newRow("floor at zero") << 3 << 1 << OptReal(35) << OptReal(500) << OptInt(0);
        QTest::newRow("absent jitter counts 0") << 3 << 3 << OptReal() << OptReal(60) << OptInt(100);
    }
    void score()
    {
        QFETCH(int, sent);
        QFETCH(int, answered);
        QFETCH(OptReal, jitterMs);
        QFETCH(OptReal, medianMs);
        WindowStats s;
        s.sent = sent;
        s.answered = answered;
        s.jitterMs = jitterMs;
        s.medianMs = medianMs;
        QTEST(stabilityScore(s), "score");
    }

    void roundingIsHalfAwayFromZero()
    {
        QCOMPARE(roundHalfAway(2.5), 3LL);
        // Adding 0.5 and rounding down would give -2 here.
        QCOMPARE(roundHalfAway(-2.5), -3LL);
        QCOMPARE(roundHalfAway(12.49), 12LL);
    }
};

QTEST_GUILESS_MAIN(TestWindowStats)
#include "window_stats_test.moc"
