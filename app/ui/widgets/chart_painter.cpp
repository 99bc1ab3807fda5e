#include "ui/widgets/chart_painter.h"

#include "ui/widgets/fonts.h"
#include "ui/widgets/formatters.h"
#include "ui/widgets/nice.h"
#include "ui/widgets/palette.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

using namespace ChartGeometry;

namespace {
// A disc drawn as a 12-sided polygon: at the size of a line join it differs from a
// circle by under a twentieth of a pixel, and the raster engine fills a convex polygon
// several times faster than it strokes or fills a curve.
void drawSmallDisc(QPainter &painter, QPointF centre, qreal radius)
{
    constexpr int corners = 12;
    static const std::array<QPointF, corners> unit = [] {
        std::array<QPointF, corners> points;
        for (int k = 0; k < corners; ++k) {
            const double angle = 2 * M_PI * k / corners;
            points[k] = QPointF(std::cos(angle), std::sin(angle));
        }
        return points;
    }();
    std::array<QPointF, corners> polygon;
    for (int k = 0; k < corners; ++k)
        polygon[k] = centre + unit[k] * radius;
    painter.drawConvexPolygon(polygon.data(), corners);
}

// Strokes a polyline path with circular joins and flat ends. Qt's general stroker turns
// a jagged 120-point line into thousands of curve pieces (several milliseconds a
// chart); the same shape is the union of the flat-ended segments and a disc of the
// pen's width at every inner vertex, which the raster engine draws directly.
void strokeRoundJoined(QPainter &painter, const QPainterPath &path, const QColor &color, qreal width)
{
    QList<QLineF> segments;
    QList<QPointF> joins;
    segments.reserve(path.elementCount());
    joins.reserve(path.elementCount());
    for (int i = 1; i < path.elementCount(); ++i) {
        const QPainterPath::Element to = path.elementAt(i);
        if (!to.isLineTo())
            continue;
        const QPainterPath::Element from = path.elementAt(i - 1);
        segments.append(QLineF(from.x, from.y, to.x, to.y));
        if (from.isLineTo())
            joins.append(QPointF(from.x, from.y));
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap));
    painter.drawLines(segments);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    for (const QPointF &join : joins)
        drawSmallDisc(painter, join, width / 2);
}
} // namespace

QRectF clearOf(QRectF box, const QList<QRectF> &taken, double maxTop)
{
    // Each move goes past one taken box; as many moves as boxes are enough, in either
    // direction, before giving up and staying where the label was.
    const auto hits = [&taken](const QRectF &r) {
        return std::any_of(taken.cbegin(), taken.cend(), [&r](const QRectF &t) { return t.intersects(r); });
    };
    for (const int direction : {-1, 1}) {
        QRectF moved = box;
        for (qsizetype k = 0; k <= taken.size() && hits(moved); ++k) {
            for (const QRectF &t : taken) {
                if (t.intersects(moved))
                    moved.moveTop(direction < 0 ? t.top() - moved.height() : t.bottom());
            }
        }
        if (!hits(moved) && moved.top() >= 0 && moved.top() <= maxTop)
            return moved;
    }
    return box;
}

bool isPresentSample(const std::optional<double> &sample)
{
    return sample && std::isfinite(*sample);
}

bool hasPresentSample(const QList<Series> &series)
{
    for (const Series &s : series) {
        if (std::any_of(s.values.cbegin(), s.values.cend(), isPresentSample))
            return true;
    }
    return false;
}

ChartScale chartScale(const QList<Series> &series, double minTop)
{
    ChartScale scale;
    qsizetype longest = 0;
    double top = std::isfinite(minTop) ? minTop : 0.0;
    for (const Series &s : series) {
        longest = std::max(longest, s.values.size());
        for (const auto &v : s.values) {
            if (isPresentSample(v))
                top = std::max(top, *v);
        }
    }
    scale.n = int(std::clamp<qsizetype>(longest, 2, 1 << 24));
    scale.top = top;
    const double wanted = top * 1.15;
    if (!(wanted > 0) || !std::isfinite(wanted))
        return scale; // the default 2 × 0.5
    const double least = wanted / maxGridIntervals;
    const double power = std::pow(10.0, std::floor(std::log10(least)));
    double step = 10 * power;
    for (const double m : {1.0, 2.0, 5.0}) {
        // A relative slack, so that 3 × 0.1 / 3 is not taken for more than 0.1.
        if (m * power >= least * (1 - 1e-12)) {
            step = m * power;
            break;
        }
    }
    scale.step = step;
    scale.intervals = std::clamp(int(std::ceil(wanted / step * (1 - 1e-12))), 1, maxGridIntervals);
    scale.axisMax = step * scale.intervals;
    return scale;
}

QString chartAxisLabel(double v, const QString &unit)
{
    QString text;
    if (v > 0 && v < 10)
        text = fixedText(v, 1);
    else
        text = fixedText(v, 0);
    if (!unit.isEmpty())
        text += QLatin1Char(' ') + unit;
    return text;
}

double chartSampleX(int i, int len, int n, double w)
{
    return labelColumn + (w - labelColumn) * double(n - len + i) / double(n - 1);
}

SeriesShape seriesShape(const QList<std::optional<double>> &values, int n, double axisMax,
                        QSizeF size)
{
    SeriesShape shape;
    const double c = size.height() - bottomStrip;
    const int len = int(std::min<qsizetype>(values.size(), n));
    // A series longer than n cannot happen (n is the longest); guard anyway by keeping
    // the newest samples.
    const qsizetype first = values.size() - len;
    bool open = false;
    double lastX = 0;
    auto presentAt = [&](int i) { return i >= 0 && i < len && isPresentSample(values[first + i]); };
    for (int i = 0; i < len; ++i) {
        const auto &sample = values[first + i];
        const double x = chartSampleX(i, len, n, size.width());
        if (!isPresentSample(sample)) {
            shape.tickXs.append(x);
            if (open) {
                shape.fill.lineTo(lastX, c);
                open = false;
            }
            continue;
        }
        const double t = axisMax > 0 ? std::clamp(*sample / axisMax, 0.0, 1.0) : 0.0;
        const double y = c - c * t;
        if (!presentAt(i - 1) && !presentAt(i + 1))
            shape.lonePoints.append({QPointF(x, y), *sample});
        if (open) {
            shape.line.lineTo(x, y);
        } else {
            shape.line.moveTo(x, y);
            shape.fill.moveTo(x, c);
            open = true;
        }
        shape.fill.lineTo(x, y);
        lastX = x;
    }
    if (open)
        shape.fill.lineTo(lastX, c);
    return shape;
}

ChartPainter::ChartPainter(QList<Series> series, QString unit, double minTop)
    : m_series(std::move(series))
    , m_unit(std::move(unit))
    , m_minTop(minTop)
{
}

double ChartPainter::nice(double x)
{
    return ::nice(x);
}

void ChartPainter::paint(QPainter &painter, QSizeF size) const
{
    const double w = size.width();
    const double h = size.height();
    if (!(w > labelColumn) || !(h > bottomStrip))
        return;
    const double c = h - bottomStrip;
    const ChartScale scale = chartScale(m_series, m_minTop);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);

    // Grid lines sit on half pixels so that a 1-pixel line stays crisp at scale 1.
    const QFont labelFont = figureFont(10, QFont::Normal);
    const QFontMetricsF fm(labelFont);
    const double labelHeight = fm.height();
    painter.setFont(labelFont);
    for (int j = 0; j <= scale.intervals; ++j) {
        const double y = c - c * j / scale.intervals;
        const double lineY = std::clamp(std::floor(y) + 0.5, 0.5, h - 0.5);
        painter.setPen(QPen(C::border, 1));
        painter.drawLine(QPointF(labelColumn, lineY), QPointF(w, lineY));

        const double v = j * scale.step;
        const QString text = chartAxisLabel(v, j == scale.intervals ? m_unit : QString());
        const double top = std::clamp(y - labelHeight / 2, 0.0, std::max(0.0, h - labelHeight));
        painter.setPen(C::muted);
        painter.drawText(QRectF(0, top, w, labelHeight), Qt::AlignLeft | Qt::AlignVCenter, text);
    }

    // The value labels drawn so far: two series of one sample each (one speed test:
    // download and upload) often stand close, and a later label moves clear of them.
    QList<QRectF> valueLabels;
    for (const Series &s : m_series) {
        const SeriesShape shape = seriesShape(s.values, scale.n, scale.axisMax, size);

        painter.setPen(Qt::NoPen);
        painter.setBrush(C::red);
        for (const double x : shape.tickXs)
            painter.drawRect(QRectF(x - tickWidth / 2, c - tickHeight, tickWidth, tickHeight));

        QLinearGradient gradient(QPointF(0, 0), QPointF(0, c));
        gradient.setColorAt(0, C::withAlpha(s.color, 0.22));
        gradient.setColorAt(1, C::withAlpha(s.color, 0.0));
        painter.setBrush(gradient);
        // The fill's upper edge lies under the line and its sides are vertical, so it
        // needs no smoothing; without it the fill costs a tenth.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.drawPath(shape.fill);
        painter.setRenderHint(QPainter::Antialiasing, true);

        strokeRoundJoined(painter, shape.line, s.color, 2);

        // A series of one sample (one speed test so far) also names its value: there is
        // no line or neighbour to read it against.
        const bool single = shape.lonePoints.size() == 1 && shape.line.elementCount() == 1;
        for (const SeriesShape::Lone &lone : shape.lonePoints) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(s.color);
            // Whole even at the right edge, where the newest sample stands.
            painter.drawEllipse(QPointF(std::min(lone.at.x(), w - 4.0), lone.at.y()), 3.5, 3.5);
            if (!single)
                continue;
            // Left of the point (the newest sample stands at the right edge), above it
            // unless that leaves the plot.
            const QString text = chartAxisLabel(lone.value, m_unit);
            const double textWidth = fm.horizontalAdvance(text);
            const double above = lone.at.y() - 6 - labelHeight;
            const double below = lone.at.y() + 6;
            const double left = std::max(labelColumn, lone.at.x() - 6 - textWidth);
            QRectF box(left, above >= 0 ? above : below, textWidth + 1, labelHeight);
            box = clearOf(box, valueLabels, std::max(0.0, h - labelHeight));
            valueLabels.append(box);
            painter.setPen(s.color);
            painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, text);
        }
    }
    painter.restore();
}
