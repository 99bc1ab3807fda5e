#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QPointer>
#include <QSizeF>
#include <QWidget>

class PulseFrameClock;
class QPainter;

// One frame of the pulse: a halo of radius 3 + 5 × phase at alpha (1 − phase) × 0.5
// under a solid dot of radius 4, both centred on the area.
struct PulsePainter
{
    QColor color;
    qreal phase = 0;

    static qreal haloRadius(qreal phase);
    static qreal haloAlpha(qreal phase);
    static constexpr qreal dotRadius = 4;

    void paint(QPainter &painter, QSizeF size) const;
    bool shouldRepaint(const PulsePainter &old) const
    {
        return old.phase != phase || old.color != color;
    }
};

// The live part of a pulse dot: a phase running from 0 to 1 in 1400 ms and starting
// again at 0, taken from a monotonic clock so that frames may be skipped without the
// pulse drifting.
class PulseDotState
{
public:
    static constexpr int cycleMs = 1400;

    void start();
    bool isRunning() const { return m_clock.isValid(); }
    void stop() { m_clock.invalidate(); }
    // The phase now, 0 … 1 (0 while stopped).
    qreal phase() const;
    // The phase after a given time since the start.
    static qreal phaseAt(qint64 elapsedMs);

private:
    QElapsedTimer m_clock;
};

// The activity marker of a pulsing chip: a dot of one colour with a halo that grows
// and fades every 1.4 s. The dot sits at the centre of the widget; the widget is 18 ×
// 18 so that the halo (up to radius 8) is not clipped. The animation runs only while
// the dot is on screen: it stops on hide (which includes a minimised window) and only
// the dot's own small area is repainted, on the frames of the shared PulseFrameClock.
class PulseDot : public QWidget
{
    Q_OBJECT
public:
    explicit PulseDot(const QColor &color = QColor(), QWidget *parent = nullptr);
    ~PulseDot() override;

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    bool isAnimating() const { return m_animating; }
    qreal phase() const { return m_state.phase(); }

    QSize sizeHint() const override { return {18, 18}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void setAnimating(bool on);

    QColor m_color;
    PulseDotState m_state;
    bool m_animating = false;
    QPointer<PulseFrameClock> m_clock;
};
