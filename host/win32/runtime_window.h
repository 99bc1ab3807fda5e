#pragma once
#ifdef _WIN32

#include "runtime_embedding.h"
#include "win32_window.h"

#include <memory>

// The main window: hosts the UI runtime's view, created from the LaunchPaths once the
// native window exists, and reveals itself only when the runtime has presented its
// first frame.
class RuntimeWindow : public Win32Window
{
public:
    explicit RuntimeWindow(const LaunchPaths &paths);
    ~RuntimeWindow() override;

protected:
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept override;
    bool AfterCreate() override;
    void BeforeDestroy() override;

private:
    LaunchPaths launch_paths_;
    std::unique_ptr<RuntimeViewController> view_controller_;
};

#endif
