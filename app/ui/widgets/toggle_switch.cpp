/*
 * Draws an on/off switch whose knob slides between its ends, and a capsule that pairs it with a
 * text label. The checked state belongs to QAbstractButton; its toggled signal starts a slide that
 * moves m_position from 0 (off) to 1 (on), and painting derives the knob's place and the colours
 * from that one number. The capsule forwards clicks on its own area to the switch and shows the
 * switch's focus in its outline.
 */
#include "ui/widgets/toggle_switch.h"

#include "ui/widgets/card.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int knobInset = 3;
constexpr int slideMs = 150;
} // namespace

ToggleSwitch::ToggleSwitch(QWidget *parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_slide.setDuration(slideMs);
    m_slide.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_position = v.toReal();
        update();
    });
    // Follows toggled rather than clicks, so a state set from code slides too.
    connect(this, &QAbstractButton::toggled, this, &ToggleSwitch::slideTo);
}

void ToggleSwitch::slideTo(bool on)
{
    const qreal target = on ? 1.0 : 0.0;
    m_slide.stop();
    if (!isVisible()) {
        // Nothing to watch: a hidden switch simply shows its state when it appears.
        m_position = target;
        update();
        return;
    }
    // Starting from the current position keeps a reversal free of jumps: switched off at 0.6, the
    // knob runs from 0.6 back to 0, still over 150 ms.
    m_slide.setStartValue(m_position);
    m_slide.setEndValue(target);
    m_slide.start();
}

void ToggleSwitch::hideEvent(QHideEvent *event)
{
    QAbstractButton::hideEvent(event);
    if (m_slide.state() == QAbstractAnimation::Running) {
        m_slide.stop();
        // The stopped slide would leave the knob partway, so it is put at the end that matches the
        // state.
        m_position = isChecked() ? 1.0 : 0.0;
    }
}

void ToggleSwitch::focusInEvent(QFocusEvent *event)
{
    QAbstractButton::focusInEvent(event);
    // SwitchCapsule reads this focus for its outline, and a focus change here does not repaint the
    // parent by itself.
    if (parentWidget())
        parentWidget()->update();
}

void ToggleSwitch::focusOutEvent(QFocusEvent *event)
{
    QAbstractButton::focusOutEvent(event);
    if (parentWidget())
        parentWidget()->update();
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, so the 1 px outline, centred on the edge, stays inside the
    // track's box.
    const QRectF track = QRectF(0, (height() - trackHeight) / 2.0, trackWidth, trackHeight).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal r = track.height() / 2.0;
    QColor fill = C::tileFill;
    const QColor on = C::withAlpha(C::accent, 0.85);
    fill.setRedF(fill.redF() + (on.redF() - fill.redF()) * m_position);
    fill.setGreenF(fill.greenF() + (on.greenF() - fill.greenF()) * m_position);
    fill.setBlueF(fill.blueF() + (on.blueF() - fill.blueF()) * m_position);
    p.setPen(QPen(hasFocus() ? C::accent : C::border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(track, r, r);

    const qreal knob = trackHeight - 2 * knobInset;
    const qreal left = track.left() + knobInset;
    const qreal right = track.right() - knobInset - knob;
    const QRectF knobRect(left + (right - left) * m_position, track.center().y() - knob / 2.0, knob, knob);
    p.setPen(Qt::NoPen);
    // The knob's colour flips at the halfway point instead of blending as the track does.
    p.setBrush(m_position > 0.5 ? QColor(Qt::white) : C::muted);
    p.drawEllipse(knobRect);
}

SwitchCapsule::SwitchCapsule(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_text(new QLabel(text, this))
    , m_switch(new ToggleSwitch(this))
{
    m_text->setTextFormat(Qt::PlainText);
    m_text->setFont(uiFont(13, QFont::DemiBold));
    C::setTextColor(m_text, C::textColor);
    // The switch paints no text, so a screen reader needs the label's words as its name.
    m_switch->setAccessibleName(text);
    m_text->setBuddy(m_switch);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 7, 8, 7);
    row->setSpacing(10);
    row->addWidget(m_text);
    row->addWidget(m_switch);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SwitchCapsule::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The focus mark: the whole capsule outlined in the accent, which reads whether the
    // switch is on (its track is then the accent colour itself) or off.
    drawCapsuleOutline(p, rect(), m_switch->hasFocus() ? C::accent : C::border);
}

void SwitchCapsule::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing outside the capsule cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        m_switch->click();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
