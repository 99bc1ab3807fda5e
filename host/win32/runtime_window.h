#pragma once
#ifdef _WIN32

#include "runtime_embedding.h"
#include "win32_window.h"

#include <memory>
#include <string>

// The main window: hosts the UI runtime's view, created from the LaunchPaths once the
// native window exists, and reveals itself only when the runtime has presented its
// first frame.
class RuntimeWindow : public Win32Window
{
public:
    explicit RuntimeWindow(const LaunchPaths &paths);
    ~RuntimeWindow() override;

    // Keeps the window's place in `file` (window.json) once a move, a resize or a
    // change to or from maximised has rested a moment, and when the window closes, so a
    // crash or a kill loses at most that moment. Nothing is kept without a file.
    void RememberPlaceIn(std::wstring file) { memory_file_ = std::move(file); }

protected:
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept override;
    bool AfterCreate() override;
    void BeforeDestroy() override;

private:
    void RememberPlace();

    LaunchPaths launch_paths_;
    std::wstring memory_file_;
    std::unique_ptr<RuntimeViewController> view_controller_;
};

#endif
