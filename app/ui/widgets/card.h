#pragma once

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QSize>

class QPainter;

// A one-pixel outline with semicircular ends around `rect`, on whole pixels. The
// painter's own render hints apply.
void drawCapsuleOutline(QPainter &painter, const QRect &rect, const QColor &color);

// A rounded card (fill, one-pixel outline) rendered once per size and screen density
// and then drawn from a pixmap; panels and tiles repaint often (a pulsing chip above
// them, scrolling) while the card itself never changes.
class CardCache
{
public:
    CardCache(QColor fill, QColor outline, qreal radius);

    // Draws the card covering (0, 0, size), or only its parts that reach into `exposed`
    // when given; renders its picture again only when the density changed.
    void draw(QPainter &painter, QSize size, qreal devicePixelRatio, const QRect &exposed = QRect());
    void invalidate() { m_pixmap = QPixmap(); }

private:
    QColor m_fill;
    QColor m_outline;
    qreal m_radius;
    QPixmap m_pixmap;
};
