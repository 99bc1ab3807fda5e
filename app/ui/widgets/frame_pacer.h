#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>

class QAbstractAnimation;
class QWidget;

// Repaints a widget on the shared frame clock (PulseFrameClock) while an animation of
// it runs, instead of at every value the animation computes (about 60 a second). A
// transition then costs only the frames the eye needs, and they coincide with the pulse
// dots' frames, so one update of the screen carries them all. The animation keeps its
// own timing: its value is read at each frame, and a last repaint shows where it ended.
// Only `area` (the widget's whole rectangle when none is given) is repainted, and on a
// tick only when `worthAFrame` (when given) says the picture has moved enough to be seen.
class FramePacer : public QObject
{
    Q_OBJECT
public:
    FramePacer(QWidget *widget, QAbstractAnimation *animation, std::function<QRect()> area = {},
               std::function<bool()> worthAFrame = {});
    ~FramePacer() override;

    // Whether frames are being drawn for a running animation.
    bool isPacing() const { return m_frames; }

private:
    void setPacing(bool on);
    void repaint();
    void frame();

    QWidget *m_widget;
    std::function<QRect()> m_area;
    std::function<bool()> m_worthAFrame;
    QPointer<QObject> m_clock;
    QMetaObject::Connection m_frames;
};
