// PelinorDesk for Windows: opens the main window, starts the UI runtime with the launch
// paths next to the executable, and runs the message loop until the window is closed.
#ifdef _WIN32
#include "console.h"
#include "desktop_options.h"
#include "instance_lock.h"
#include "runtime_embedding.h"
#include "runtime_window.h"
#include "utf8.h"
#include "window_memory_win32.h"

#include <objbase.h>
#include <shobjidl.h>
#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

int APIENTRY wWinMain(HINSTANCE instance, HINSTANCE previous, wchar_t *commandLine, int showCommand)
{
    (void)instance;
    (void)previous;
    (void)commandLine;
    (void)showCommand; // the window always opens in its normal state

    // From a console: write to it. Under a debugger without one: open our own.
    if (!AttachParentConsole() && IsDebuggerPresent())
        OpenDebugConsole();

    const std::vector<std::string> arguments = CollectArguments();
    if (const std::optional<DesktopAnswer> answer = answerDesktopOption(
            std::vector<std::string_view>(arguments.begin(), arguments.end()), "PelinorDesk", PELINOR_VERSION)) {
        std::fputs(answer->text.c_str(), stdout);
        std::fflush(stdout);
        return answer->exitCode;
    }

    // Started at login with the program already running: nothing more happens.
    bool background = false;
    for (const std::string &argument : arguments)
        background = background || argument == backgroundOption;
    InstanceLock instanceLock(InstanceLock::DefaultName());
    switch (instanceLock.TryClaim(!background)) {
    case InstanceLock::Claim::first:
        break;
    case InstanceLock::Claim::raisedOther:
        std::fputs("Pelinor is already running; its window was brought to the front.\n", stdout);
        std::fflush(stdout);
        return 0;
    case InstanceLock::Claim::otherRunning:
        std::fputs("Pelinor is already running.\n", stdout);
        std::fflush(stdout);
        return 0;
    }

    // The id the Start-menu shortcut carries: Windows ties the window, the taskbar button
    // and the notifications to that entry (without it, notifications do not show).
    SetCurrentProcessExplicitAppUserModelID(L"" PELINOR_APP_ID);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    LaunchPaths paths = LaunchPaths::FromBase(L"data");
    paths.entrypointArguments = arguments;

    RuntimeWindow window(paths);
    // The first start's rectangle, then the one the user left, unless that is on no
    // monitor there is now.
    const POINT origin{10, 10};
    WindowRect place = scaledWindowRect(10, 10, 1280, 720, MonitorDpi(MonitorFromPoint(origin, MONITOR_DEFAULTTONEAREST)));
    const std::wstring memory = WindowMemoryFile();
    if (const std::optional<RememberedWindow> remembered = ReadWindowMemory(memory)) {
        if (const std::optional<WindowRect> usable = usableRememberedFrame(remembered->rect, MonitorWorkAreas())) {
            place = *usable;
            window.SetRevealMaximised(remembered->maximised);
        }
    }
    window.RememberPlaceIn(memory);
    window.SetStartHidden(background);
    if (!window.Open(L"Pelinor", place))
        return 1;
    window.SetExitOnClose(true);
    instanceLock.PublishWindow(window.GetHandle());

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
