/*
 * Turns the user's light or dark app setting into a title bar look. The setting is read from the
 * registry, mapped to a theme by a function that touches no system state, and handed to the
 * desktop window manager.
 */
#ifdef _WIN32
#include "system_theme.h"

#include <dwmapi.h>

namespace {
// DWMWA_USE_IMMERSIVE_DARK_MODE; older SDK headers do not name it.
constexpr DWORD immersiveDarkModeAttribute = 20;
} // namespace

TitleBarTheme titleBarThemeFor(std::optional<DWORD> appsUseLightTheme)
{
    if (!appsUseLightTheme)
        return TitleBarTheme::unchanged;
    return *appsUseLightTheme == 0 ? TitleBarTheme::dark : TitleBarTheme::light;
}

std::optional<DWORD> readAppsUseLightTheme()
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    // The type flag makes the read fail for a value that is not a DWORD, so that case ends as
    // absent too.
    const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER,
                                        L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                                        L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

void ApplySystemTheme(HWND window)
{
    const TitleBarTheme theme = titleBarThemeFor(readAppsUseLightTheme());
    if (theme == TitleBarTheme::unchanged)
        return;
    // The attribute takes a four-byte BOOL; a one-byte C++ bool would pass the wrong size.
    const BOOL dark = theme == TitleBarTheme::dark ? TRUE : FALSE;
    // Fails harmlessly before Windows 10 20H1: the title bar keeps its default look.
    DwmSetWindowAttribute(window, immersiveDarkModeAttribute, &dark, sizeof(dark));
}
#endif
