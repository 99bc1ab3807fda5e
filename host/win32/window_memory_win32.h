#pragma once
#ifdef _WIN32

#include "window_place.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// window.json (see window_place.h) for the Win32 host, which has no Qt: beside the
// module's own options, in its folder (%APPDATA%\Quillmark, or the temporary folder's
// when APPDATA is not set), holding the whole window's normal rectangle in screen pixels.
std::wstring WindowMemoryFile();

// Absent when the file is missing, is not a plain file of a plausible size, or its text
// is no memory (parseRememberedWindow).
std::optional<RememberedWindow> ReadWindowMemory(const std::wstring &file);

// Replaces the file in one step, making its folder when it is missing; false when it
// could not be written.
bool WriteWindowMemory(const std::wstring &file, const RememberedWindow &window);

// The free area (without the taskbar) of every monitor there is now, in screen pixels.
std::vector<WindowRect> MonitorWorkAreas();

// What to keep of `window` now: its normal rectangle (the one it goes back to from
// maximised or minimised) in screen pixels, and whether it is maximised.
std::optional<RememberedWindow> CurrentWindowPlace(HWND window);

#endif
