/*
 * Draws a chart and its legend into a pixmap that later paints only copy. A setter that finds a
 * real change goes through one common step, which drops the pixmap, renews the accessible text and
 * asks for a new layout only if the height may differ. The same legend layout serves both the
 * height calculation and the painting, so the space reserved matches the rows drawn.
 */
#include "ui/widgets/line_chart.h"

#include "ui/widgets/layer_cache.h"
#include <QCoreApplication>
#include "ui/widgets/fonts.h"
#include "ui/widgets/palette.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kEntryGap = 14;
constexpr int kBarWidth = 10;
constexpr int kBarHeight = 3;
constexpr int kBarGap = 6;
constexpr int kRowGap = 4;

QFont legendFont() { return uiFont(11); }

// Where each legend entry goes on a given width: a row is filled until the next entry
// would not fit.
QList<QRectF> legendLayout(const QList<Series> &series, qreal width, qreal top)
{
    const QFontMetricsF fm(legendFont());
    const qreal rowHeight = fm.height();
    QList<QRectF> rects;
    qreal x = 0;
    qreal y = top;
    for (const Series &s : series) {
        const qreal w = kBarWidth + kBarGap + fm.horizontalAdvance(s.label);
        // An entry at the start of a row is placed even when it is wider than the row, so no row
        // stays empty. With width 100 and entries of 60 and 50, the second would start at 60 + 14
        // = 74 and end at 124, so it wraps to x = 0 on the next row.
        if (x > 0 && x + w > width) {
            x = 0;
            y += rowHeight + kRowGap;
        }
        rects.append(QRectF(x, y, w, rowHeight));
        x += w + kEntryGap;
    }
    return rects;
}
} // namespace

LineChart::LineChart(QWidget *parent)
    : LineChart({}, QString(), 150, 1, QString(), parent)
{
}

LineChart::LineChart(QList<Series> series, const QString &unit, int chartHeight, double minTop,
                     const QString &emptyText, QWidget *parent)
    : QWidget(parent)
    , m_series(std::move(series))
    , m_unit(unit)
    , m_chartHeight(std::clamp(chartHeight, 1, 4096))
    , m_minTop(minTop)
    , m_emptyText(emptyText)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    updateAccessibleText();
}

// `geometry` is for changes that can alter the height; the others need only a repaint.
void LineChart::changed(bool geometry)
{
    m_cache = QPixmap();
    updateAccessibleText();
    if (geometry)
        updateGeometry();
    update();
}

void LineChart::setSeries(const QList<Series> &series)
{
    if (series == m_series)
        return;
    // Only the legend's labels decide the chart's height; new samples must not make
    // the whole dashboard lay itself out again.
    const auto labels = [](const QList<Series> &list) {
        QStringList out;
        for (const Series &s : list)
            out.append(s.label);
        return out;
    };
    const bool legendChanged = labels(series) != labels(m_series);
    m_series = series;
    changed(legendChanged);
}

void LineChart::setUnit(const QString &unit)
{
    if (unit == m_unit)
        return;
    m_unit = unit;
    changed(false);
}

void LineChart::setChartHeight(int height)
{
    height = std::clamp(height, 1, 4096);
    if (height == m_chartHeight)
        return;
    m_chartHeight = height;
    changed(true);
}

void LineChart::setMinTop(double minTop)
{
    // NaN never equals itself, so without the second test setting NaN again would redraw the chart
    // each time.
    if (minTop == m_minTop || (std::isnan(minTop) && std::isnan(m_minTop)))
        return;
    m_minTop = minTop;
    changed(false);
}

void LineChart::setEmptyText(const QString &text)
{
    if (text == m_emptyText)
        return;
    m_emptyText = text;
    changed(false);
}

int LineChart::legendHeight(int width) const
{
    if (!hasLegend())
        return 0;
    // The width may be zero or negative before the first layout, hence the lower bound of 1.
    // Having a legend means at least two entries, so last() is valid below.
    const QList<QRectF> rects = legendLayout(m_series, std::max(width, 1), 0);
    // Rounded up so the last row is not cut: a bottom edge at 13.2 gives 8 + 14 = 22.
    return legendGap + int(std::ceil(rects.last().bottom()));
}

int LineChart::heightForWidth(int width) const
{
    return m_chartHeight + legendHeight(width);
}

// The height hints follow the current width: a fixed-height widget gets exactly its
// hint from a layout, and the legend wraps by width.
QSize LineChart::sizeHint() const
{
    return {320, heightForWidth(width() > 0 ? width() : 320)};
}

QSize LineChart::minimumSizeHint() const
{
    return {120, sizeHint().height()};
}

void LineChart::resizeEvent(QResizeEvent *event)
{
    m_cache = QPixmap();
    QWidget::resizeEvent(event);
    // A new layout is requested only when the legend wraps differently; asking at every resize
    // would repeat layout work for an unchanged height.
    if (hasLegend() && legendHeight(event->oldSize().width()) != legendHeight(width()))
        updateGeometry();
}

void LineChart::updateAccessibleText()
{
    QStringList names;
    QStringList newest;
    for (const Series &s : m_series) {
        names.append(s.label);
        // Searches backwards for the newest present sample. The double dereference below goes
        // through the iterator and then the sample, so it depends on this test having found a
        // value. A series with none is still named but adds no figure.
        const auto last = std::find_if(s.values.crbegin(), s.values.crend(), isPresentSample);
        if (last != s.values.crend())
            newest.append(s.label + QLatin1Char(' ') + chartAxisLabel(**last, m_unit));
    }
    setAccessibleName(names.join(QStringLiteral(", ")) + QCoreApplication::translate("Widgets", " chart"));
    setAccessibleDescription(showsEmptyText() ? m_emptyText
                                              : QCoreApplication::translate("Widgets", "Newest: ") + newest.join(QStringLiteral(", ")));
}

void LineChart::renderChart(QPainter &painter) const
{
    const QSizeF area(width(), m_chartHeight);
    if (showsEmptyText()) {
        painter.setFont(uiFont(12));
        painter.setPen(C::muted);
        painter.drawText(QRectF(QPointF(0, 0), area), Qt::AlignCenter | Qt::TextWordWrap, m_emptyText);
    } else {
        ChartPainter(m_series, m_unit, m_minTop).paint(painter, area);
    }
    if (!hasLegend())
        return;
    const QFont font = legendFont();
    const QFontMetricsF fm(font);
    painter.setFont(font);
    const QList<QRectF> rects = legendLayout(m_series, width(), m_chartHeight + legendGap);
    // The layout returns one rectangle for each series in the same order, so one index serves both
    // lists.
    for (qsizetype i = 0; i < rects.size(); ++i) {
        const QRectF r = rects[i];
        painter.fillRect(QRectF(r.left(), r.center().y() - kBarHeight / 2.0, kBarWidth, kBarHeight),
                         m_series[i].color);
        painter.setPen(C::muted);
        // The text starts 16 pixels into the entry but keeps the entry's full width, which leaves
        // 16 pixels to spare beyond the measured label.
        painter.drawText(QRectF(r.left() + kBarWidth + kBarGap, r.top(), r.width(), r.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, m_series[i].label);
    }
}

void LineChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal dpr = devicePixelRatioF();
    if (prepareLayer(m_cache, QSizeF(size()), dpr)) {
        QPainter p(&m_cache);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        renderChart(p);
    }
    painter.drawPixmap(0, 0, m_cache);
}
