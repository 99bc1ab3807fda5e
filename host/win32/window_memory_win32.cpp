#ifdef _WIN32
#include "window_memory_win32.h"

namespace {
constexpr LONGLONG largestFile = 64 * 1024;

std::wstring environment(const wchar_t *name, bool &set)
{
    const DWORD needed = GetEnvironmentVariableW(name, nullptr, 0);
    set = needed > 0 || GetLastError() != ERROR_ENVVAR_NOT_FOUND;
    if (needed == 0)
        return {};
    std::wstring value(needed, L'\0');
    const DWORD length = GetEnvironmentVariableW(name, value.data(), needed);
    value.resize(length < needed ? length : 0);
    return value;
}
} // namespace

std::wstring WindowMemoryFile()
{
    // The module's rule for its folder: APPDATA as it is (even empty), else the
    // temporary folder.
    bool set = false;
    std::wstring base = environment(L"APPDATA", set);
    if (!set) {
        wchar_t temp[MAX_PATH + 1] = {};
        const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
        base.assign(temp, length <= MAX_PATH ? length : 0);
        while (base.size() > 1 && (base.back() == L'\\' || base.back() == L'/'))
            base.pop_back();
    }
    return base + L"\\Quillmark\\window.json";
}

std::optional<RememberedWindow> ReadWindowMemory(const std::wstring &file)
{
    HANDLE in = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
    if (in == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::optional<RememberedWindow> read;
    LARGE_INTEGER size{};
    // Only a plain file on a disk: a pipe or a device in its place must not hold the
    // start-up.
    if (GetFileType(in) == FILE_TYPE_DISK && GetFileSizeEx(in, &size) && size.QuadPart <= largestFile) {
        std::string text(size_t(size.QuadPart), '\0');
        DWORD got = 0;
        if (text.empty() || (ReadFile(in, text.data(), DWORD(text.size()), &got, nullptr) && got == text.size()))
            read = parseRememberedWindow(text);
    }
    CloseHandle(in);
    return read;
}

bool WriteWindowMemory(const std::wstring &file, const RememberedWindow &window)
{
    const size_t slash = file.find_last_of(L"\\/");
    if (slash != std::wstring::npos && slash > 0)
        CreateDirectoryW(file.substr(0, slash).c_str(), nullptr); // already there is fine
    const std::wstring part = file + L".part";
    HANDLE out = CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE)
        return false;
    const std::string text = rememberedWindowText(window);
    DWORD written = 0;
    const bool complete = WriteFile(out, text.data(), DWORD(text.size()), &written, nullptr) && written == text.size()
        && FlushFileBuffers(out);
    CloseHandle(out);
    // The old file stays whole until the new one is complete.
    if (!complete || !MoveFileExW(part.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(part.c_str());
        return false;
    }
    return true;
}

std::vector<WindowRect> MonitorWorkAreas()
{
    std::vector<WindowRect> areas;
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR monitor, HDC, LPRECT, LPARAM data) -> BOOL {
            MONITORINFO info{};
            info.cbSize = sizeof(info);
            if (GetMonitorInfoW(monitor, &info)) {
                const RECT &w = info.rcWork;
                reinterpret_cast<std::vector<WindowRect> *>(data)->push_back(
                    WindowRect{int(w.left), int(w.top), int(w.right - w.left), int(w.bottom - w.top)});
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&areas));
    return areas;
}

std::optional<RememberedWindow> CurrentWindowPlace(HWND window)
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (!window || !GetWindowPlacement(window, &placement))
        return std::nullopt;
    const bool maximised = IsZoomed(window) != FALSE;
    RECT normal{};
    if (!maximised && !IsIconic(window)) {
        GetWindowRect(window, &normal);
    } else {
        // The normal rectangle comes in workspace coordinates, which leave out a taskbar
        // on the top or left: back to screen coordinates on the monitor it is on.
        normal = placement.rcNormalPosition;
        MONITORINFO info{};
        info.cbSize = sizeof(info);
        if (GetMonitorInfoW(MonitorFromRect(&normal, MONITOR_DEFAULTTONEAREST), &info))
            OffsetRect(&normal, info.rcWork.left - info.rcMonitor.left, info.rcWork.top - info.rcMonitor.top);
    }
    return RememberedWindow{
        WindowRect{int(normal.left), int(normal.top), int(normal.right - normal.left), int(normal.bottom - normal.top)},
        maximised};
}
#endif
