#ifdef _WIN32
#include "runtime_window.h"

#include "instance_lock.h"
#include "window_memory_win32.h"

#include <cstdio>

namespace {
constexpr UINT_PTR rememberTimer = 1;
// Long enough that a drag or a resize writes once, when it ends, not at every step.
constexpr UINT rememberDelayMs = 750;
} // namespace

RuntimeWindow::RuntimeWindow(const LaunchPaths &paths)
    : launch_paths_(paths)
{
}

RuntimeWindow::~RuntimeWindow()
{
    // The base destructor can no longer reach this class's BeforeDestroy.
    view_controller_.reset();
}

bool RuntimeWindow::AfterCreate()
{
    if (!Win32Window::AfterCreate())
        return false;
    const RECT frame = GetClientArea();
    view_controller_ = CreateRuntimeViewController(frame.right - frame.left, frame.bottom - frame.top, launch_paths_);
    if (!view_controller_ || !view_controller_->HasEngine() || !view_controller_->ViewWindow()) {
        std::fputs("Failed to create view controller.\n", stderr);
        std::fflush(stderr);
        return false;
    }
    // No plugins to register.
    EmbedContent(view_controller_->ViewWindow());
    view_controller_->SetNextFrameCallback([this] { Reveal(); });
    // So a frame is pending even if the first one was finished before the callback was set.
    view_controller_->ForceRedraw();
    return true;
}

void RuntimeWindow::BeforeDestroy()
{
    view_controller_.reset();
}

void RuntimeWindow::RememberPlace()
{
    HWND window = GetHandle();
    if (memory_file_.empty() || !window || !IsWindowVisible(window))
        return;
    if (const std::optional<RememberedWindow> place = CurrentWindowPlace(window);
        place && !WriteWindowMemory(memory_file_, *place)) {
        std::fputs("The window's size and place could not be saved.\n", stderr);
        std::fflush(stderr);
    }
}

LRESULT RuntimeWindow::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_MOVE:
    case WM_SIZE:
        // Each step of a drag starts the wait again.
        if (!memory_file_.empty() && IsWindowVisible(window))
            SetTimer(window, rememberTimer, rememberDelayMs, nullptr);
        break;
    case WM_TIMER:
        if (wparam == rememberTimer) {
            KillTimer(window, rememberTimer);
            // Minimised, the place it goes back to is the one kept already.
            if (!IsIconic(window))
                RememberPlace();
            return 0;
        }
        break;
    case WM_CLOSE:
        KillTimer(window, rememberTimer);
        RememberPlace();
        break;
    case WM_ENDSESSION:
        if (wparam)
            RememberPlace();
        break;
    default:
        break;
    }
    if (view_controller_) {
        if (const std::optional<LRESULT> result =
                view_controller_->HandleTopLevelWindowProc(window, message, wparam, lparam))
            return *result;
    }
    if (message == InstanceLock::BringToFrontMessage()) {
        BringToFront();
        return 0;
    }
    if (message == WM_FONTCHANGE && view_controller_)
        view_controller_->ReloadSystemFonts();
    return Win32Window::HandleMessage(window, message, wparam, lparam);
}
#endif
