#include "ui/widgets/card.h"

#include <QPainter>

#include <cmath>

CardCache::CardCache(QColor fill, QColor outline, qreal radius)
    : m_fill(fill)
    , m_outline(outline)
    , m_radius(radius)
{
}

QPixmap CardCache::render(QSize size, qreal devicePixelRatio) const
{
    QPixmap pixmap((QSizeF(size) * devicePixelRatio).toSize());
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The outline's centre runs half a pixel inside, so it lands on whole pixels.
    p.setPen(QPen(m_outline, 1));
    p.setBrush(m_fill);
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), m_radius, m_radius);
    return pixmap;
}

void CardCache::draw(QPainter &painter, QSize size, qreal devicePixelRatio)
{
    if (size.isEmpty())
        return;
    // A corner with its outline, then one row or column that every straight stretch of
    // the card repeats.
    const int corner = int(std::ceil(m_radius)) + 1;
    const int patch = 2 * corner + 1;
    const int scale = int(devicePixelRatio);
    if (scale != devicePixelRatio || scale < 1 || size.width() < patch || size.height() < patch) {
        m_patch = QPixmap();
        if (m_pixmap.isNull() || m_pixmap.deviceIndependentSize().toSize() != size
            || m_pixmap.devicePixelRatio() != devicePixelRatio)
            m_pixmap = render(size, devicePixelRatio);
        painter.drawPixmap(0, 0, m_pixmap);
        return;
    }
    m_pixmap = QPixmap();
    if (m_patch.isNull() || m_patch.devicePixelRatio() != devicePixelRatio)
        m_patch = render(QSize(patch, patch), devicePixelRatio);

    // Logical edges of the three columns and rows of the target, and the device pixels of
    // the patch's; the middle is stretched without smoothing, so it repeats exactly.
    const int xs[] = {0, corner, size.width() - corner, size.width()};
    const int ys[] = {0, corner, size.height() - corner, size.height()};
    const int ps[] = {0, corner * scale, (corner + 1) * scale, patch * scale};
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QRect target(QPoint(xs[column], ys[row]), QPoint(xs[column + 1] - 1, ys[row + 1] - 1));
            const QRect source(QPoint(ps[column], ps[row]), QPoint(ps[column + 1] - 1, ps[row + 1] - 1));
            painter.drawPixmap(target, m_patch, source);
        }
    }
    painter.restore();
}

void drawCapsuleOutline(QPainter &painter, const QRect &rect, const QColor &color)
{
    const QRectF area = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(color, 1));
    painter.setBrush(Qt::NoBrush);
    // A 20-pixel-high rect gives an area 19 high and a radius of 9.5.
    painter.drawRoundedRect(area, area.height() / 2.0, area.height() / 2.0);
}
