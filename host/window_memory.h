#pragma once

#include "window_place.h"

#include <QString>

#include <optional>

// window.json (see window_place.h) read and written as files.

// Absent when the file is missing, is not a regular file of a plausible size, or its
// text is no memory (parseRememberedWindow).
std::optional<RememberedWindow> readRememberedWindow(const QString &file);
// Replaces the file in one step; false when it could not be written.
bool writeRememberedWindow(const QString &file, const RememberedWindow &window);
