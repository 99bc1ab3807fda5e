/*
 * Paints an outlined tool button by hand and swaps its icon for a turning arc while work is under
 * way. setBusy() disables the button and calls updateSpinner(), which starts or stops an endless
 * animation; its ticks store an angle and schedule a repaint. Show and hide events pass through
 * the same updateSpinner(), so the spinner follows from the busy flag and visibility together.
 * sizeHint() and paintEvent() rely on the same font and spacing constants and have to change
 * together.
 */
#include "ui/dashboard/action_button.h"

#include "ui/widgets/fonts.h"
#include "ui/widgets/palette.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int iconGap = 8;
constexpr int labelPixels = 14;

QFont labelFont()
{
    return uiFont(labelPixels, QFont::DemiBold);
}
} // namespace

ActionButton::ActionButton(const QString &icon, const QString &label, QWidget *parent)
    : QAbstractButton(parent)
    , m_icon(icon)
{
    setText(label);
    setAccessibleName(label);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    m_spin.setStartValue(0.0);
    m_spin.setEndValue(360.0);
    m_spin.setDuration(900);
    // A loop count of -1 repeats until stop(); 0 and 360 degrees look alike, so the wrap shows no
    // jump.
    m_spin.setLoopCount(-1);
    connect(&m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_angle = v.toReal();
        update();
    });
}

void ActionButton::setLabel(const QString &label)
{
    // An unchanged label returns early, so repeated calls cause no new layout.
    if (label == text())
        return;
    setText(label);
    setAccessibleName(label);
    // The width follows the label ("Testing download..." is longer than the idle text).
    updateGeometry();
    update();
}

void ActionButton::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    // Disabling is what blocks presses: the base class ignores the mouse and keyPressEvent()
    // checks isEnabled().
    setEnabled(!busy);
    setCursor(busy ? Qt::ArrowCursor : Qt::PointingHandCursor);
    updateSpinner();
    update();
}

bool ActionButton::spinning() const
{
    return m_spin.state() == QAbstractAnimation::Running;
}

QSize ActionButton::sizeHint() const
{
    const QFontMetrics fm(labelFont());
    // A label 100 pixels wide gives 18 + 8 + 100 = 126, and 158 with the padding on both sides.
    const int content = iconSize + iconGap + fm.horizontalAdvance(text());
    return {content + 2 * padding, qMax(iconSize, fm.height()) + 2 * padding};
}

void ActionButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(busyOpacity);

    // The half-pixel inset puts the one-pixel pen on pixel centres, so the outline stays sharp and
    // inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(frame, cornerRadius, cornerRadius);
    if (isDown())
        p.fillPath(outline, C::withAlpha(C::accent, 0.12));
    else if (underMouse() && isEnabled())
        p.fillPath(outline, C::withAlpha(C::accent, 0.06));
    // Keyboard focus shows as an accent outline instead of the quiet border.
    p.setPen(QPen(hasFocus() ? C::accent : C::controlOutline, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);

    const QRectF glyph(padding, (height() - iconSize) / 2.0, iconSize, iconSize);
    if (m_busy) {
        // The inset of 1 leaves room for half the two-pixel stroke. Moving the origin to the
        // glyph's centre, rotating, then stepping back half the spinner's size turns the ring
        // about its own middle.
        const QRectF ring = QRectF(0, 0, spinnerSize, spinnerSize).adjusted(1, 1, -1, -1);
        p.save();
        p.translate(glyph.center());
        p.rotate(m_angle);
        p.translate(-spinnerSize / 2.0, -spinnerSize / 2.0);
        // drawArc() counts in sixteenths of a degree, hence the factor 16 on the span.
        p.setPen(QPen(C::accent, spinnerStroke, Qt::SolidLine, Qt::RoundCap));
        // A three-quarter arc reads as "working" at any moment of the turn.
        p.drawArc(ring, 0, 270 * 16);
        p.restore();
    } else {
        p.setFont(iconFont(iconSize));
        p.setPen(C::accent);
        p.drawText(glyph, Qt::AlignCenter, m_icon);
    }

    p.setFont(labelFont());
    p.setPen(C::textColor);
    // At the hinted width of 158 the label starts at 42 and gets 102 pixels, two more than its
    // 100.
    const QRectF labelArea(glyph.right() + iconGap, 0, width() - glyph.right() - iconGap - padding + 2, height());
    p.drawText(labelArea, Qt::AlignVCenter | Qt::AlignLeft, text());
}

void ActionButton::keyPressEvent(QKeyEvent *event)
{
    // Outside a dialog Enter would do nothing; a tool button should start its tool.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && isEnabled()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ActionButton::showEvent(QShowEvent *event)
{
    QAbstractButton::showEvent(event);
    updateSpinner();
}

void ActionButton::hideEvent(QHideEvent *event)
{
    QAbstractButton::hideEvent(event);
    updateSpinner();
}

void ActionButton::updateSpinner()
{
    // Compares the wanted state with the actual one, so it may be called after either condition
    // changes, in whatever order.
    const bool run = m_busy && isVisible();
    if (run && m_spin.state() != QAbstractAnimation::Running)
        m_spin.start();
    else if (!run && m_spin.state() == QAbstractAnimation::Running)
        m_spin.stop();
}
