#ifdef _WIN32
#include "runtime_window.h"

#include "instance_lock.h"

#include <cstdio>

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

LRESULT RuntimeWindow::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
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
