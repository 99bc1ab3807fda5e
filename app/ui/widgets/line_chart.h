#pragma once

#include "ui/widgets/chart_painter.h"

#include <QPixmap>
#include <QWidget>

// One or more time series as filled line graphs over a shared axis from zero to a
// simple maximum, with gaps and red marks for absent samples. Above: a drawing area of
// the full width and `chartHeight`; when no series has a present sample the area shows
// `emptyText` centred instead. With more than one series, a wrapping legend follows 8
// pixels below (a 10 × 3 bar in the series colour, 6 pixels, the label; 14 pixels
// between entries). The drawing is kept in a pixmap until data or size change.
class LineChart : public QWidget
{
    Q_OBJECT
public:
    static constexpr int legendGap = 8;

    explicit LineChart(QWidget *parent = nullptr);
    LineChart(QList<Series> series, const QString &unit, int chartHeight, double minTop,
              const QString &emptyText, QWidget *parent = nullptr);

    QList<Series> series() const { return m_series; }
    void setSeries(const QList<Series> &series);
    QString unit() const { return m_unit; }
    void setUnit(const QString &unit);
    int chartHeight() const { return m_chartHeight; }
    void setChartHeight(int height);
    double minTop() const { return m_minTop; }
    void setMinTop(double minTop);
    QString emptyText() const { return m_emptyText; }
    void setEmptyText(const QString &text);

    // True when the area shows the empty text instead of a plot.
    bool showsEmptyText() const { return !hasPresentSample(m_series); }
    bool hasLegend() const { return m_series.size() > 1; }
    // Height of the legend block (gap included) at a width; 0 without a legend.
    int legendHeight(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void changed(bool geometry);
    void renderChart(QPainter &painter) const;
    void updateAccessibleText();

    QList<Series> m_series;
    QString m_unit;
    int m_chartHeight = 150;
    double m_minTop = 1;
    QString m_emptyText;
    QPixmap m_cache;
};
