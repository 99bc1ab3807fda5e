#include "ui/widgets/card.h"

#include <qdrawutil.h>
#include <QPainter>

#include <cmath>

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
    // Corners drawn once and the straight parts stretched between them: a card as tall
    // as a long list would otherwise be a picture of millions of pixels, drawn again at
    // each change of its height.
    const int corner = int(std::ceil(m_radius)) + 1;
    const bool pieces = size.width() > 2 * corner + 1 && size.height() > 2 * corner + 1;
    const QSize drawn = pieces ? QSize(2 * corner + 1, 2 * corner + 1) : size;
    if (m_pixmap.isNull() || m_pixmap.deviceIndependentSize().toSize() != drawn
        || m_pixmap.devicePixelRatio() != devicePixelRatio) {
        m_pixmap = QPixmap((QSizeF(drawn) * devicePixelRatio).toSize());
        m_pixmap.setDevicePixelRatio(devicePixelRatio);
        m_pixmap.fill(Qt::transparent);
        QPainter p(&m_pixmap);
        p.setRenderHint(QPainter::Antialiasing, true);
        // The outline's centre runs half a pixel inside, so it lands on whole pixels.
        p.setPen(QPen(m_outline, 1));
        p.setBrush(m_fill);
        p.drawRoundedRect(QRectF(0.5, 0.5, drawn.width() - 1, drawn.height() - 1), m_radius, m_radius);
    }
    if (!pieces) {
        painter.drawPixmap(0, 0, m_pixmap);
        return;
    }
    const QMargins margins(corner, corner, corner, corner);
    qDrawBorderPixmap(&painter, QRect(QPoint(0, 0), size), margins, m_pixmap,
                      QRect(QPoint(0, 0), drawn), margins, QTileRules(Qt::StretchTile));
}

void drawCapsuleOutline(QPainter &painter, const QRect &rect, const QColor &color)
{
    const QRectF area = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(color, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(area, area.height() / 2.0, area.height() / 2.0);
}
