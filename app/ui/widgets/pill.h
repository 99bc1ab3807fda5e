#pragma once

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include "ui/widgets/pulse_dot.h"

// The coloured state chip: a capsule filled with the colour at alpha 0.12 and outlined
// at alpha 0.35, holding a dot (a pulsing PulseDot or a static 8-pixel dot), 7 pixels
// of space and the text in the colour, bold and letter-spaced. Sized to its content
// (10 pixels inside left and right, 5 above and below). A change of colour fades over
// 300 ms; a pulsing chip owns a pulse animation only while it pulses.
class Pill : public QWidget
{
    Q_OBJECT
public:
    static constexpr int colorTransitionMs = 300;
    // The height of every pill, whatever its text.
    static int standardHeight();

    explicit Pill(QWidget *parent = nullptr);
    Pill(const QString &text, const QColor &color, bool pulsing = false, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    bool isPulsing() const { return m_dot != nullptr; }
    void setPulsing(bool pulsing);

    // The colour drawn right now; differs from color() during a transition.
    QColor shownColor() const { return m_shown; }
    bool isTransitioning() const { return m_transition.state() == QAbstractAnimation::Running; }
    PulseDot *pulseDot() const { return m_dot; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void placeDot();
    void updateAccessibleText();
    QPointF dotCentre() const;

    QString m_text;
    QColor m_color;
    QColor m_shown;
    QPointer<PulseDot> m_dot;
    QVariantAnimation m_transition;
    QPixmap m_cache;
};
