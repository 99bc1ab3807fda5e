/*
 * Paints a gradient push button that fades when disabled, ripples when clicked and has a blurred
 * glow drawn by its holder. A change of the enabled state moves m_opacity, which sets both the
 * face's opacity and the glow's strength; glowChanged() tells the holder to repaint as it moves.
 * Two pixmaps keep the costly pictures: the glow, and the face at rest with the key it was drawn
 * for. A running ripple bypasses the face picture, and a negative m_ripple means that none is
 * running.
 */
#include "ui/dashboard/big_button.h"
#include "ui/widgets/on_screen.h"

#include "ui/widgets/fonts.h"
#include "ui/widgets/layer_cache.h"
#include "ui/widgets/palette.h"

#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr qreal cornerRadius = 14;
constexpr int glowBlur = 20;
constexpr int glowOffset = 6;
constexpr qreal glowAlpha = 0.3;

// Three box blurs approximate a Gaussian of the given radius; done once per size and
// kept, so painting the glow costs one pixmap blit.
void boxBlur(QImage &image, int radius)
{
    if (radius < 1)
        return;
    const int w = image.width();
    const int h = image.height();
    // Holds a copy of the current row or column, because the sums need the old pixels while the
    // results overwrite them. Sized for the longer side, it serves both directions.
    QList<quint32> line(qMax(w, h));
    for (int pass = 0; pass < 3; ++pass) {
        // Rows first, then columns: a box blur splits into two one-dimensional passes.
        for (int dir = 0; dir < 2; ++dir) {
            const int outer = dir == 0 ? h : w;
            const int inner = dir == 0 ? w : h;
            for (int o = 0; o < outer; ++o) {
                auto pixel = [&](int i) -> quint32 & {
                    return dir == 0 ? reinterpret_cast<quint32 *>(image.scanLine(o))[i]
                                    : reinterpret_cast<quint32 *>(image.scanLine(i))[o];
                };
                for (int i = 0; i < inner; ++i)
                    line[i] = pixel(i);
                // One running sum per byte of the pixel, so the order of the channels does not
                // matter.
                int sum[4] = {0, 0, 0, 0};
                // Positions past the edge add nothing but still count in the divisor, so the
                // picture fades out there. With radius 1 the window is 3, and 0 0 90 0 0 becomes 0
                // 30 30 30 0.
                const int window = 2 * radius + 1;
                auto add = [&](int i, int sign) {
                    if (i < 0 || i >= inner)
                        return;
                    const quint32 v = line[i];
                    for (int c = 0; c < 4; ++c)
                        sum[c] += sign * int((v >> (8 * c)) & 0xFF);
                };
                for (int i = -radius; i <= radius; ++i)
                    add(i, 1);
                for (int i = 0; i < inner; ++i) {
                    quint32 v = 0;
                    for (int c = 0; c < 4; ++c)
                        v |= quint32(sum[c] / window) << (8 * c);
                    pixel(i) = v;
                    // Slides the window one step: the pixel falling out on the left is subtracted
                    // and the one coming in on the right is added, so the cost per pixel does not
                    // grow with the radius.
                    add(i - radius, -1);
                    add(i + radius + 1, 1);
                }
            }
        }
    }
}

} // namespace

BigButton::BigButton(const QString &label, const QString &icon, std::pair<QColor, QColor> colors,
                     QWidget *parent)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_colors(std::move(colors))
{
    setText(label);
    setAccessibleName(label);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_opacityAnimation.setDuration(250);
    connect(&m_opacityAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_opacity = v.toReal();
        update();
        Q_EMIT glowChanged();
    });
    m_rippleAnimation.setDuration(450);
    m_rippleAnimation.setStartValue(0.0);
    m_rippleAnimation.setEndValue(1.0);
    m_rippleAnimation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_rippleAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_ripple = v.toReal();
        update();
    });
    // finished() comes only when the ripple runs to its end, not after stop(); code that stops it
    // early has to set m_ripple itself or start again.
    connect(&m_rippleAnimation, &QVariantAnimation::finished, this, [this] {
        m_ripple = -1;
        update();
    });
}

QSize BigButton::sizeHint() const
{
    return {260, barHeight};
}

QSize BigButton::minimumSizeHint() const
{
    return {120, barHeight};
}

QRect BigButton::glowRect() const
{
    // The glow reaches 22 pixels past the bar and sits 6 lower, so it extends 16 above and 28
    // below. paintGlow() uses the same spread to place the bar's shape in its image.
    const int spread = glowBlur + 2;
    return geometry().adjusted(-spread, -spread + glowOffset, spread, spread + glowOffset);
}

void BigButton::paintGlow(QPainter &painter)
{
    // The glow fades with the bar: none when disabled.
    const qreal strength = (m_opacity - disabledOpacity) / (1.0 - disabledOpacity);
    // Strength runs from 0 at the disabled opacity to 1 at full: a shown opacity of 0.675 gives
    // 0.325 / 0.65 = 0.5.
    if (strength <= 0.001 || !isVisible() || width() <= 0)
        return;
    const qreal dpr = painter.device()->devicePixelRatioF();
    const QRect area = glowRect();
    if (m_glowCache.isNull() || m_glowCache.devicePixelRatio() != dpr
        || m_glowCache.size() != area.size() * dpr) {
        // Premultiplied, because boxBlur() averages each byte on its own; with plain alpha the
        // black of transparent pixels would darken the glow's edge.
        QImage image(area.size() * dpr, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The enclosing block ends this painter before boxBlur() writes to the same image.
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(dpr, dpr);
            const int spread = glowBlur + 2;
            p.setPen(Qt::NoPen);
            p.setBrush(C::withAlpha(m_colors.first, glowAlpha));
            p.drawRoundedRect(QRectF(spread, spread, width(), height()), cornerRadius, cornerRadius);
        }
        // The image is in device pixels, so the radius scales too: 10 at a ratio of 1, 20 at 2.
        boxBlur(image, qRound(glowBlur * dpr / 2.0));
        m_glowCache = QPixmap::fromImage(image);
        m_glowCache.setDevicePixelRatio(dpr);
    }
    painter.save();
    // The strength is applied while drawing, not baked into the pixmap, so a fade reuses one
    // blurred picture.
    painter.setOpacity(painter.opacity() * strength);
    painter.drawPixmap(area.topLeft(), m_glowCache);
    painter.restore();
}

void BigButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_ripple >= 0) {
        // A running ripple changes every frame: nothing to keep.
        paintFace(painter);
        return;
    }
    // At rest the bar looks the same until its text, fade or focus changes; it is
    // repainted far more often than that, so the picture is kept.
    const FaceKey key{text(), m_opacity, hasFocus()};
    // prepareLayer() stands first so that it runs on every resting paint; after the key
    // comparison, a changed key would skip it.
    if (prepareLayer(m_faceCache, QSizeF(size()), devicePixelRatioF()) || key != m_faceKey) {
        // The face can be translucent, so the old picture has to be cleared or it would show
        // through.
        m_faceCache.fill(Qt::transparent);
        QPainter face(&m_faceCache);
        paintFace(face);
        m_faceKey = key;
    }
    painter.drawPixmap(0, 0, m_faceCache);
}

void BigButton::paintFace(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_opacity);

    const QRectF bar = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(bar, cornerRadius, cornerRadius);
    QLinearGradient fill(bar.topLeft(), bar.topRight());
    fill.setColorAt(0, m_colors.first);
    fill.setColorAt(1, m_colors.second);
    p.fillPath(shape, fill);

    if (m_ripple >= 0) {
        p.save();
        p.setClipPath(shape);
        // The bar's diagonal, so a ripple from a corner still covers everything at the end: about
        // 266 pixels for 260 x 54. Its white fades from alpha 70 to 0 on the way.
        const qreal reach = std::hypot(qreal(width()), qreal(height()));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, int(70 * (1.0 - m_ripple))));
        p.drawEllipse(m_rippleCentre, reach * m_ripple, reach * m_ripple);
        p.restore();
    }

    if (hasFocus()) {
        // Keyboard users must see where they are; the ring sits just inside the bar.
        p.setPen(QPen(QColor(255, 255, 255, 200), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(bar.adjusted(2, 2, -2, -2), cornerRadius - 2, cornerRadius - 2);
    }

    const QFont labelFont = [] {
        QFont f = uiFont(16, QFont::Bold);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 1.6);
        return f;
    }();
    const QFont glyphFont = iconFont(26);
    const QFontMetricsF lm(labelFont);
    const qreal iconWidth = 26;
    // Icon, gap and label are centred as one group: in a 260-pixel bar a 100-pixel label makes
    // 134, so the icon starts at 63 and the label at 97.
    const qreal textWidth = lm.horizontalAdvance(text());
    const qreal total = iconWidth + 8 + textWidth;
    const qreal x = (width() - total) / 2.0;
    p.setPen(Qt::white);
    p.setFont(glyphFont);
    p.drawText(QRectF(x, 0, iconWidth, height()), Qt::AlignCenter, m_icon);
    p.setFont(labelFont);
    p.drawText(QRectF(x + iconWidth + 8, 0, textWidth + 4, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

void BigButton::changeEvent(QEvent *event)
{
    // Qt also sends this event when a parent is enabled or disabled, so the fade follows the
    // effective state.
    if (event->type() == QEvent::EnabledChange)
        animateOpacity();
    QAbstractButton::changeEvent(event);
}

void BigButton::animateOpacity()
{
    const qreal target = isEnabled() ? 1.0 : disabledOpacity;
    setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (!isOnScreen(this)) {
        // Nothing to watch: jump, so a hidden screen costs no frames.
        m_opacityAnimation.stop();
        m_opacity = target;
        Q_EMIT glowChanged();
        return;
    }
    m_opacityAnimation.stop();
    // Starting from the opacity now shown keeps a reversal smooth: enabled again at 0.6, the bar
    // goes from 0.6 to 1.
    m_opacityAnimation.setStartValue(m_opacity);
    m_opacityAnimation.setEndValue(target);
    m_opacityAnimation.start();
}

void BigButton::mousePressEvent(QMouseEvent *event)
{
    // The ripple is decoration only; the base class handles the press itself.
    if (isEnabled() && event->button() == Qt::LeftButton)
        startRipple(event->position());
    QAbstractButton::mousePressEvent(event);
}

void BigButton::startRipple(QPointF centre)
{
    m_rippleCentre = centre;
    // start() does nothing on a running animation, so a second press has to stop it first to
    // ripple from the new point.
    m_rippleAnimation.stop();
    m_rippleAnimation.start();
}

void BigButton::resizeEvent(QResizeEvent *event)
{
    // Both pictures are drawn for one size; a null glow pixmap makes paintGlow() build a new one.
    m_glowCache = QPixmap();
    m_faceCache = QPixmap();
    QAbstractButton::resizeEvent(event);
}

void BigButton::hideEvent(QHideEvent *event)
{
    // Finish transitions at once: no frames are spent on what nobody sees.
    if (m_opacityAnimation.state() == QAbstractAnimation::Running) {
        // stop() leaves the value where it was, so the end state is set by hand.
        m_opacityAnimation.stop();
        m_opacity = isEnabled() ? 1.0 : disabledOpacity;
    }
    if (m_rippleAnimation.state() == QAbstractAnimation::Running) {
        m_rippleAnimation.stop();
        // Left at zero or above, m_ripple would keep a frozen ripple on the bar and the face
        // picture unused.
        m_ripple = -1;
    }
    QAbstractButton::hideEvent(event);
}
