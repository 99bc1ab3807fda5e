#pragma once
#ifdef _WIN32

#include "window_rect.h"

#include <windows.h>

#include <string>

// A top-level native window with message routing to a C++ object. It opens hidden at a
// DPI-scaled rectangle, follows the user's light or dark title bar, and can host one
// child window that always fills its client area. Subclasses add content in AfterCreate
// and release it in BeforeDestroy.
class Win32Window
{
public:
    struct Point
    {
        int x = 0;
        int y = 0;
    };
    struct Size
    {
        int width = 0;
        int height = 0;
    };

    Win32Window();
    Win32Window(const Win32Window &) = delete;
    Win32Window &operator=(const Win32Window &) = delete;
    virtual ~Win32Window();

    // Creates the native window, hidden. Origin and size are logical pixels (96 DPI
    // units), scaled by the DPI of the monitor nearest the origin. False when the window
    // cannot be created or AfterCreate fails.
    bool Open(const std::wstring &title, Point origin, Size size);
    // The same at a rectangle in screen pixels, as it is (a remembered one).
    bool Open(const std::wstring &title, const WindowRect &screenRect);

    // The first frame is ready: shows the window (maximised when asked for before, else
    // in its normal state), unless it was to start hidden.
    void Reveal();
    void SetRevealMaximised(bool maximised) { reveal_maximised_ = maximised; }

    // When set before the first frame, the window stays hidden then (started at login,
    // into the tray) until BringToFront or the runtime shows it.
    void SetStartHidden(bool hidden);

    // Shows a hidden window, restores a minimised one and makes it the foreground one. A
    // window not revealed yet stays hidden: it shows itself with its first frame.
    void BringToFront();

    // Runs BeforeDestroy, destroys the native window if there is one, and unregisters
    // the window class once no window object is left.
    void Teardown();

    // Makes child the content: reparented into this window, filling the client area,
    // focused.
    void EmbedContent(HWND child);

    // Gives the keyboard focus to the content unless it, or a window inside it, has it.
    void FocusContent();

    // When set, destroying the window ends the message loop (quit code 0).
    void SetExitOnClose(bool exitOnClose);

    HWND GetHandle() const { return window_handle_; }

    // How many window objects are alive, and whether the window class is registered.
    static int LiveWindowCount();
    static bool IsClassRegistered();

protected:
    virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
    virtual bool AfterCreate();
    virtual void BeforeDestroy();

    RECT GetClientArea() const;

private:
    friend LRESULT CALLBACK StaticWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;

    bool exit_on_close_ = false;
    bool reveal_maximised_ = false;
    bool start_hidden_ = false;
    bool revealed_ = false;
    HWND window_handle_ = nullptr;
    HWND child_content_ = nullptr;
};

// The window procedure of the host's window class: routes every message to the window
// object stored with the native window.
LRESULT CALLBACK StaticWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;

#endif
