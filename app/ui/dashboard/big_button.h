#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>
#include <QVariantAnimation>

#include <utility>

// The hero panel's large push button: a 54-pixel bar filled with a left-to-right
// gradient, a white icon and a bold letter-spaced label. Enabled, it is fully opaque,
// glows in its first colour and shows a ripple where it is pressed; disabled, it is
// drawn at 0.35 opacity without glow and ignores presses. The opacity change animates
// over 250 ms. A press emits clicked(), the button's onPressed.
//
// The glow lies outside the bar, so the widget holding the button paints it (paintGlow):
// a child cannot draw beyond its own rectangle.
class BigButton : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int barHeight = 54;
    static constexpr qreal disabledOpacity = 0.35;

    BigButton(const QString &label, const QString &icon, std::pair<QColor, QColor> colors,
              QWidget *parent = nullptr);

    QString label() const { return text(); }
    QString icon() const { return m_icon; }
    std::pair<QColor, QColor> colors() const { return m_colors; }
    // The opacity being shown: 1 enabled, 0.35 disabled, in between while it changes.
    qreal shownOpacity() const { return m_opacity; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Paints this button's glow, at its current strength, onto the holder's painter,
    // whose coordinates are those of the button's parent.
    void paintGlow(QPainter &painter);
    // The part of the parent the glow may cover.
    QRect glowRect() const;

Q_SIGNALS:
    // The glow's strength changed: the widget painting it should repaint glowRect().
    void glowChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void paintFace(QPainter &painter);
    void animateOpacity();
    void startRipple(QPointF centre);

    QString m_icon;
    std::pair<QColor, QColor> m_colors;
    qreal m_opacity = 1.0;
    QVariantAnimation m_opacityAnimation;
    QVariantAnimation m_rippleAnimation;
    QPointF m_rippleCentre;
    qreal m_ripple = -1; // 0..1 while a ripple runs
    QPixmap m_glowCache;
    // The bar at rest as last drawn, and what it showed.
    struct FaceKey
    {
        QString text;
        qreal opacity = -1;
        bool focused = false;
        friend bool operator==(const FaceKey &, const FaceKey &) = default;
    };
    QPixmap m_faceCache;
    FaceKey m_faceKey;
};
