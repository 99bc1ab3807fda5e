// Grading the latency a full line adds: the letter from the worse direction, the round
// trips a minute, the advice, and nothing guessed when too few probes answered.
#include "core/stats/load_grade.h"

#include <QTest>

#include <optional>

using Samples = QList<std::optional<double>>;
// QTest keeps table cells as variants, so these template and struct types must be declared before
// they can be used as columns.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(LoadedLatency)

namespace {

// A direction whose probes all answered at `ms`.
LoadedLatency steady(double ms, double idleMs, int answers = 10)
{
    // The parentheses make a list of that many equal samples; braces would make a list of two. The
    // median and the added latency follow at once: steady(200, 20) has median 200 and adds 180.
    // With fewer than five answers the same call gives a direction without figures.
    return loadedLatencyOf(Samples(answers, ms), idleMs, std::nullopt);
}

} // namespace

class TestLoadGrade : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void grade_data()
    {
        QTest::addColumn<std::optional<double>>("addedMs");
        QTest::addColumn<std::optional<QString>>("grade");
        const auto g = [](const char *grade) { return std::optional<QString>(QString::fromLatin1(grade)); };
        QTest::newRow("none") << std::optional<double>() << std::optional<QString>();
        QTest::newRow("below idle") << std::optional<double>(-3.0) << g("A+");
        QTest::newRow("0") << std::optional<double>(0.0) << g("A+");
        // On a threshold and an exact half above it: the better grade.
        QTest::newRow("5 on threshold") << std::optional<double>(5.0) << g("A+");
        // An exact half is rounded down here: 5.5 counts as 5 and stays A+, while 5.51 counts as 6
        // and is A. The rows at 30.5, 200.5 and 400.5 hold other limits to the same rule.
        QTest::newRow("5.5 exact half") << std::optional<double>(5.5) << g("A+");
        QTest::newRow("5.51 past half") << std::optional<double>(5.51) << g("A");
        QTest::newRow("30") << std::optional<double>(30.0) << g("A");
        QTest::newRow("30.5") << std::optional<double>(30.5) << g("A");
        QTest::newRow("31") << std::optional<double>(31.0) << g("B");
        QTest::newRow("60") << std::optional<double>(60.0) << g("B");
        QTest::newRow("60.6") << std::optional<double>(60.6) << g("C");
        QTest::newRow("180") << std::optional<double>(180.0) << g("C");
        QTest::newRow("200.5") << std::optional<double>(200.5) << g("C");
        QTest::newRow("201") << std::optional<double>(201.0) << g("D");
        QTest::newRow("400") << std::optional<double>(400.0) << g("D");
        QTest::newRow("400.5") << std::optional<double>(400.5) << g("D");
        QTest::newRow("400.7") << std::optional<double>(400.7) << g("F");
        QTest::newRow("3000") << std::optional<double>(3000.0) << g("F");
    }
    void grade()
    {
        QFETCH(std::optional<double>, addedMs);
        QFETCH(std::optional<QString>, grade);
        QCOMPARE(latencyGrade(addedMs), grade);
    }

    void rpm_data()
    {
        QTest::addColumn<std::optional<double>>("medianMs");
        QTest::addColumn<std::optional<int>>("rpm");
        QTest::addColumn<QString>("band");
        QTest::newRow("none") << std::optional<double>() << std::optional<int>() << QString();
        // A median of zero would divide by zero, so it gives no rate, like an absent one.
        QTest::newRow("zero") << std::optional<double>(0.0) << std::optional<int>() << QString();
        // The rate is 60000 divided by the median in milliseconds: 60000 / 420 = 142.86, rounded
        // to 143.
        QTest::newRow("bloated 420 ms") << std::optional<double>(420.0) << std::optional<int>(143) << "poor";
        QTest::newRow("200 ms is 300") << std::optional<double>(200.0) << std::optional<int>(300) << "fair";
        QTest::newRow("just below 300") << std::optional<double>(200.5) << std::optional<int>(299) << "poor";
        QTest::newRow("60 ms is 1000") << std::optional<double>(60.0) << std::optional<int>(1000) << "good";
        // The median is chosen so that the division gives 1000.5 back; this rounding goes up,
        // unlike the one behind the grades.
        QTest::newRow("half goes up") << std::optional<double>(60000.0 / 1000.5) << std::optional<int>(1001) << "good";
        QTest::newRow("10 ms is 6000") << std::optional<double>(10.0) << std::optional<int>(6000) << "excellent";
        QTest::newRow("3 ms") << std::optional<double>(3.0) << std::optional<int>(20000) << "excellent";
    }
    void rpm()
    {
        QFETCH(std::optional<double>, medianMs);
        QFETCH(std::optional<int>, rpm);
        QFETCH(QString, band);
        QCOMPARE(responsivenessRpm(medianMs), rpm);
        // An empty optional must not be dereferenced, so rows without a rate do not check the
        // band.
        if (rpm)
            QCOMPARE(rpmBand(*rpm), band);
    }

    // Median, nearest-rank 90th percentile and the added latency; nothing below five answers.
    void loadedFigures_data()
    {
        QTest::addColumn<Samples>("samples");
        QTest::addColumn<std::optional<double>>("median");
        QTest::addColumn<std::optional<double>>("p90");
        QTest::addColumn<std::optional<double>>("added");
        const std::nullopt_t lost = std::nullopt;
        // Given out of order to show that the samples are sorted: the middle two of 100 to 190 are
        // 140 and 150, median 145; the 90th percentile is rank 9 of 10, 180; less the idle 10 ms,
        // 135 is added.
        QTest::newRow("ten") << Samples{110, 100, 130, 120, 150, 140, 170, 160, 190, 180}
                             << std::optional<double>(145) << std::optional<double>(180) << std::optional<double>(135);
        // Lost probes drop out before ranking. The five left have 300 in the middle, and rank 0.9
        // * 5 = 4.5 goes up to 5, which is 500.
        QTest::newRow("five answered of seven")
            << Samples{300, lost, 100, 200, lost, 500, 400} << std::optional<double>(300)
            << std::optional<double>(500) << std::optional<double>(290);
        // Five were sent but four answered, so the limit counts answers and not probes.
        QTest::newRow("four answered") << Samples{100, 200, lost, 300, 400} << std::optional<double>()
                                       << std::optional<double>() << std::optional<double>();
        QTest::newRow("none") << Samples{} << std::optional<double>() << std::optional<double>()
                              << std::optional<double>();
    }
    void loadedFigures()
    {
        QFETCH(Samples, samples);
        QFETCH(std::optional<double>, median);
        QFETCH(std::optional<double>, p90);
        QFETCH(std::optional<double>, added);
        const LoadedLatency loaded = loadedLatencyOf(samples, 10.0, 42.0);
        QCOMPARE(loaded.sent, int(samples.size()));
        QCOMPARE(loaded.medianMs, median);
        QCOMPARE(loaded.p90Ms, p90);
        QCOMPARE(loaded.addedMs, added);
        // The stream's round trip is passed through as given, also in the rows with too few
        // answers.
        QCOMPARE(loaded.streamRttMs, std::optional<double>(42.0));
    }

    // The worse direction decides; a direction with too few answers cannot; none, no grade.
    void gradeFromWorseDirection_data()
    {
        QTest::addColumn<LoadedLatency>("down");
        QTest::addColumn<LoadedLatency>("up");
        QTest::addColumn<std::optional<QString>>("grade");
        QTest::addColumn<std::optional<int>>("rpm");
        QTest::addColumn<QString>("words");
        // Download adds 200 - 20 = 180 ms and upload 20 ms, so download sets the grade, C up to
        // 200. The rate uses that direction's loaded median, not the added part: 60000 / 200 =
        // 300.
        QTest::newRow("download worse")
            << steady(200, 20) << steady(40, 20) << std::optional<QString>(QStringLiteral("C"))
            << std::optional<int>(300) << "Latency under load: +180 ms on download (grade C). Video calls may stutter";
        QTest::newRow("upload worse") << steady(25, 20) << steady(520, 20) << std::optional<QString>(QStringLiteral("F"))
                                      << std::optional<int>(115) << "Latency under load: +500 ms on upload (grade F).";
        // The 900 ms upload has four answers and so no figures; download decides with 22 - 20 = 2
        // ms, and 60000 / 22 rounds to 2727.
        QTest::newRow("upload too few answers")
            << steady(22, 20) << steady(900, 20, 4) << std::optional<QString>(QStringLiteral("A+"))
            << std::optional<int>(2727) << "Latency under load: +2 ms on download (grade A+). Calls, games";
        QTest::newRow("both too few") << steady(300, 20, 4) << steady(300, 20, 3) << std::optional<QString>()
                                      << std::optional<int>()
                                      << "Latency under load: not measured (too few probes answered";
    }
    void gradeFromWorseDirection()
    {
        QFETCH(LoadedLatency, down);
        QFETCH(LoadedLatency, up);
        QFETCH(std::optional<QString>, grade);
        QFETCH(std::optional<int>, rpm);
        QFETCH(QString, words);
        SpeedLatency latency;
        latency.idleSent = 5;
        latency.idleAnswered = 5;
        latency.idleMedianMs = 20;
        latency.down = down;
        latency.up = up;
        // Fills grade and rpm from the two directions, so it has to run before they are compared
        // and the texts are asked for.
        gradeLatency(latency);
        QCOMPARE(latency.grade, grade);
        QCOMPARE(latency.rpm, rpm);
        const QString text = underLoadText(latency);
        QVERIFY2(text.startsWith(words), qPrintable(text));
        if (!grade)
            QVERIFY(responsivenessText(latency).isEmpty());
    }

    void idleUnanswered()
    {
        SpeedLatency latency;
        latency.idleSent = 5;
        // The ten probes under load answered, but without an idle median there is nothing to
        // subtract, so there is no added latency and no grade. The text must blame the idle probe,
        // not the loaded ones.
        latency.down = loadedLatencyOf(Samples(10, 100.0), std::nullopt, std::nullopt);
        gradeLatency(latency);
        QCOMPARE(latency.grade, std::optional<QString>());
        QCOMPARE(underLoadText(latency), QStringLiteral("Latency under load: not measured (the latency probe did "
                                                        "not answer before the test)."));
    }

    // Each grade speaks of calls, games or streaming; the poor ones name the fix.
    void advice_data()
    {
        QTest::addColumn<QString>("grade");
        QTest::addColumn<bool>("namesFix");
        for (const char *g : {"A+", "A", "B"})
            QTest::newRow(g) << QString::fromLatin1(g) << false;
        for (const char *g : {"C", "D", "F"})
            QTest::newRow(g) << QString::fromLatin1(g) << true;
    }
    void advice()
    {
        QFETCH(QString, grade);
        QFETCH(bool, namesFix);
        const QString advice = gradeAdvice(grade);
        QVERIFY(advice.contains(QLatin1String("calls"), Qt::CaseInsensitive));
        QVERIFY(advice.contains(QLatin1String("gam"), Qt::CaseInsensitive));
        QVERIFY(advice.contains(QLatin1String("stream"), Qt::CaseInsensitive));
        QCOMPARE(advice.contains(QLatin1String("smart queue management (SQM) or QoS")), namesFix);
        // Keeps the two functions in step: a grade is good exactly when its advice names no
        // remedy, so moving B or C across the line means changing both.
        QCOMPARE(gradeIsGood(grade), !namesFix);
        // E is not on the scale, which goes from D to F, so it gets no advice.
        QVERIFY(gradeAdvice(QStringLiteral("E")).isEmpty());
    }

    void summaryOfKeptTest()
    {
        SpeedLatencyRecord kept;
        kept.idleMs = 0.42;
        // The larger added figure picks the direction, 411.6 against 12, and is shown rounded as
        // +412; the idle time keeps one decimal, 0.42 as 0.4. Grade and rate appear as the record
        // holds them.
        kept.downAddedMs = 411.6;
        kept.upAddedMs = 12;
        kept.grade = QStringLiteral("F");
        kept.rpm = 146;
        QCOMPARE(underLoadSummary(kept),
                 QStringLiteral("+412 ms on download, grade F, 146 round trips a minute (idle 0.4 ms)"));
        QCOMPARE(underLoadSummary(SpeedLatencyRecord{}), QStringLiteral("not measured"));
    }
};

QTEST_GUILESS_MAIN(TestLoadGrade)
#include "load_grade_test.moc"
