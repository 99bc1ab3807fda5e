#include "ui/history/history_charts.h"

#include "ui/widgets/chart_painter.h"
#include <QCoreApplication>
#include "ui/widgets/fonts.h"
#include "ui/widgets/layer_cache.h"
#include "ui/widgets/nice.h"
#include "ui/widgets/palette.h"

#include <QPainterPath>

#include <algorithm>
#include <optional>

namespace {

// Maps a time to an x in the area; times outside the range land on its nearer edge. On an area 240
// wide from x = 0 and a range of 24 hours, 6 hours in gives 60. The span is at least 1 ms, so an
// empty or reversed range neither divides by zero nor gives clamp() crossed limits.
qreal xOf(const QRectF &area, const QDateTime &from, const QDateTime &to, const QDateTime &at)
{
    const qint64 span = std::max<qint64>(1, from.msecsTo(to));
    return area.left() + area.width() * qreal(std::clamp<qint64>(from.msecsTo(at), 0, span)) / qreal(span);
}

void paintFrame(QPainter &painter, const QRectF &area)
{
    painter.setPen(QPen(C::border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace

void paintStateTimeline(QPainter &painter, const QRectF &area, const QList<StateBand> &bands,
                        const QDateTime &from, const QDateTime &to)
{
    painter.save();
    painter.fillRect(area, C::tileFill);
    // Bands go inside the frame. A band is at least two pixels wide, so a short outage
    // still shows; one that ends at the range's end (the last minutes of a day) is moved
    // left to fit rather than drawn under the frame.
    const QRectF inner = area.adjusted(1, 1, -1, -1);
    constexpr qreal narrowest = 2.0;
    // Where bands share a pixel (minutes on a day's strip), the worst state is the one
    // seen: trouble is drawn last.
    const auto severity = [](NetState state) {
        switch (state) {
        case NetState::offline:
            return 3;
        case NetState::unstable:
            return 2;
        case NetState::busy:
            return 1;
        default:
            return 0;
        }
    };
    // Sorted in a copy, as the caller's list is const; the stable sort keeps bands of equal
    // severity in the order given.
    QList<StateBand> ordered = bands;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&](const StateBand &a, const StateBand &b) { return severity(a.state) < severity(b.state); });
    for (const StateBand &band : std::as_const(ordered)) {
        // With the inner area ending at 240, a band from 239.5 to 240 is drawn from 238 to 240;
        // one from 100 to 100.3 is drawn from 100 to 102.
        const qreal left = std::min(xOf(inner, from, to, band.start), inner.right() - narrowest);
        const qreal right = std::max(left + narrowest, xOf(inner, from, to, band.end));
        painter.fillRect(QRectF(left, inner.top(), right - left, inner.height()), C::state(band.state));
    }
    paintFrame(painter, area);
    painter.restore();
}

void paintLatencyChart(QPainter &painter, const QRectF &area, const QList<LatencyBucket> &buckets)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(area, C::tileFill);
    const qreal markBand = 10;
    const QRectF plot = area.adjusted(44, 8, -8, -markBand - 6);
    double highest = 0;
    for (const LatencyBucket &b : buckets)
        highest = std::max({highest, b.medianMs.value_or(0), b.p95Ms.value_or(0)});
    // At least 1 ms, so checks that all answered in under a millisecond do not label the
    // axis "0 ms".
    const double top = highest > 0 ? nice(std::max(highest, 1.0)) : 100.0;

    painter.setFont(uiFont(11));
    painter.setPen(C::muted);
    painter.drawText(QRectF(area.left(), plot.top() - 6, 40, 14), Qt::AlignRight | Qt::AlignVCenter,
                     chartAxisLabel(top, QStringLiteral("ms")));
    painter.drawText(QRectF(area.left(), plot.bottom() - 7, 40, 14), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("0"));
    painter.setPen(QPen(C::border, 1));
    painter.drawLine(QPointF(plot.left(), plot.top()), QPointF(plot.right(), plot.top()));
    painter.drawLine(QPointF(plot.left(), plot.bottom()), QPointF(plot.right(), plot.bottom()));

    const qsizetype n = buckets.size();
    const auto xAt = [&](qsizetype i) { return plot.left() + plot.width() * (qreal(i) + 0.5) / qreal(std::max<qsizetype>(1, n)); };
    const auto yAt = [&](double ms) { return plot.bottom() - plot.height() * std::min(1.0, ms / top); };
    // Each bucket a ring (a circle of radius 1.5 drawn 2 wide), joined to the one before
    // by a segment 2 wide. The rings are filled as what that pen would cover, between
    // radius 0.5 and 2.5: stroking a month of curves took milliseconds, filling them
    // takes a fraction of that, and a PDF gets the same shapes.
    const auto line = [&](auto value, const QColor &color) {
        QPainterPath segments;
        QPainterPath rings;
        std::optional<QPointF> previous;
        for (qsizetype i = 0; i < n; ++i) {
            const std::optional<double> v = value(buckets.at(i));
            if (!v) {
                previous.reset();
                continue;
            }
            const QPointF p(xAt(i), yAt(*v));
            if (previous) {
                segments.moveTo(*previous);
                segments.lineTo(p);
            }
            previous = p;
            rings.addEllipse(p, 2.5, 2.5);
            rings.addEllipse(p, 0.5, 0.5);
        }
        painter.setPen(QPen(color, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(segments);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawPath(rings);
    };
    line([](const LatencyBucket &b) { return b.p95Ms; }, C::violet);
    line([](const LatencyBucket &b) { return b.medianMs; }, C::accent);

    const qreal slot = plot.width() / qreal(std::max<qsizetype>(1, n));
    for (qsizetype i = 0; i < n; ++i) {
        const std::optional<double> loss = buckets.at(i).lossPct();
        if (!loss || *loss <= 0)
            continue;
        const qreal h = std::max(2.0, markBand * std::min(1.0, *loss / 20.0));
        painter.fillRect(QRectF(xAt(i) - std::max(1.5, slot * 0.3), area.bottom() - 4 - h,
                                std::max(3.0, slot * 0.6), h),
                         C::red);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    paintFrame(painter, area);
    painter.restore();
}

void paintSpeedChart(QPainter &painter, const QRectF &area, const QList<SpeedRecord> &speeds,
                     const QDateTime &from, const QDateTime &to)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(area, C::tileFill);
    const QRectF plot = area.adjusted(52, 10, -10, -10);
    double best = 0;
    for (const SpeedRecord &s : speeds)
        best = std::max(best, s.downMbps.value_or(0));
    const double top = best > 0 ? nice(std::max(best * 1.1, 1.0)) : 100.0;
    const auto yAt = [&](double mbps) { return plot.bottom() - plot.height() * std::min(1.0, mbps / top); };

    painter.setFont(uiFont(11));
    painter.setPen(C::muted);
    painter.drawText(QRectF(area.left(), plot.top() - 7, 48, 14), Qt::AlignRight | Qt::AlignVCenter,
                     chartAxisLabel(top, QStringLiteral("Mbps")));
    if (best > 0) {
        QPen dashed(C::green, 1, Qt::DashLine);
        painter.setPen(dashed);
        painter.drawLine(QPointF(plot.left(), yAt(best)), QPointF(plot.right(), yAt(best)));
        painter.setPen(C::green);
        painter.drawText(QRectF(area.left(), yAt(best) - 7, 48, 14), Qt::AlignRight | Qt::AlignVCenter,
                         QCoreApplication::translate("History", "best"));
    }
    for (const SpeedRecord &s : speeds) {
        if (!s.downMbps)
            continue;
        const QPointF p(xOf(plot, from, to, s.at), yAt(*s.downMbps));
        painter.setPen(Qt::NoPen);
        painter.setBrush(C::accent);
        painter.drawEllipse(p, 4, 4);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    paintFrame(painter, area);
    painter.restore();
}

HistoryChart::HistoryChart(int height, QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(height);
    // At this width the speed chart still has 200 - 52 - 10 = 138 pixels for its plot.
    setMinimumWidth(200);
    setFocusPolicy(Qt::NoFocus);
}

void HistoryChart::setPainter(Painter painter)
{
    m_painter = std::move(painter);
    m_picture = QPixmap();
    update();
}

void HistoryChart::resizeEvent(QResizeEvent *event)
{
    m_picture = QPixmap();
    QWidget::resizeEvent(event);
}

void HistoryChart::paintEvent(QPaintEvent *)
{
    if (!m_painter)
        return;
    // The page around the chart is repainted as its lists grow and as it scrolls; the
    // chart itself changes only with its range.
    if (prepareLayer(m_picture, QSizeF(size()), devicePixelRatioF())) {
        QPainter layer(&m_picture);
        m_painter(layer, QRectF(rect()));
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}
