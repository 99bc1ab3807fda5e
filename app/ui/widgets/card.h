#pragma once

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QSize>

class QPainter;

// A one-pixel outline with semicircular ends around `rect`, on whole pixels. The
// painter's own render hints apply.
void drawCapsuleOutline(QPainter &painter, const QRect &rect, const QColor &color);

// A rounded card (fill, one-pixel outline) rendered once and then drawn from a pixmap;
// panels and tiles repaint often (a pulsing chip above them, scrolling) while the card
// itself never changes. On a screen of whole-pixel density only a small card is kept:
// its corners are drawn as they are and its middle row and column stretched, which gives
// the same pixels as the card rendered at full size, for a few kB instead of a pixmap of
// the whole card (1.7 MB for the dashboard's top panel). Other densities keep the card
// at full size, rendered again when the size or the density changes.
class CardCache
{
public:
    CardCache(QColor fill, QColor outline, qreal radius);

    // Draws the card covering (0, 0, size).
    void draw(QPainter &painter, QSize size, qreal devicePixelRatio);
    void invalidate()
    {
        m_pixmap = QPixmap();
        m_patch = QPixmap();
    }

private:
    // The card of `size` (logical pixels) at `devicePixelRatio`, as one pixmap.
    QPixmap render(QSize size, qreal devicePixelRatio) const;

    QColor m_fill;
    QColor m_outline;
    qreal m_radius;
    QPixmap m_pixmap;
    QPixmap m_patch;
};
