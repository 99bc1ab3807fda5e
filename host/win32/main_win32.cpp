// PelinorDesk for Windows: opens the main window, starts the UI runtime with the launch
// paths next to the executable, and runs the message loop until the window is closed.
#ifdef _WIN32
#include "console.h"
#include "runtime_embedding.h"
#include "runtime_window.h"
#include "utf8.h"

#include <objbase.h>
#include <windows.h>

int APIENTRY wWinMain(HINSTANCE instance, HINSTANCE previous, wchar_t *commandLine, int showCommand)
{
    (void)instance;
    (void)previous;
    (void)commandLine;
    (void)showCommand; // the window always opens in its normal state

    // From a console: write to it. Under a debugger without one: open our own.
    if (!AttachParentConsole() && IsDebuggerPresent())
        OpenDebugConsole();

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    LaunchPaths paths = LaunchPaths::FromBase(L"data");
    paths.entrypointArguments = CollectArguments();

    RuntimeWindow window(paths);
    if (!window.Open(L"Pelinor", Win32Window::Point{10, 10}, Win32Window::Size{1280, 720}))
        return 1;
    window.SetExitOnClose(true);

    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }

    CoUninitialize();
    // 0 after the window was closed; 1 when the module's start-up failed after its view
    // existed (the embedding ends the loop with that code).
    return int(message.wParam);
}
#endif
