// Geometry of the chart, the score ring and the pulse as pure functions: where points
// land, how the axis is scaled and labelled, which angles the ring sweeps.
#include "ui/widgets/chart_painter.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/pulse_dot.h"
#include "ui/widgets/score_ring.h"

#include <QPainterPath>
#include <QSet>
#include <QTest>

#include <cmath>
#include <limits>
#include <optional>

using Samples = QList<std::optional<double>>;
// Lets Samples be used as a test data column. The macro has to stand outside any namespace, hence
// its place before the anonymous one.
Q_DECLARE_METATYPE(Samples)

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The name and colour are fixed because the tests here check only what follows from the values.
Series series(Samples values)
{
    return Series{QStringLiteral("s"), std::move(values), C::accent};
}

// The points of every subpath, in order.
QList<QList<QPointF>> subpaths(const QPainterPath &path)
{
    QList<QList<QPointF>> out;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        // Each moveTo opens a new list; the isEmpty check keeps last() from being called on an
        // empty one.
        if (e.isMoveTo() || out.isEmpty())
            out.append(QList<QPointF>());
        out.last().append(QPointF(e.x, e.y));
    }
    return out;
}

} // namespace

class ChartGeometryTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void scaleAndLabels_data()
    {
        QTest::addColumn<Samples>("samples");
        QTest::addColumn<double>("minTop");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("axisMax");
        QTest::addColumn<QStringList>("labels");
        // Steps of 1, 2 or 5 times a power of ten, so no label reads in thirds (33 / 67).
        QTest::newRow("latency below minTop 50")
            << Samples{12.0, 30.0, std::nullopt, 44.0} << 50.0 << "ms" << 60.0
            << QStringList{"0", "20", "40", "60 ms"};
        QTest::newRow("small throughput, minTop 1")
            << Samples{0.2, 0.05} << 1.0 << "Mbps" << 1.5 << QStringList{"0", "0.5", "1.0", "1.5 Mbps"};
        QTest::newRow("speeds below 10, minTop 10")
            << Samples{3.0, 8.5} << 10.0 << "Mbps" << 15.0 << QStringList{"0", "5.0", "10", "15 Mbps"};
        QTest::newRow("two steps suffice") << Samples{8.5} << 1.0 << "Mbps" << 10.0
                                           << QStringList{"0", "5.0", "10 Mbps"};
        QTest::newRow("950 ms peak, whole figures from 1000 on")
            << Samples{20.0, 950.0} << 50.0 << "ms" << 1500.0 << QStringList{"0", "500", "1000", "1500 ms"};
        QTest::newRow("9100 Mbps without a k before the unit")
            << Samples{9100.0} << 10.0 << "Mbps" << 15000.0 << QStringList{"0", "5000", "10000", "15000 Mbps"};
        QTest::newRow("exactly three steps") << Samples{2.6} << 0.0 << "ms" << 3.0
                                             << QStringList{"0", "1.0", "2.0", "3.0 ms"};
        QTest::newRow("non-finite samples ignored for the scale")
            << Samples{kNaN, 40.0, std::numeric_limits<double>::infinity()} << 50.0 << "ms" << 60.0
            << QStringList{"0", "20", "40", "60 ms"};
        QTest::newRow("negative samples keep minTop")
            << Samples{-5.0} << 1.0 << "Mbps" << 1.5 << QStringList{"0", "0.5", "1.0", "1.5 Mbps"};
    }
    void scaleAndLabels()
    {
        QFETCH(Samples, samples);
        QFETCH(double, minTop);
        QFETCH(QString, unit);
        QFETCH(double, axisMax);
        QFETCH(QStringList, labels);
        const ChartScale scale = chartScale({series(samples)}, minTop);
        QCOMPARE(scale.axisMax, axisMax);
        QCOMPARE(scale.step * scale.intervals, scale.axisMax);
        QStringList shown;
        for (int j = 0; j <= scale.intervals; ++j)
            shown.append(chartAxisLabel(j * scale.step, j == scale.intervals ? unit : QString()));
        QCOMPARE(shown, labels);
    }

    // Two value labels at the same place: the second moves above the first, or below it
    // at the top edge, and never overlaps it.
    void valueLabelsKeepClear_data()
    {
        QTest::addColumn<QRectF>("first");
        QTest::addColumn<QRectF>("second");
        QTest::addColumn<double>("expectedTop");
        QTest::newRow("room above") << QRectF(100, 50, 60, 14) << QRectF(104, 55, 60, 14) << 36.0;
        QTest::newRow("top edge: goes below") << QRectF(100, 2, 60, 14) << QRectF(104, 4, 60, 14) << 16.0;
        QTest::newRow("apart already") << QRectF(100, 50, 60, 14) << QRectF(200, 50, 60, 14) << 50.0;
    }
    void valueLabelsKeepClear()
    {
        QFETCH(QRectF, first);
        QFETCH(QRectF, second);
        QFETCH(double, expectedTop);
        const QRectF placed = clearOf(second, {first}, 86);
        QCOMPARE(placed.top(), expectedTop);
        QVERIFY(!placed.intersects(first));
    }

    void emptyDetection()
    {
        QVERIFY(!hasPresentSample({}));
        QVERIFY(!hasPresentSample({series({}), series({std::nullopt, std::nullopt})}));
        QVERIFY(!hasPresentSample({series({kNaN})}));
        // Zero is a real measurement, so one 0.0 makes the chart non-empty even beside a series of
        // absent samples. NaN, above, counts as absent.
        QVERIFY(hasPresentSample({series({std::nullopt}), series({0.0})}));
    }

    void rightAlignment()
    {
        const double w = 444; // plot 400 wide after the 44-pixel label column
        const ChartScale scale = chartScale({series(Samples(120, 1.0)), series(Samples(30, 1.0))}, 1);
        // The longest series sets the number of slots shared by all of them.
        QCOMPARE(scale.n, 120);
        // The newest sample of each series is at the right edge.
        QCOMPARE(chartSampleX(119, 120, 120, w), w);
        QCOMPARE(chartSampleX(29, 30, 120, w), w);
        QCOMPARE(chartSampleX(0, 120, 120, w), 44.0);
        // 30 samples next to 120 take only the right quarter.
        const double start = chartSampleX(0, 30, 120, w);
        // The shorter series starts 120 - 30 = 90 slots in, and 120 samples span 119 gaps: 44 +
        // 400 * 90 / 119 is about 346.5.
        QCOMPARE(start, 44 + 400.0 * 90 / 119);
        // A looser check that does not repeat the formula: three quarters of the plot ends at 344,
        // and 4 pixels of slack make the bound 340.
        QVERIFY(start > 44 + 400 * 0.75 - 4);
    }

    void singleSampleSitsAtRightEdge()
    {
        const ChartScale scale = chartScale({series({5.0})}, 1);
        // One sample still gets two slots. Positions divide by n - 1, which would be zero for n =
        // 1.
        QCOMPARE(scale.n, 2);
        const SeriesShape shape = seriesShape({5.0}, scale.n, scale.axisMax, QSizeF(300, 100));
        const auto line = subpaths(shape.line);
        QCOMPARE(line.size(), 1);
        QCOMPARE(line[0].size(), 1); // a lone point: nothing visible to stroke
        QCOMPARE(line[0][0].x(), 300.0);
        QCOMPARE(shape.tickXs.size(), 0);
        // ...so it is drawn as a point of its own, with its value.
        QCOMPARE(shape.lonePoints.size(), 1);
        QCOMPARE(shape.lonePoints[0].at, line[0][0]);
        QCOMPARE(shape.lonePoints[0].value, 5.0);
    }

    void gapsAndTicks()
    {
        // present, present, absent, present, absent, present: two segments of the line,
        // one lone point, and a tick for each absent sample.
        const Samples values{10.0, 20.0, std::nullopt, 40.0, std::nullopt, 50.0};
        // With an axis of 100 over a baseline at 100, y is simply 100 minus the value, so the
        // expected points below can be read off the samples. Neighbouring samples are 500 / 5 =
        // 100 pixels apart, at x = 44, 144, 244 and so on up to 544.
        const QSizeF size(544, 106); // plot 500 wide; baseline c = 100
        const SeriesShape shape = seriesShape(values, 6, 100, size);
        const auto xs = [&](int i) { return chartSampleX(i, 6, 6, size.width()); };
        QCOMPARE(shape.tickXs, (QList<double>{xs(2), xs(4)}));

        // Only the first segment has a visible line; lone points stroke nothing.
        QList<QList<QPointF>> strokes;
        // Lone samples also appear in the line path, as subpaths of a single point, so they are
        // filtered out before comparing.
        for (const auto &sub : subpaths(shape.line)) {
            if (sub.size() > 1)
                strokes.append(sub);
        }
        QCOMPARE(strokes, (QList<QList<QPointF>>{{{xs(0), 90}, {xs(1), 80}}}));
        // The samples between two gaps, and after the last one, stand alone as points.
        QCOMPARE(shape.lonePoints.size(), 2);
        QCOMPARE(shape.lonePoints[0].at, QPointF(xs(3), 60));
        QCOMPARE(shape.lonePoints[1].at, QPointF(xs(5), 50));

        // Each fill segment starts and ends on the baseline below its own samples.
        const auto fill = subpaths(shape.fill);
        QCOMPARE(fill.size(), 3);
        QCOMPARE(fill[0], (QList<QPointF>{{xs(0), 100}, {xs(0), 90}, {xs(1), 80}, {xs(1), 100}}));
        // A lone sample gives a fill that goes up and straight back down, enclosing no area.
        QCOMPARE(fill[1], (QList<QPointF>{{xs(3), 100}, {xs(3), 60}, {xs(3), 100}}));
        QCOMPARE(fill[2], (QList<QPointF>{{xs(5), 100}, {xs(5), 50}, {xs(5), 100}}));
    }

    void outOfRangeSamplesStayInside()
    {
        const SeriesShape shape = seriesShape({-20.0, 500.0, kNaN}, 3, 100, QSizeF(144, 106));
        const auto line = subpaths(shape.line);
        QCOMPARE(line.size(), 1);
        QCOMPARE(line[0][0].y(), 100.0);  // negative: on the baseline
        QCOMPARE(line[0][1].y(), 0.0);    // above the axis: clamped to the top
        QCOMPARE(shape.tickXs.size(), 1); // NaN is drawn as an absent sample
    }

    void ringColours_data()
    {
        QTest::addColumn<int>("score");
        QTest::addColumn<QColor>("color");
        QTest::newRow("0 red") << 0 << C::red;
        // 54 and 55, then 79 and 80, sit on either side of the two colour thresholds, so moving a
        // threshold by one point fails a row.
        QTest::newRow("54 red") << 54 << C::red;
        QTest::newRow("55 amber") << 55 << C::amber;
        QTest::newRow("79 amber") << 79 << C::amber;
        QTest::newRow("80 green") << 80 << C::green;
        QTest::newRow("100 green") << 100 << C::green;
        // The column holds plain ints, so -1 stands for a missing score; the test turns negative
        // values into nullopt.
        QTest::newRow("absent muted") << -1 << C::muted;
    }
    void ringColours()
    {
        QFETCH(int, score);
        QFETCH(QColor, color);
        QCOMPARE(scoreColor(score < 0 ? std::nullopt : std::optional<int>(score)), color);
    }

    void ringAngles()
    {
        QCOMPARE(RingAngles::sweep(scoreFraction(100)), 270.0);
        // The full track is 270 degrees, so 40 of 100 sweeps 0.4 * 270 = 108.
        QCOMPARE(RingAngles::sweep(scoreFraction(40)), 108.0);
        QCOMPARE(RingAngles::sweep(scoreFraction(0)), 0.0);
        QCOMPARE(RingAngles::sweep(scoreFraction(std::nullopt)), 0.0);
        // Scores past 100 stop at the full track instead of running on into the gap at the bottom.
        QCOMPARE(RingAngles::sweep(scoreFraction(250)), 270.0);
        QCOMPARE(RingAngles::sweep(kNaN), 0.0);
        // The arc is inset by 8 pixels on each side: 132 - 2 * 8 = 116.
        QCOMPARE(ringArcRect(QSizeF(132, 132)), QRectF(8, 8, 116, 116));
        // Start lower left, pass over the top (y small) and end lower right.
        const QRectF r = ringArcRect(QSizeF(132, 132));
        const QPointF start = RingAngles::pointAt(r, RingAngles::start);
        // Half of the 270-degree track is 135, so this point must be the very top of the circle.
        const QPointF top = RingAngles::pointAt(r, RingAngles::start + 135);
        const QPointF end = RingAngles::pointAt(r, RingAngles::start + RingAngles::track);
        QVERIFY(start.x() < r.center().x() && start.y() > r.center().y());
        QCOMPARE(top, QPointF(r.center().x(), r.top()));
        QVERIFY(end.x() > r.center().x() && end.y() > r.center().y());
        // Equal heights show that the gap is centred at the bottom.
        QCOMPARE(start.y(), end.y());
    }

    void ringRepaintRule()
    {
        // A change in either the fraction or the colour must trigger a repaint; an equal painter
        // must not.
        const RingPainter a{0.5, C::green};
        QVERIFY(!a.shouldRepaint(RingPainter{0.5, C::green}));
        QVERIFY(a.shouldRepaint(RingPainter{0.4, C::green}));
        QVERIFY(a.shouldRepaint(RingPainter{0.5, C::red}));
    }

    void pulseFrames_data()
    {
        QTest::addColumn<qreal>("phase");
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<qreal>("alpha");
        QTest::newRow("start") << 0.0 << 3.0 << 0.5;
        // Both values move linearly with the phase: the radius grows from 3 to 8, so 5.5 at half,
        // while the alpha falls from 0.5 to 0.
        QTest::newRow("half") << 0.5 << 5.5 << 0.25;
        QTest::newRow("end") << 1.0 << 8.0 << 0.0;
        QTest::newRow("NaN is the start") << qreal(kNaN) << 3.0 << 0.5;
    }
    void pulseFrames()
    {
        QFETCH(qreal, phase);
        QFETCH(qreal, radius);
        QFETCH(qreal, alpha);
        QCOMPARE(PulsePainter::haloRadius(phase), radius);
        // QCOMPARE on floating-point values uses a relative tolerance, which vanishes at zero.
        // Adding 1 to both sides lets a tiny rounding error pass in the row that expects 0.
        QCOMPARE(PulsePainter::haloAlpha(phase) + 1, alpha + 1);
    }

    void pulsePhaseRepeats()
    {
        QCOMPARE(PulseDotState::phaseAt(0), 0.0);
        QCOMPARE(PulseDotState::phaseAt(700), 0.5);
        QVERIFY(PulseDotState::phaseAt(1399) > 0.99);
        QCOMPARE(PulseDotState::phaseAt(1400), 0.0); // no reverse: starts again at 0
        // One pulse lasts 1400 ms, so 2100 is 700 ms into the second one.
        QCOMPARE(PulseDotState::phaseAt(2100), 0.5);
        // The phase is 1399 / 1400, about 0.9993, which gives a radius near 7.996 and an alpha
        // near 0.0004: the halo is almost invisible when it jumps back to its start.
        const qreal nearEnd = PulseDotState::phaseAt(1399);
        QVERIFY(PulsePainter::haloRadius(nearEnd) > 7.99);
        QVERIFY(PulsePainter::haloAlpha(nearEnd) < 0.001);
    }

    void stateColours()
    {
        const QList<NetState> states{NetState::stopped, NetState::idle, NetState::normal,
                                     NetState::busy, NetState::unstable, NetState::offline};
        QSet<QRgb> seen;
        for (NetState s : states)
            seen.insert(C::state(s).rgba());
        QCOMPARE(seen.size(), 6);
        QCOMPARE(C::state(NetState::unstable).rgba(), 0xFFFB923Cu);
        QCOMPARE(C::state(NetState::unstable).redF(), 251.0f / 255.0f);
        QCOMPARE(C::state(NetState::stopped), C::muted);
        QCOMPARE(C::state(NetState::offline), C::red);
    }
};

// The .moc include that follows is needed because a class with Q_OBJECT is defined in this source
// file and not in a header.
QTEST_MAIN(ChartGeometryTest)
#include "chart_geometry_test.moc"
