/*
 * Paints rounded shapes with one-pixel outlines: cards through a cached pixmap, capsules straight
 * onto the caller's painter.
 */
#include "ui/widgets/card.h"

#include <QPainter>

CardCache::CardCache(QColor fill, QColor outline, qreal radius)
    : m_fill(fill)
    , m_outline(outline)
    , m_radius(radius)
{
}

void CardCache::draw(QPainter &painter, QSize size, qreal devicePixelRatio)
{
    if (size.isEmpty())
        return;
    // Sizes are compared in logical pixels: a 100x40 card at density 1.5 is stored as 150x60 and
    // reads back as 100x40. A null pixmap, as after invalidate(), also renders anew.
    if (m_pixmap.isNull() || m_pixmap.deviceIndependentSize().toSize() != size
        || m_pixmap.devicePixelRatio() != devicePixelRatio) {
        m_pixmap = QPixmap((QSizeF(size) * devicePixelRatio).toSize());
        m_pixmap.setDevicePixelRatio(devicePixelRatio);
        // A new pixmap starts with undefined contents, which would show outside the rounded
        // corners.
        m_pixmap.fill(Qt::transparent);
        QPainter p(&m_pixmap);
        p.setRenderHint(QPainter::Antialiasing, true);
        // The outline's centre runs half a pixel inside, so it lands on whole pixels.
        p.setPen(QPen(m_outline, 1));
        p.setBrush(m_fill);
        p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), m_radius, m_radius);
    }
    painter.drawPixmap(0, 0, m_pixmap);
}

void drawCapsuleOutline(QPainter &painter, const QRect &rect, const QColor &color)
{
    const QRectF area = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(color, 1));
    painter.setBrush(Qt::NoBrush);
    // A 20-pixel-high rect gives an area 19 high and a radius of 9.5.
    painter.drawRoundedRect(area, area.height() / 2.0, area.height() / 2.0);
}
