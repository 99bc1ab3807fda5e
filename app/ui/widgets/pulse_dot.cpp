/*
 * Animates a dot with a growing, fading halo, deriving each frame from elapsed time instead of
 * counting frames. Showing the widget starts its timer and subscribes it to the shared frame
 * clock; a tick requests a repaint, and painting reads the phase at that moment. Hiding or
 * destroying the widget disconnects and unsubscribes it.
 */
#include "ui/widgets/pulse_dot.h"

#include "ui/widgets/palette.h"
#include "ui/widgets/pulse_frame_clock.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

qreal PulsePainter::haloRadius(qreal phase)
{
    // std::clamp would let NaN through, so it becomes 0 first. Phase 0.5 gives a radius of 5.5.
    return 3 + 5 * std::clamp(std::isnan(phase) ? 0.0 : phase, 0.0, 1.0);
}

qreal PulsePainter::haloAlpha(qreal phase)
{
    return (1 - std::clamp(std::isnan(phase) ? 0.0 : phase, 0.0, 1.0)) * 0.5;
}

void PulsePainter::paint(QPainter &painter, QSizeF size) const
{
    const QPointF centre(size.width() / 2, size.height() / 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    const qreal halo = haloRadius(phase);
    painter.setBrush(C::withAlpha(color, haloAlpha(phase) * color.alphaF()));
    painter.drawEllipse(centre, halo, halo);
    painter.setBrush(color);
    painter.drawEllipse(centre, dotRadius, dotRadius);
    painter.restore();
}

void PulseDotState::start()
{
    // Hiding leaves this clock running, so a dot shown again picks up the phase it would have
    // reached anyway.
    if (!m_clock.isValid())
        m_clock.start();
}

qreal PulseDotState::phase() const
{
    return m_clock.isValid() ? phaseAt(m_clock.elapsed()) : 0.0;
}

qreal PulseDotState::phaseAt(qint64 elapsedMs)
{
    // A C++ remainder keeps the dividend's sign, so a cycle is added: -100 becomes 1300, while
    // 1500 becomes 100.
    const qint64 inCycle = ((elapsedMs % cycleMs) + cycleMs) % cycleMs;
    return qreal(inCycle) / cycleMs;
}

PulseDot::PulseDot(const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_color(color.isValid() ? color : C::muted)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

PulseDot::~PulseDot()
{
    setAnimating(false);
}

void PulseDot::setColor(const QColor &color)
{
    if (color == m_color || !color.isValid())
        return;
    m_color = color;
    update();
}

void PulseDot::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_state.start();
    setAnimating(true);
}

void PulseDot::hideEvent(QHideEvent *event)
{
    setAnimating(false);
    QWidget::hideEvent(event);
}

void PulseDot::setAnimating(bool on)
{
    // The destructor of a dot that is already hidden returns here, so it does not unsubscribe
    // twice.
    if (on == m_animating)
        return;
    m_animating = on;
    if (on) {
        m_clock = PulseFrameClock::instance();
        if (!m_clock)
            return;
        connect(m_clock, &PulseFrameClock::frame, this, qOverload<>(&QWidget::update), Qt::UniqueConnection);
        m_clock->subscribe(this);
    } else if (m_clock) {
        disconnect(m_clock, &PulseFrameClock::frame, this, nullptr);
        m_clock->unsubscribe(this);
    }
}

void PulseDot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PulsePainter{m_color, m_state.phase()}.paint(painter, size());
}
