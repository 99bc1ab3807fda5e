#pragma once

#include <QPixmap>
#include <QSizeF>

// A static layer a widget draws once and then only copies. Returns true when `layer`
// must be drawn again (nothing cached yet, or the screen's pixel density changed); it is
// then already replaced by a transparent pixmap of `logicalSize` at that density, ready
// to paint on in logical coordinates. Widgets clear the layer themselves on resize or
// when what it shows changes.
bool prepareLayer(QPixmap &layer, QSizeF logicalSize, qreal devicePixelRatio);
