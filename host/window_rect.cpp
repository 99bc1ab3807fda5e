/*
 * Turns a logical rectangle into physical pixels; 101 at 144 DPI gives 151.
 */
#include "window_rect.h"

WindowRect scaledWindowRect(int originX, int originY, int width, int height, unsigned dpi)
{
    const double scale = double(dpi) / 96.0;
    return WindowRect{int(originX * scale), int(originY * scale), int(width * scale), int(height * scale)};
}
