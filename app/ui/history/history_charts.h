#pragma once

#include "core/history/history_summary.h"

#include <QPainter>
#include <QRectF>
#include <QPixmap>
#include <QWidget>

#include <functional>

// The pictures of the History page, drawn in logical coordinates into any rectangle, so
// the report draws the same ones.

// Bands in the state colours along the time axis; time without steps stays empty.
void paintStateTimeline(QPainter &painter, const QRectF &area, const QList<StateBand> &bands,
                        const QDateTime &from, const QDateTime &to);
// Median (accent) and 95th percentile (violet) latency per bucket, with a red mark under
// each bucket that lost checks (taller for more loss) and the axis maximum at the left.
void paintLatencyChart(QPainter &painter, const QRectF &area, const QList<LatencyBucket> &buckets);
// One dot per speed test's download over time and a dashed line at the best one.
void paintSpeedChart(QPainter &painter, const QRectF &area, const QList<SpeedRecord> &speeds,
                     const QDateTime &from, const QDateTime &to);

// A widget that shows one of the pictures above; its accessible description says in
// words what the picture shows.
class HistoryChart : public QWidget
{
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter &, const QRectF &)>;
    HistoryChart(int height, QWidget *parent = nullptr);
    void setPainter(Painter painter);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Painter m_painter;
    // What the painter drew at this size, drawn again only when either changes.
    QPixmap m_picture;
};
