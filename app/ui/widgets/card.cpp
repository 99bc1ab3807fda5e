#include "ui/widgets/card.h"

#include <QPainter>

#include <cmath>

CardCache::CardCache(QColor fill, QColor outline, qreal radius)
    : m_fill(fill)
    , m_outline(outline)
    , m_radius(radius)
{
}

void CardCache::draw(QPainter &painter, QSize size, qreal devicePixelRatio, const QRect &exposed)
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
    // The nine pieces, each drawn only where the repaint reaches: most repaints of a
    // card are of a small part of it (a pulse dot, a figure).
    const int w = size.width();
    const int h = size.height();
    const int xs[] = {0, corner, w - corner, w};
    const int ys[] = {0, corner, h - corner, h};
    const int sx[] = {0, corner, corner + 1, 2 * corner + 1};
    const QRect reach = exposed.isNull() ? QRect(QPoint(0, 0), size) : exposed;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QRect target(QPoint(xs[column], ys[row]), QPoint(xs[column + 1] - 1, ys[row + 1] - 1));
            if (!target.intersects(reach))
                continue;
            const QRect source(QPoint(sx[column], sx[row]), QPoint(sx[column + 1] - 1, sx[row + 1] - 1));
            painter.drawPixmap(target, m_pixmap, QRectF(QPointF(source.topLeft()) * devicePixelRatio,
                                                        QSizeF(source.size()) * devicePixelRatio));
        }
    }
}

void drawCapsuleOutline(QPainter &painter, const QRect &rect, const QColor &color)
{
    const QRectF area = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(color, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(area, area.height() / 2.0, area.height() / 2.0);
}
