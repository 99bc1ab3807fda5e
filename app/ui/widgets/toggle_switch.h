#pragma once

#include <QAbstractButton>
#include <QVariantAnimation>
#include <QWidget>

class QLabel;

// An on/off switch: a rounded track with a round knob that slides to the right and
// fills the track with the accent colour when on. Checkable; Space toggles it.
class ToggleSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int trackWidth = 40;
    static constexpr int trackHeight = 22;

    explicit ToggleSwitch(QWidget *parent = nullptr);

    QSize sizeHint() const override { return {trackWidth, trackHeight}; }
    QSize minimumSizeHint() const override { return sizeHint(); }
    // Where the knob is drawn: 0 off, 1 on, in between while it slides.
    qreal knobPosition() const { return m_position; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // The capsule around the switch draws its focus mark too.
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void slideTo(bool on);

    qreal m_position = 0;
    QVariantAnimation m_slide;
};

// A text and a switch side by side inside a capsule (one-pixel border outline,
// semicircular ends). A click on the text works the switch too.
class SwitchCapsule : public QWidget
{
    Q_OBJECT
public:
    SwitchCapsule(const QString &text, QWidget *parent = nullptr);

    ToggleSwitch *toggle() const { return m_switch; }
    QLabel *textLabel() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLabel *m_text;
    ToggleSwitch *m_switch;
};
