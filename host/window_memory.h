#pragma once

#include "window_rect.h"

#include <QList>
#include <QString>

#include <optional>

// The main window's size, place and maximised state, remembered across starts in
// window.json beside the program's other local options (never in settings.json, whose
// format is fixed): {"x": int, "y": int, "width": int, "height": int, "maximised": bool},
// the rectangle being the client's in logical pixels while not maximised.
struct RememberedWindow
{
    WindowRect rect;
    bool maximised = false;
    bool operator==(const RememberedWindow &) const = default;
};

// Absent when the file is missing, damaged, or holds a size no window can have.
std::optional<RememberedWindow> readRememberedWindow(const QString &file);
// Replaces the file in one step; false when it could not be written.
bool writeRememberedWindow(const QString &file, const RememberedWindow &window);

// Whether a remembered client rectangle can be used with these screens (their free
// areas): a good part of its top edge, where the title bar is grabbed, lies on one of
// them. A place left from a screen that is gone is not.
bool placeReachable(const WindowRect &rect, const QList<WindowRect> &screens);

// The remembered rectangle as it is used now: absent when its place is not reachable;
// refitted (fittedWindowRect) on the screen its title bar is on when it is too large
// for that screen with the frame, as after a change to a larger scale.
std::optional<WindowRect> usableRememberedRect(const WindowRect &rect, const QList<WindowRect> &screens);
