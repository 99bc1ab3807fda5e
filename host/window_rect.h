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

// Room a window manager's frame takes: its title bar above the client, and a margin
// kept free round the frame.
constexpr int frameTitleRoom = 40;
constexpr int frameMargin = 16;

// The first client rectangle on a desktop with a window manager (Linux), in the units
// of `available` (the screen's area free of panels): the wanted size, made smaller
// where it does not fit with the frame, and centred so that the whole frame, title bar
// included, lies inside `available`.
WindowRect fittedWindowRect(const WindowRect &available, int width, int height);
