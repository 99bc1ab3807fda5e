#pragma once

#include "ui/widgets/card.h"

#include <QColor>
#include <QPixmap>
#include <QVariantAnimation>
#include <QWidget>

// The labelled value tile of the hero panel: an icon and a label, the figure in large
// equal-width digits with its unit, and a caption line; tile fill, one-pixel border,
// corner radius 12, 14 pixels inside. The figure "N/A" is drawn muted and never gets a
// unit. When the figure's text changes, the old figure cross-fades into the new one
// over 250 ms, drawn on the shared frame clock (FramePacer); setting the same text again
// does not animate.
class Metric : public QWidget
{
    Q_OBJECT
public:
    static constexpr int fadeMs = 250;

    explicit Metric(QWidget *parent = nullptr);
    // `icon` is a glyph of the icon font (see Icon in fonts.h).
    Metric(const QString &label, const QString &value, const QString &unit, const QColor &color,
           const QString &caption, const QString &icon, QWidget *parent = nullptr);

    QString label() const { return m_label; }
    void setLabel(const QString &label);
    QString value() const { return m_value.text; }
    void setValue(const QString &value);
    QString unit() const { return m_value.unit; }
    void setUnit(const QString &unit);
    QColor color() const { return m_value.color; }
    void setColor(const QColor &color);
    // Value, unit and colour at once, so that a fade starts from the old figure with
    // its own old unit and colour.
    void setFigure(const QString &value, const QString &unit, const QColor &color);
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    QString icon() const { return m_icon; }
    void setIcon(const QString &icon);

    // What the figure row shows for a value: the colour it is drawn in and whether the
    // unit is drawn after it.
    static QColor figureColor(const QString &value, const QColor &color);
    static bool showsUnit(const QString &value, const QString &unit);

    bool isFading() const { return m_fade.state() == QAbstractAnimation::Running; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    struct Figure
    {
        QString text;
        QString unit;
        QColor color;
    };
    void paintFigure(class QPainter &painter, const Figure &figure, qreal baseline) const;
    // Top of the figure row, and the row across the whole tile: what a fade repaints.
    qreal figureTop() const;
    QRect figureRect() const;
    // The caption's line across the whole tile.
    QRect captionRect() const;
    void updateAccessibleText();

    QString m_label;
    Figure m_value;
    Figure m_previous;
    QString m_caption;
    QString m_icon;
    qreal m_fadeProgress = 1;
    // The old and the new figure row while they fade, drawn once per fade.
    QPixmap m_fadeFrom;
    QPixmap m_fadeTo;
    QVariantAnimation m_fade;
    CardCache m_card;
};
