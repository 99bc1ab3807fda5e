#pragma once

#include <QColor>
#include <QPixmap>
#include <QRectF>
#include <QSizeF>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>

class QPainter;

// Colour of a stability score: absent muted, below 55 red, 55 to 79 amber, 80 and
// above green.
QColor scoreColor(std::optional<int> score);

// The arc's fraction for a score: score ÷ 100 limited to 0 … 1, 0 when absent.
qreal scoreFraction(std::optional<int> score);

// Angles of the gauge, in degrees measured clockwise from the positive x axis on
// screen (y down): the track starts at 135° (lower left) and sweeps 270° over the top
// to the lower right; the value arc sweeps fraction × 270° from the same start.
namespace RingAngles {
constexpr qreal start = 135;
constexpr qreal track = 270;
// Sweep of the value arc for a fraction (limited to 0 … 1; NaN gives 0).
qreal sweep(qreal fraction);
// The point of the arc's centre line at a clockwise screen angle.
QPointF pointAt(const QRectF &arcRect, qreal clockwiseDegrees);
} // namespace RingAngles

// The arc rectangle of a ring painted on an area: inset by 8 on every side.
QRectF ringArcRect(QSizeF area);

// Draws the gauge's arcs: the track in the border colour and, when fraction > 0, the
// value arc with a sweep gradient from the colour at half alpha to full alpha.
struct RingPainter
{
    qreal fraction = 0;
    QColor color;

    void paint(QPainter &painter, QSizeF size) const;
    // Only the track, the part that never changes for a given size.
    static void paintTrack(QPainter &painter, QSizeF size);
    void paintValue(QPainter &painter, QSizeF size) const;
    bool shouldRepaint(const RingPainter &old) const
    {
        return old.fraction != fraction || old.color != color;
    }
};

// The stability gauge: a 270° ring filled in proportion to the score (0–100) with the
// number and "STABILITY" in its middle. On its first appearance it shows the target
// at once; later score changes move the arc from the value shown to the new one over
// 600 ms (ease-out cubic), drawn on the shared frame clock (FramePacer), while colour and
// number change at once.
class ScoreRing : public QWidget
{
    Q_OBJECT
public:
    explicit ScoreRing(QWidget *parent = nullptr);
    ScoreRing(std::optional<int> score, int size, QWidget *parent = nullptr);

    std::optional<int> score() const { return m_score; }
    void setScore(std::optional<int> score);

    int ringSize() const { return m_size; }
    void setRingSize(int size);

    // The fraction the arc shows right now (moves during a transition).
    qreal displayedFraction() const { return m_shown; }
    bool isAnimating() const { return m_animation.state() == QAbstractAnimation::Running; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void updateAccessibleText();
    void paintFace(QPainter &painter, const QColor &color);

    std::optional<int> m_score;
    int m_size = 132;
    qreal m_shown = 0;
    bool m_appeared = false;
    QVariantAnimation m_animation;
    QPixmap m_trackCache;
    // The face as last drawn, and what it showed.
    QPixmap m_faceCache;
    qreal m_faceFraction = -1;
    QColor m_faceColor;
    std::optional<int> m_faceScore;
};
