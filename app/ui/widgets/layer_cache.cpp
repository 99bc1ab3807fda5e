/*
 * Allocates the layer in device pixels: 100 × 50 at a ratio of 1.5 becomes 150 × 75 pixels.
 */
#include "ui/widgets/layer_cache.h"

bool prepareLayer(QPixmap &layer, QSizeF logicalSize, qreal devicePixelRatio)
{
    if (!layer.isNull() && layer.devicePixelRatio() == devicePixelRatio)
        return false;
    layer = QPixmap((logicalSize * devicePixelRatio).toSize());
    layer.setDevicePixelRatio(devicePixelRatio);
    layer.fill(Qt::transparent);
    return true;
}
