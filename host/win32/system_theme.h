#pragma once
#ifdef _WIN32

#include <windows.h>

#include <optional>

// How the title bar should look, decided from the user's "AppsUseLightTheme" value.
enum class TitleBarTheme { unchanged, dark, light };

// The pure rule: 0 means Windows apps use the dark theme, any other value the light
// one, and a value that could not be read leaves the window as it is.
TitleBarTheme titleBarThemeFor(std::optional<DWORD> appsUseLightTheme);

// The current user's "AppsUseLightTheme" DWORD, absent when it is missing or not a DWORD.
std::optional<DWORD> readAppsUseLightTheme();

// Makes the window's title bar follow the user's app theme (dark or light); changes
// nothing when the setting cannot be read.
void ApplySystemTheme(HWND window);

#endif
