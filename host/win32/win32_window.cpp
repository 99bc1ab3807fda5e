#ifdef _WIN32
#include "win32_window.h"

#include "resource.h"
#include "runtime_embedding.h"
#include "system_theme.h"
#include "window_rect.h"

namespace {

constexpr const wchar_t windowClassName[] = L"PELINOR_DESK_WINDOW";

// Counts Win32Window objects, not native windows: an object that was never opened, or whose window
// is already closed, still keeps the class registered.
int liveWindows = 0;
bool classRegistered = false;

bool registerWindowClass()
{
    if (classRegistered)
        return true;
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = StaticWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(IDI_APP_ICON));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = windowClassName;
    // Only a class that really exists counts, so a failed registration is retried on
    // the next Open instead of being taken for done.
    classRegistered = RegisterClassW(&windowClass) != 0;
    return classRegistered;
}

void unregisterWindowClass()
{
    if (!classRegistered)
        return;
    // Fails while a window of the class is still being destroyed (Teardown re-entered
    // from WM_DESTROY); the outer Teardown then tries again once the window is gone.
    if (UnregisterClassW(windowClassName, GetModuleHandleW(nullptr)))
        classRegistered = false;
}

// Looked up at run time: the function exists only from Windows 10 1607 on.
void enableNonClientDpiScaling(HWND window)
{
    HMODULE user32 = LoadLibraryA("User32.dll");
    if (!user32)
        return;
    using EnableNonClientDpiScalingFn = BOOL(WINAPI *)(HWND);
    auto enable = reinterpret_cast<EnableNonClientDpiScalingFn>(
        reinterpret_cast<void *>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
    if (enable)
        enable(window);
    FreeLibrary(user32);
}

} // namespace

Win32Window::Win32Window()
{
    ++liveWindows;
}

Win32Window::~Win32Window()
{
    // Lowered before Teardown, which compares the count with 0: for the last object it goes from 1
    // to 0 here, and the class is unregistered. In the other order the class would stay
    // registered.
    --liveWindows;
    Teardown();
}

int Win32Window::LiveWindowCount()
{
    return liveWindows;
}

bool Win32Window::IsClassRegistered()
{
    return classRegistered;
}

bool Win32Window::Open(const std::wstring &title, Point origin, Size size)
{
    const POINT point{origin.x, origin.y};
    HMONITOR monitor = MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST);
    return Open(title, scaledWindowRect(origin.x, origin.y, size.width, size.height, MonitorDpi(monitor)));
}

bool Win32Window::Open(const std::wstring &title, const WindowRect &rect)
{
    Teardown();
    if (!registerWindowClass())
        return false;

    HWND window = CreateWindowExW(0, windowClassName, title.c_str(), WS_OVERLAPPEDWINDOW, rect.x, rect.y,
                                  rect.width, rect.height, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!window)
        return false;
    ApplySystemTheme(window);
    return AfterCreate();
}

void Win32Window::Reveal()
{
    revealed_ = true;
    if (window_handle_ && !start_hidden_)
        ShowWindow(window_handle_, reveal_maximised_ ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
}

void Win32Window::SetStartHidden(bool hidden)
{
    start_hidden_ = hidden;
}

void Win32Window::BringToFront()
{
    if (!window_handle_ || !revealed_)
        return;
    if (!IsWindowVisible(window_handle_))
        ShowWindow(window_handle_, SW_SHOW);
    if (IsIconic(window_handle_))
        ShowWindow(window_handle_, SW_RESTORE);
    SetForegroundWindow(window_handle_);
}

void Win32Window::Teardown()
{
    // Runs twice when the window is destroyed from here, since DestroyWindow sends WM_DESTROY and
    // that calls Teardown again. An override must accept having nothing left to release.
    BeforeDestroy();
    child_content_ = nullptr;
    if (window_handle_) {
        // Forgotten first: WM_DESTROY re-enters Teardown and must not destroy it twice.
        HWND window = window_handle_;
        window_handle_ = nullptr;
        DestroyWindow(window);
    }
    if (liveWindows == 0)
        unregisterWindowClass();
}

void Win32Window::EmbedContent(HWND child)
{
    child_content_ = child;
    if (!window_handle_ || !child)
        return;
    // Comes before the move, because a child's position is measured from its parent's client area.
    SetParent(child, window_handle_);
    const RECT frame = GetClientArea();
    MoveWindow(child, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
    SetFocus(child);
}

void Win32Window::FocusContent()
{
    if (!child_content_)
        return;
    HWND focused = GetFocus();
    if (focused != child_content_ && !IsChild(child_content_, focused))
        SetFocus(child_content_);
}

void Win32Window::SetExitOnClose(bool exitOnClose)
{
    exit_on_close_ = exitOnClose;
}

RECT Win32Window::GetClientArea() const
{
    RECT frame{};
    if (window_handle_)
        GetClientRect(window_handle_, &frame);
    return frame;
}

bool Win32Window::AfterCreate()
{
    return true;
}

void Win32Window::BeforeDestroy()
{
}

LRESULT Win32Window::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_DESTROY:
        window_handle_ = nullptr;
        Teardown();
        if (exit_on_close_)
            PostQuitMessage(0);
        return 0;
    case WM_DPICHANGED: {
        const RECT *suggested = reinterpret_cast<const RECT *>(lparam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SIZE:
        if (child_content_) {
            const RECT frame = GetClientArea();
            MoveWindow(child_content_, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                       TRUE);
        }
        return 0;
    case WM_ACTIVATE:
        // Activated (not while minimised): the keyboard goes to the content, which hands
        // it on to the view inside.
        if (LOWORD(wparam) != WA_INACTIVE && HIWORD(wparam) == 0)
            FocusContent();
        return 0;
    case WM_PARENTNOTIFY:
        // A click anywhere in the content brings the keyboard back to it, even when the
        // window was active already and the focus had gone elsewhere.
        switch (LOWORD(wparam)) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_XBUTTONDOWN:
            FocusContent();
            break;
        default:
            break;
        }
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE; // no unsaved work to ask the user about
    case WM_ENDSESSION:
        // Windows ends the process once this returns: the shut-down runs now, in full.
        if (wparam)
            Teardown();
        return 0;
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        ApplySystemTheme(window);
        return 0;
    default:
        // The window the message came for, not the stored handle: after WM_DESTROY the
        // stored one is gone, and WM_NCDESTROY must still reach its default handling.
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

LRESULT CALLBACK StaticWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message == WM_NCCREATE) {
        const auto *create = reinterpret_cast<const CREATESTRUCTW *>(lparam);
        auto *that = static_cast<Win32Window *>(create->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(that));
        // Windows expects this call while WM_NCCREATE is being handled, before the title bar is
        // first laid out.
        enableNonClientDpiScaling(window);
        if (that)
            that->window_handle_ = window;
        return DefWindowProcW(window, message, wparam, lparam);
    }
    // Messages that arrive before WM_NCCREATE, such as WM_GETMINMAXINFO, find no object stored yet
    // and get the default handling.
    if (auto *that = reinterpret_cast<Win32Window *>(GetWindowLongPtrW(window, GWLP_USERDATA)))
        return that->HandleMessage(window, message, wparam, lparam);
    return DefWindowProcW(window, message, wparam, lparam);
}
#endif
