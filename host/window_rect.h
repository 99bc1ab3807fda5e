#pragma once

// The outer window rectangle in physical pixels for a logical origin and size at a
// monitor's DPI: each value multiplied by DPI / 96 and truncated toward zero.
struct WindowRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowRect &) const = default;
};

WindowRect scaledWindowRect(int originX, int originY, int width, int height, unsigned dpi);
