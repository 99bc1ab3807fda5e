#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What a desktop reads from an X11 top-level window to match it with its launcher and
// draw its icon. Empty results when the display cannot be opened or the property is
// missing or malformed.

// One picture of _NET_WM_ICON: width * height pixels, 0xAARRGGBB, rows top to bottom.
struct WindowIconPicture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

// The largest picture the window offers in _NET_WM_ICON.
WindowIconPicture largestWindowIcon(unsigned long windowId);

// WM_CLASS: the instance name and the class name.
std::vector<std::string> windowClass(unsigned long windowId);
