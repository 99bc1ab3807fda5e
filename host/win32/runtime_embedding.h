#pragma once
#ifdef _WIN32

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the runtime needs to start the application. The paths are relative to the
// executable's folder, where the data folder ships.
struct LaunchPaths
{
    std::wstring assetsPath;   // "<data>\assets"
    std::wstring icuDataPath;  // "<data>\icudtl.dat"
    std::wstring appModulePath; // "<data>\app.so"
    std::vector<std::string> entrypointArguments;
    std::string entrypoint; // empty: the application's start-up

    static LaunchPaths FromBase(const std::wstring &dataFolder);
};

// The UI runtime as the host sees it: a view controller that owns the runtime engine
// and one native view window. The host relies on nothing else.
class RuntimeViewController
{
public:
    virtual ~RuntimeViewController() = default;

    virtual bool HasEngine() const = 0;
    // The native window of the runtime's view; nullptr when there is no view.
    virtual HWND ViewWindow() const = 0;
    // Calls callback once, on the main thread, after the next frame has been presented.
    virtual void SetNextFrameCallback(std::function<void()> callback) = 0;
    virtual void ForceRedraw() = 0;
    // Offers a top-level window message; a value when the runtime handled it.
    virtual std::optional<LRESULT> HandleTopLevelWindowProc(HWND window, UINT message, WPARAM wparam,
                                                           LPARAM lparam) = 0;
    virtual void ReloadSystemFonts() = 0;
};

// Creates a controller whose view is width x height physical pixels, starting the
// engine from paths; nullptr when the runtime cannot start.
std::unique_ptr<RuntimeViewController> CreateRuntimeViewController(int width, int height, const LaunchPaths &paths);

// Re-attaches the runtime's own output streams after a console was allocated.
void ResyncRuntimeOutputStreams();

#endif
