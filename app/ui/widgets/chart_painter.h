#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

// One line of a chart: samples oldest first, each a value or absent.
struct Series
{
    QString label;
    QList<std::optional<double>> values;
    QColor color;

    friend bool operator==(const Series &, const Series &) = default;
};

// Fixed geometry of the plot, in logical pixels.
namespace ChartGeometry {
constexpr double labelColumn = 44; // L: labels on the left of the plot
constexpr double bottomStrip = 6;  // B: the baseline lies this far above the bottom
constexpr int maxGridIntervals = 3; // at most 4 grid lines
constexpr double tickHeight = 6;   // the red mark of an absent sample
constexpr double tickWidth = 2;
} // namespace ChartGeometry

// A sample that counts as present: a finite number. NaN and infinities are drawn as
// absent samples, so bad data shows as a gap with its red mark instead of breaking the
// scale.
bool isPresentSample(const std::optional<double> &sample);

// True when at least one series has a present sample (otherwise the chart shows its
// empty text).
bool hasPresentSample(const QList<Series> &series);

// The vertical scale: n samples across (the longest series, at least 2), and a grid
// whose step is 1, 2 or 5 times a power of ten, the smallest such step that covers
// max(largest present sample, minTop) × 1.15 in at most three intervals. The axis
// maximum is a whole number of steps (2 or 3), so every grid label is a round figure
// (0 / 50 / 100, never 33 / 67).
struct ChartScale
{
    int n = 2;
    double top = 0;
    double step = 0.5;
    int intervals = 2;
    double axisMax = 1;
};
ChartScale chartScale(const QList<Series> &series, double minTop);

// The text of the grid label for value v: one decimal between 0 and 10, whole otherwise;
// the unit, when given, follows after a space ("2000 ms", never "2.0k ms").
QString chartAxisLabel(double v, const QString &unit = QString());

// x of sample i of a series of len samples on an area w wide, series right-aligned so
// that the newest sample of every series is at x = w.
double chartSampleX(int i, int len, int n, double w);

// What one series draws: the line, the fill (each segment closed on the baseline), the
// x of each absent-sample tick, and each present sample with no present neighbour (a
// line cannot show it, so it is drawn as a point with its value), in sample order.
struct SeriesShape
{
    QPainterPath line;
    QPainterPath fill;
    QList<double> tickXs;
    struct Lone
    {
        QPointF at;
        double value = 0;
    };
    QList<Lone> lonePoints;
};
SeriesShape seriesShape(const QList<std::optional<double>> &values, int n, double axisMax,
                        QSizeF size);

// `box` moved up (or, when that leaves 0 … maxTop, down) until it overlaps none of
// `taken`; unchanged when neither way is free.
QRectF clearOf(QRectF box, const QList<QRectF> &taken, double maxTop);

// Paints the axis, grid, labels and every series of a chart onto an area of a given
// size, in logical coordinates. Stateless: every redraw makes a new painter.
class ChartPainter
{
public:
    ChartPainter(QList<Series> series, QString unit, double minTop);

    void paint(QPainter &painter, QSizeF size) const;
    static bool shouldRepaint() { return true; }
    static double nice(double x);

private:
    QList<Series> m_series;
    QString m_unit;
    double m_minTop;
};
