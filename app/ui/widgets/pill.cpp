/*
 * Draws the chip from a cached pixmap and animates its colour. m_color is the colour asked for and
 * m_shown the one drawn; the transition moves the second towards the first. Whatever alters the
 * picture (text, shown colour, size, kind of dot) must empty m_cache, or the next paint shows the
 * old chip. A pulsing dot is a child widget over the pixmap, so it has to be recoloured and
 * repositioned along with it, while a static dot is painted into the pixmap.
 */
#include "ui/widgets/pill.h"
#include "ui/widgets/on_screen.h"

#include "ui/widgets/layer_cache.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/pulse_dot.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {
constexpr int kPadX = 10;
constexpr int kPadY = 5;
constexpr int kDotArea = 10; // a pulse dot's own area; the halo spills past it
constexpr int kStaticDot = 8;
constexpr int kGap = 7;

QFont pillFont()
{
    QFont font = uiFont(11, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    return font;
}
} // namespace

Pill::Pill(QWidget *parent)
    : Pill(QString(), C::muted, false, parent)
{
}

// m_shown is initialised from m_color and relies on being declared after it.
Pill::Pill(const QString &text, const QColor &color, bool pulsing, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_color(color.isValid() ? color : C::muted)
    , m_shown(m_color)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_transition.setDuration(colorTransitionMs);
    m_transition.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_transition, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_shown = v.value<QColor>();
        m_cache = QPixmap();
        if (m_dot)
            m_dot->setColor(m_shown);
        update();
    });
    setPulsing(pulsing);
    updateAccessibleText();
}

void Pill::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_cache = QPixmap();
    updateAccessibleText();
    // The width follows the text, so the layout has to ask for the size hint again.
    updateGeometry();
    placeDot();
    update();
}

void Pill::setColor(const QColor &color)
{
    // Compares with the target, not the shown colour, so repeating a colour in mid-fade does not
    // restart the fade.
    if (color == m_color || !color.isValid())
        return;
    m_color = color;
    m_transition.stop();
    if (isOnScreen(this)) {
        // Starting from the shown colour lets a fade that interrupts another go on without a jump.
        m_transition.setStartValue(m_shown);
        m_transition.setEndValue(color);
        m_transition.start();
    } else {
        // Nobody would see the fade: take the colour at once.
        m_shown = color;
        m_cache = QPixmap();
        if (m_dot)
            m_dot->setColor(color);
        update();
    }
}

void Pill::setPulsing(bool pulsing)
{
    // The dot's existence is the pulsing flag; m_dot is a QPointer, so deleting the dot clears it
    // at once.
    if (pulsing == isPulsing())
        return;
    if (pulsing) {
        m_dot = new PulseDot(m_shown, this);
        placeDot();
        // A child created after its parent became visible stays hidden until it is shown
        // explicitly.
        m_dot->show();
    } else {
        // Dropping the dot ends its animation.
        delete m_dot;
    }
    // The static dot is part of the pixmap, so it must be drawn in or left out afresh.
    m_cache = QPixmap();
    update();
}

int Pill::standardHeight()
{
    const QFontMetricsF fm(pillFont());
    const qreal contentHeight = std::max<qreal>(fm.height(), kDotArea);
    // An even height puts the dot's centre on a pixel boundary, where the pulse dot
    // widget (whole-pixel geometry, even size) can sit exactly.
    int h = int(std::ceil(kPadY + contentHeight + kPadY));
    // With a font height of 15 the sum is 5 + 15 + 5 = 25, which becomes 26.
    h += h % 2;
    return h;
}

QSize Pill::sizeHint() const
{
    const QFontMetricsF fm(pillFont());
    const qreal textWidth = fm.horizontalAdvance(m_text);
    // Everything but the text takes 10 + 10 + 7 + 10 = 37 pixels; a text 40.3 wide gives 77.3,
    // rounded up to 78 so that it is not clipped.
    const int w = int(std::ceil(kPadX + kDotArea + kGap + textWidth + kPadX));
    return {w, standardHeight()};
}

QPointF Pill::dotCentre() const
{
    return {kPadX + kDotArea / 2.0, height() / 2.0};
}

void Pill::placeDot()
{
    if (!m_dot)
        return;
    const QSize dotSize = m_dot->sizeHint();
    const QPointF c = dotCentre();
    // The dot widget is centred on the point where the static dot would be painted, x = 15; one 20
    // pixels wide would start at x = 5.
    m_dot->setGeometry(QRect(int(std::lround(c.x() - dotSize.width() / 2.0)),
                             int(std::lround(c.y() - dotSize.height() / 2.0)), dotSize.width(),
                             dotSize.height()));
}

void Pill::resizeEvent(QResizeEvent *event)
{
    m_cache = QPixmap();
    placeDot();
    QWidget::resizeEvent(event);
}

void Pill::hideEvent(QHideEvent *event)
{
    // Stopping leaves the animation at an intermediate value, so the target colour is set by hand;
    // the chip then reappears in its final colour.
    if (isTransitioning()) {
        m_transition.stop();
        m_shown = m_color;
        m_cache = QPixmap();
        if (m_dot)
            m_dot->setColor(m_color);
    }
    QWidget::hideEvent(event);
}

void Pill::updateAccessibleText()
{
    setAccessibleName(m_text);
}

void Pill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal dpr = devicePixelRatioF();
    // The chip is repainted under its pulse dot many times a second; draw it once.
    if (prepareLayer(m_cache, QSizeF(size()), dpr)) {
        QPainter p(&m_cache);
        p.setRenderHint(QPainter::Antialiasing, true);
        // The half-pixel inset centres the one-pixel outline on whole pixels, and a radius of half
        // the height makes the ends semicircles.
        const QRectF chip = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const qreal r = chip.height() / 2;
        p.setPen(QPen(C::withAlpha(m_shown, 0.35), 1));
        p.setBrush(C::withAlpha(m_shown, 0.12));
        p.drawRoundedRect(chip, r, r);

        if (!m_dot) {
            p.setPen(Qt::NoPen);
            p.setBrush(m_shown);
            p.drawEllipse(dotCentre(), kStaticDot / 2.0, kStaticDot / 2.0);
        }
        const QFont font = pillFont();
        const QFontMetricsF fm(font);
        p.setFont(font);
        p.setPen(m_shown);
        const qreal textX = kPadX + kDotArea + kGap;
        // Centres the line's full height, then goes down to the baseline: height 24, font height
        // 14 and ascent 11 give 5 + 11 = 16.
        const qreal baseline = (height() - fm.height()) / 2 + fm.ascent();
        p.drawText(QPointF(textX, baseline), m_text);
    }
    painter.drawPixmap(0, 0, m_cache);
}
