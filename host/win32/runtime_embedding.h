#pragma once
#ifdef _WIN32

#include <windows.h>

#ifdef PELINOR_EMBEDDING_BUILD
#define PELINOR_EMBEDDING_API __declspec(dllexport)
#else
#define PELINOR_EMBEDDING_API __declspec(dllimport)
#endif

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the runtime needs to start the application. The paths are relative to the
// executable's folder, where the data folder ships.
struct LaunchPaths
{
    std::wstring assetsPath;    // "<data>\assets"
    std::wstring icuDataPath;   // "<data>\icudtl.dat"
    std::wstring appModulePath; // "<data>\app.so"
    std::vector<std::string> entrypointArguments;
    std::string entrypoint; // empty: the application's start-up

    static LaunchPaths FromBase(const std::wstring &dataFolder)
    {
        LaunchPaths paths;
        paths.assetsPath = dataFolder + L"\\assets";
        paths.icuDataPath = dataFolder + L"\\icudtl.dat";
        paths.appModulePath = dataFolder + L"\\app.so";
        return paths;
    }
};

// The UI runtime's desktop embedding, PelinorEmbedding.dll, linked when the program loads.
// It runs Qt inside the host's process: Qt's events flow through the host's own message
// loop, and the application module's root view lives in a native child window the host
// embeds.

// The UI runtime as the host sees it: a view controller that owns the runtime engine
// and one native view window. The host relies on nothing else.
class PELINOR_EMBEDDING_API RuntimeViewController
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
// engine from paths (relative paths are taken against the executable's folder): Qt, then
// the application module through its entry point. nullptr when the module cannot be
// loaded or declines to create a view. Should the module's start-up fail later, the
// embedding writes "Failed to create view controller." and ends the message loop with
// quit code 1.
PELINOR_EMBEDDING_API std::unique_ptr<RuntimeViewController> CreateRuntimeViewController(int width, int height, const LaunchPaths &paths);

// Re-attaches the runtime's own output streams after a console was allocated.
PELINOR_EMBEDDING_API void ResyncRuntimeOutputStreams();

// The DPI of a monitor (96 when Windows cannot tell).
PELINOR_EMBEDDING_API unsigned MonitorDpi(HMONITOR monitor);

#endif
