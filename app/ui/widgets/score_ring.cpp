#include "ui/widgets/score_ring.h"
#include "ui/widgets/frame_pacer.h"
#include "ui/widgets/on_screen.h"
#include <QCoreApplication>

#include "ui/widgets/layer_cache.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/palette.h"

#include <QConicalGradient>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// The stroke reaches 5 pixels to either side of the arc line, so 3 of these 8 pixels stay free
// outside it.
constexpr qreal kInset = 8;
constexpr qreal kStroke = 10;
constexpr int kTransitionMs = 600;
} // namespace

QColor scoreColor(std::optional<int> score)
{
    if (!score)
        return C::muted;
    if (*score < 55)
        return C::red;
    if (*score < 80)
        return C::amber;
    return C::green;
}

qreal scoreFraction(std::optional<int> score)
{
    if (!score)
        return 0;
    // The floating divisor avoids integer division: 55 gives 0.55, while 120 is held at 1 and -5
    // at 0.
    return std::clamp(*score / 100.0, 0.0, 1.0);
}

namespace RingAngles {
qreal sweep(qreal fraction)
{
    // Written as a negated comparison because NaN fails every ordering test and so lands here too.
    // A fraction of 0.55 goes on to give 148.5 degrees.
    if (!(fraction > 0))
        return 0;
    return std::min(fraction, qreal(1)) * track;
}

QPointF pointAt(const QRectF &arcRect, qreal clockwiseDegrees)
{
    // With y pointing down, a positive sine moves the point down: 135° has cosine -0.71 and sine
    // 0.71, so it lies to the lower left.
    const qreal radians = qDegreesToRadians(clockwiseDegrees);
    return {arcRect.center().x() + arcRect.width() / 2 * std::cos(radians),
            arcRect.center().y() + arcRect.height() / 2 * std::sin(radians)};
}
} // namespace RingAngles

QRectF ringArcRect(QSizeF area)
{
    // An area of 132 gives an arc rectangle from 8 to 124, 116 wide. At 16 or less no positive
    // width remains, which the paint methods check before drawing.
    return QRectF(QPointF(kInset, kInset), QPointF(area.width() - kInset, area.height() - kInset));
}

namespace {

QPen ringPen(const QBrush &brush)
{
    return QPen(brush, kStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Qt counts angles counter-clockwise, so a clockwise screen angle is its negative.
QPainterPath arcPath(const QRectF &rect, qreal sweepDegrees)
{
    QPainterPath path;
    // arcTo joins the current position to the arc with a straight line, so without this move a
    // stray line would run from the origin.
    path.arcMoveTo(rect, -RingAngles::start);
    path.arcTo(rect, -RingAngles::start, -sweepDegrees);
    return path;
}

} // namespace

void RingPainter::paintTrack(QPainter &painter, QSizeF size)
{
    const QRectF rect = ringArcRect(size);
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(ringPen(C::border));
    painter.drawPath(arcPath(rect, RingAngles::track));
    painter.restore();
}

void RingPainter::paintValue(QPainter &painter, QSizeF size) const
{
    const qreal sweep = RingAngles::sweep(fraction);
    const QRectF rect = ringArcRect(size);
    // A zero sweep must draw nothing; the round caps could otherwise leave a blob at the start of
    // the track.
    if (sweep <= 0 || rect.width() <= 0 || rect.height() <= 0)
        return;
    // A conical gradient runs counter-clockwise from its start angle, so it starts at
    // the arc's far end (lower right, full colour) and reaches half alpha at the lower
    // left, 270° later. The open quarter keeps each end's colour so that the round
    // caps, which reach into it, match their end.
    QConicalGradient gradient(rect.center(), -(RingAngles::start + RingAngles::track));
    const QColor full = C::withAlpha(color, 1.0);
    const QColor half = C::withAlpha(color, 0.5);
    // The stops span the whole track, not the value arc, so a shorter arc does not reach full
    // colour. At fraction 0.5 the tip sits at position 135 / 360 = 0.375, halfway between the
    // first two stops, with alpha 0.75.
    gradient.setColorAt(0.0, full);
    gradient.setColorAt(0.75, half);
    gradient.setColorAt(0.875, half);
    // Placed just after the previous stop, this makes a hard colour step in the middle of the open
    // quarter, at about 315° of the gradient, where neither cap reaches.
    gradient.setColorAt(0.87501, full);
    gradient.setColorAt(1.0, full);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(ringPen(gradient));
    painter.drawPath(arcPath(rect, sweep));
    painter.restore();
}

void RingPainter::paint(QPainter &painter, QSizeF size) const
{
    paintTrack(painter, size);
    paintValue(painter, size);
}

ScoreRing::ScoreRing(QWidget *parent)
    : ScoreRing(std::nullopt, 132, parent)
{
}

ScoreRing::ScoreRing(std::optional<int> score, int size, QWidget *parent)
    : QWidget(parent)
    , m_score(score)
    , m_size(std::clamp(size, 24, 4096))
    , m_shown(scoreFraction(score))
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_animation.setDuration(kTransitionMs);
    m_animation.setEasingCurve(QEasingCurve::OutCubic);
    // The sweep's value is taken as it is computed and drawn on the frame clock's ticks.
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { m_shown = v.toReal(); });
    // A frame only once the arc's end has moved a pixel since the last one: a change of a
    // point or two moves it by a few pixels, and more frames would show nothing new.
    new FramePacer(this, &m_animation, {}, [this] {
        const qreal arcPixels = RingAngles::track / 360.0 * std::numbers::pi * ringArcRect(QSizeF(m_size, m_size)).width();
        return std::abs(m_shown - m_faceFraction) * arcPixels >= 1.0;
    });
    updateAccessibleText();
}

void ScoreRing::setScore(std::optional<int> score)
{
    if (score == m_score)
        return;
    m_score = score;
    const qreal target = scoreFraction(score);
    m_animation.stop();
    if (m_appeared && isOnScreen(this)) {
        m_animation.setStartValue(m_shown);
        m_animation.setEndValue(target);
        m_animation.start();
    } else {
        m_shown = target;
    }
    updateAccessibleText();
    update();
}

void ScoreRing::setRingSize(int size)
{
    size = std::clamp(size, 24, 4096);
    if (size == m_size)
        return;
    m_size = size;
    m_trackCache = QPixmap();
    m_faceCache = QPixmap();
    updateGeometry();
    update();
}

QSize ScoreRing::sizeHint() const
{
    return {m_size, m_size};
}

void ScoreRing::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_appeared = true;
}

void ScoreRing::hideEvent(QHideEvent *event)
{
    // Nobody sees a transition while hidden: finish it instead of running frames.
    if (isAnimating()) {
        m_animation.stop();
        // A stopped animation does not jump to its end value, so the arc is put on target here.
        m_shown = scoreFraction(m_score);
    }
    QWidget::hideEvent(event);
}

void ScoreRing::updateAccessibleText()
{
    const QString number = m_score ? QString::number(*m_score) : QStringLiteral("N/A");
    setAccessibleName(QCoreApplication::translate("Widgets", "Stability %1").arg(number));
    setAccessibleDescription(m_score ? QCoreApplication::translate("Widgets", "Stability score %1 of 100").arg(number)
                                     : QCoreApplication::translate("Widgets", "No stability score"));
}

void ScoreRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The gauge keeps its square in the middle when a layout gives it more room.
    painter.translate((width() - m_size) / 2.0, (height() - m_size) / 2.0);

    // The whole face is kept as a picture of what it shows; the gradient arc is
    // costly and the gauge is repainted far more often than its value changes.
    const QColor color = scoreColor(m_score);
    const qreal dpr = devicePixelRatioF();
    // The score is compared as well because different scores can share fraction and colour: 100
    // and 120 both fill the ring in green but print different numbers.
    const bool stale = m_faceFraction != m_shown || m_faceColor != color || m_faceScore != m_score;
    // prepareLayer must stand on the left of the ||. The initial fraction of -1 makes the first
    // face stale, and with the order swapped the short circuit would skip the call and paint on a
    // null pixmap.
    if (prepareLayer(m_faceCache, QSizeF(m_size, m_size), dpr) || stale) {
        m_faceCache.fill(Qt::transparent);
        QPainter face(&m_faceCache);
        paintFace(face, color);
        m_faceFraction = m_shown;
        m_faceColor = color;
        m_faceScore = m_score;
    }
    painter.drawPixmap(QPointF(0, 0), m_faceCache);
}

void ScoreRing::paintFace(QPainter &painter, const QColor &color)
{
    const QSizeF area(m_size, m_size);
    const qreal dpr = devicePixelRatioF();
    if (prepareLayer(m_trackCache, area, dpr)) {
        QPainter cache(&m_trackCache);
        RingPainter::paintTrack(cache, area);
    }
    painter.drawPixmap(QPointF(0, 0), m_trackCache);
    RingPainter{m_shown, color}.paintValue(painter, area);

    const QString number = m_score ? QString::number(*m_score) : QStringLiteral("N/A");
    const QFont numberFont = figureFont(0.26 * m_size, QFont::Black);
    const QFont captionFont = headingFont(std::max(8.0, 0.075 * m_size));
    const QFontMetricsF numberMetrics(numberFont);
    const QFontMetricsF captionMetrics(captionFont);
    const qreal gap = 0.01 * m_size;
    // Digits have no descenders: centre the cap height, not the full line box.
    const qreal numberHeight = numberMetrics.capHeight();
    const qreal captionHeight = captionMetrics.capHeight();
    const qreal blockTop = (m_size - (numberHeight + gap + captionHeight * 2.2)) / 2;
    const qreal numberBaseline = blockTop + numberHeight;
    const qreal captionBaseline = numberBaseline + gap + captionHeight * 2.2;

    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(numberFont);
    painter.setPen(m_score ? C::textColor : C::muted);
    painter.drawText(QPointF((m_size - numberMetrics.horizontalAdvance(number)) / 2, numberBaseline),
                     number);
    const QString caption = QCoreApplication::translate("Widgets", "STABILITY");
    painter.setFont(captionFont);
    painter.setPen(C::muted);
    painter.drawText(QPointF((m_size - captionMetrics.horizontalAdvance(caption)) / 2, captionBaseline),
                     caption);
}
