/*
 * Ties a widget's repaints to the shared frame clock while an animation is in its Running state. A
 * state change switches the subscription on or off through one method, and each tick asks the
 * optional test before it repaints. Reaching Stopped repaints once more without asking, so the end
 * state shows even between ticks.
 */
#include "ui/widgets/frame_pacer.h"

#include "ui/widgets/pulse_frame_clock.h"

#include <QAbstractAnimation>
#include <QWidget>

FramePacer::FramePacer(QWidget *widget, QAbstractAnimation *animation, std::function<QRect()> area,
                       std::function<bool()> worthAFrame)
    : QObject(widget)
    , m_widget(widget)
    , m_area(std::move(area))
    , m_worthAFrame(std::move(worthAFrame))
{
    connect(animation, &QAbstractAnimation::stateChanged, this, [this](QAbstractAnimation::State state) {
        setPacing(state == QAbstractAnimation::Running);
        if (state == QAbstractAnimation::Stopped)
            repaint();
    });
}

FramePacer::~FramePacer()
{
    setPacing(false);
}

void FramePacer::setPacing(bool on)
{
    // The connection handle doubles as the on/off flag, which keeps subscribe and unsubscribe
    // paired.
    if (on == bool(m_frames))
        return;
    if (on) {
        PulseFrameClock *clock = PulseFrameClock::instance();
        if (!clock)
            return;
        m_clock = clock;
        m_frames = connect(clock, &PulseFrameClock::frame, this, &FramePacer::frame);
        clock->subscribe(this);
        return;
    }
    disconnect(m_frames);
    m_frames = {};
    if (auto *clock = qobject_cast<PulseFrameClock *>(m_clock.data()))
        clock->unsubscribe(this);
}

void FramePacer::frame()
{
    if (!m_worthAFrame || m_worthAFrame())
        repaint();
}

void FramePacer::repaint()
{
    if (m_area)
        m_widget->update(m_area());
    else
        m_widget->update();
}
