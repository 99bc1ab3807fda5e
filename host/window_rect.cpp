#include "window_rect.h"

WindowRect scaledWindowRect(int originX, int originY, int width, int height, unsigned dpi)
{
    const double scale = double(dpi) / 96.0;
    return WindowRect{int(originX * scale), int(originY * scale), int(width * scale), int(height * scale)};
}

WindowRect fittedWindowRect(const WindowRect &available, int width, int height)
{
    const int roomWidth = available.width - 2 * frameMargin;
    const int roomHeight = available.height - frameTitleRoom - 2 * frameMargin;
    const int w = roomWidth < width ? (roomWidth > 0 ? roomWidth : 1) : width;
    const int h = roomHeight < height ? (roomHeight > 0 ? roomHeight : 1) : height;
    const int x = available.x + (available.width - w) / 2;
    const int y = available.y + frameTitleRoom + (available.height - frameTitleRoom - h) / 2;
    return WindowRect{x, y, w, h};
}
