#pragma once

#include "window_rect.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The main window's size, place and maximised state, remembered across starts in
// window.json beside the program's other local options (never in settings.json, whose
// format is fixed): {"x": int, "y": int, "width": int, "height": int, "maximised": bool}.
// The rectangle is what the host opens its window with, as it was while not maximised:
// on Linux the client's, in logical pixels; on Windows the whole window's (frame and
// title bar included), in screen pixels. No Qt here: the Win32 host uses it too.
struct RememberedWindow
{
    WindowRect rect;
    bool maximised = false;
    bool operator==(const RememberedWindow &) const = default;
};

// The file's text read back. Absent when it is damaged, lacks a field, holds a field of
// the wrong kind, or a size no window can have.
std::optional<RememberedWindow> parseRememberedWindow(std::string_view text);
// The file's text for `window`.
std::string rememberedWindowText(const RememberedWindow &window);

// Whether a remembered client rectangle can be used with these screens (their free
// areas): a good part of its top edge, where the title bar is grabbed, lies on one of
// them. A place left from a screen that is gone is not.
bool placeReachable(const WindowRect &rect, const std::vector<WindowRect> &screens);

// The remembered client rectangle as it is used now: absent when its place is not
// reachable; refitted (fittedWindowRect) on the screen its title bar is on when it is
// too large for that screen with the frame, as after a change to a larger scale.
std::optional<WindowRect> usableRememberedRect(const WindowRect &rect, const std::vector<WindowRect> &screens);

// The same for a whole window's rectangle, whose top edge is its title bar: absent when
// that is on no screen; made smaller and centred on its screen when it does not fit
// there.
std::optional<WindowRect> usableRememberedFrame(const WindowRect &frame, const std::vector<WindowRect> &screens);
