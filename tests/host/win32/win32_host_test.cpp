// Checks of the Win32 host pieces, run under wine: text conversion, argument collection,
// the DPI rectangle, the title-bar theme rule and registry read, the window lifecycle,
// the runtime window's reveal-after-first-frame, and PelinorDesk.exe's resources.
#include "runtime_embedding.h"
#include "runtime_window.h"
#include "system_theme.h"
#include "utf8.h"
#include "win32_window.h"
#include "window_rect.h"

#include <windows.h>

#include <objbase.h>
#include <propkey.h>
#include <propvarutil.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Shared by both check macros; wmain turns it into the verdict line and the exit code.
int failures = 0;

// A failed check is counted and printed but does not leave the function, so code that depends on
// the result needs its own if and return. The do/while makes the macro a single statement, usable
// as an unbraced loop or if body.
#define CHECK(expr)                                                                                                    \
    do {                                                                                                               \
        if (!(expr)) {                                                                                                 \
            ++failures;                                                                                                \
            std::printf("FAIL %s:%d: %s\n", __FILE__, __LINE__, #expr);                                                \
        }                                                                                                              \
    } while (0)

// For checks in a loop over a table: the line number is the same for each row, so the row's name
// is printed as well.
#define CHECK_CASE(name, expr)                                                                                         \
    do {                                                                                                               \
        if (!(expr)) {                                                                                                 \
            ++failures;                                                                                                \
            std::printf("FAIL %s:%d [%s]: %s\n", __FILE__, __LINE__, name, #expr);                                     \
        }                                                                                                              \
    } while (0)

// Set in the environment of the copy that testCollectArguments starts; wmain looks for it to tell
// the child from the normal run.
const wchar_t childMarker[] = L"PELINOR_COLLECT_CHILD";
const wchar_t personalizeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

std::wstring ownFolder()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

// Drains the queue until predicate holds or a bounded number of rounds passed.
template <typename Predicate>
bool pumpUntil(Predicate predicate, int rounds = 200)
{
    // The predicate is tested before each round, so a condition that already holds costs no wait.
    // The default 200 rounds with 10 ms of sleep give about two seconds, plus the time spent in
    // the message handlers.
    for (int i = 0; i < rounds && !predicate(); ++i) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    }
    // Asked once more, so that a state reached in the very last round still counts.
    return predicate();
}

void testToUtf8()
{
    struct Case
    {
        const char *name;
        const wchar_t *input;
        std::string expected;
    };
    const wchar_t unpairedHigh[] = {L'a', 0xD800, L'b', 0};
    const wchar_t unpairedLow[] = {0xDC00, 0};
    const wchar_t reversedPair[] = {0xDE00, 0xD83D, 0};
    // Any unpaired surrogate makes the whole result empty: the valid a and b around the lone D800
    // are lost too, and no replacement character appears. An absent string gives the same result
    // as an empty one.
    const Case cases[] = {
        {"ascii", L"plain", "plain"},
        {"latin letters", L"Gr\u00FC\u00DFe", "Gr\xC3\xBC\xC3\x9F" "e"},
        {"surrogate pair", L"\U0001F600", "\xF0\x9F\x98\x80"},
        {"unpaired high surrogate", unpairedHigh, ""},
        {"unpaired low surrogate", unpairedLow, ""},
        {"reversed pair", reversedPair, ""},
        {"empty", L"", ""},
        {"absent", nullptr, ""},
    };
    for (const Case &c : cases)
        CHECK_CASE(c.name, ToUtf8(c.input) == c.expected);

    // Input beyond 32767 code units is cut off, not refused: of 40000 letters the first 32767 come
    // back.
    const std::wstring longText(40000, L'x');
    CHECK(ToUtf8(longText.c_str()) == std::string(32767, 'x'));
}

void testScaledWindowRect()
{
    struct Case
    {
        unsigned dpi;
        WindowRect expected;
    };
    const Case cases[] = {
        {96, {10, 10, 1280, 720}},
        {120, {12, 12, 1600, 900}},
        {144, {15, 15, 1920, 1080}},
        {168, {17, 17, 2240, 1260}},
    };
    for (const Case &c : cases) {
        // Kept in a named string because the macro is handed only a pointer to its text.
        const std::string name = std::to_string(c.dpi) + " dpi";
        CHECK_CASE(name.c_str(), scaledWindowRect(10, 10, 1280, 720, c.dpi) == c.expected);
    }
}

// The rule is checked first with plain values, then through the registry. The second part writes
// the current user's own AppsUseLightTheme value and deletes it at the end, which also sets up the
// case of the missing value.
void testTheme()
{
    CHECK(titleBarThemeFor(std::nullopt) == TitleBarTheme::unchanged);
    CHECK(titleBarThemeFor(0) == TitleBarTheme::dark);
    CHECK(titleBarThemeFor(1) == TitleBarTheme::light);

    // The real registry read: value 0, 1, missing, and a value of the wrong type.
    DWORD zero = 0;
    DWORD one = 1;
    CHECK(RegSetKeyValueW(HKEY_CURRENT_USER, personalizeKey, L"AppsUseLightTheme", REG_DWORD, &zero, sizeof(zero))
          == ERROR_SUCCESS);
    CHECK(titleBarThemeFor(readAppsUseLightTheme()) == TitleBarTheme::dark);
    CHECK(RegSetKeyValueW(HKEY_CURRENT_USER, personalizeKey, L"AppsUseLightTheme", REG_DWORD, &one, sizeof(one))
          == ERROR_SUCCESS);
    CHECK(titleBarThemeFor(readAppsUseLightTheme()) == TitleBarTheme::light);
    // A string that looks like the number for dark: the reader must go by the value's type and
    // report nothing, instead of parsing the text.
    const wchar_t text[] = L"0";
    CHECK(RegSetKeyValueW(HKEY_CURRENT_USER, personalizeKey, L"AppsUseLightTheme", REG_SZ, text, sizeof(text))
          == ERROR_SUCCESS);
    CHECK(titleBarThemeFor(readAppsUseLightTheme()) == TitleBarTheme::unchanged);
    RegDeleteKeyValueW(HKEY_CURRENT_USER, personalizeKey, L"AppsUseLightTheme");
    CHECK(titleBarThemeFor(readAppsUseLightTheme()) == TitleBarTheme::unchanged);
}

// In the child: the command line was built by the parent below.
int collectArgumentsChild()
{
    // The program's own name is not among the expected arguments, and the quoted one arrives whole
    // with its space.
    const std::vector<std::string> expected = {"plain", "Gr\xC3\xBC\xC3\x9F" "e w\xC3\xB6rld"};
    const std::vector<std::string> arguments = CollectArguments();
    for (const std::string &argument : arguments)
        std::printf("child argument: %s\n", argument.c_str());
    // 3 keeps a mismatch apart from the 1 that a normal run returns for failed checks.
    return arguments == expected ? 0 : 3;
}

// The arguments come from the process's real command line, so the test starts its own executable
// again with a known one and reads the verdict from the child's exit code.
void testCollectArguments()
{
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\" plain \"Gr\u00FC\u00DFe w\u00F6rld\"";
    // Must be set before CreateProcessW, which passes on the current environment. Without it the
    // child would run the whole suite and start a further child in turn.
    SetEnvironmentVariableW(childMarker, L"1");
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // data() supplies a writable buffer, as CreateProcessW may modify the command line in place.
    const BOOL started = CreateProcessW(self, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                        &startup, &process);
    // The child has its own copy by now; clearing it here keeps the marker from the programs
    // started by later tests.
    SetEnvironmentVariableW(childMarker, nullptr);
    CHECK(started);
    if (!started)
        return;
    CHECK(WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0);
    // Starts at a value that is not success, so a failing GetExitCodeProcess cannot pass for exit
    // code 0.
    DWORD code = 99;
    GetExitCodeProcess(process.hProcess, &code);
    CHECK(code == 0);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

// Records its lifecycle so the base class's promises can be checked.
class ProbeWindow : public Win32Window
{
public:
    // Setting this to false before Open plays a window whose content could not be created.
    bool afterCreateResult = true;
    int afterCreateCalls = 0;
    int beforeDestroyCalls = 0;

protected:
    // Called while Open runs; a false result makes Open itself fail, as the second block of
    // testWindowLifecycle checks.
    bool AfterCreate() override
    {
        ++afterCreateCalls;
        return afterCreateResult;
    }
    void BeforeDestroy() override { ++beforeDestroyCalls; }
};

// Each block ends the life of its window object at the closing brace, and the check after it sees
// whether the window class went too. The live count is global, so no other window object may exist
// while this runs.
void testWindowLifecycle()
{
    {
        ProbeWindow window;
        // The object counts from its construction, before any native window exists.
        CHECK(Win32Window::LiveWindowCount() == 1);
        CHECK(window.Open(L"Pelinor", {10, 10}, {1280, 720}));
        // Copied because GetHandle returns null after the close, while the checks further down
        // still need the old handle.
        HWND handle = window.GetHandle();
        CHECK(handle != nullptr);
        if (!handle)
            return; // nothing below can run without a window
        CHECK(Win32Window::IsClassRegistered());
        CHECK(!IsWindowVisible(handle)); // hidden until revealed

        // The outer rectangle follows the DPI of the monitor nearest the origin.
        const POINT origin{10, 10};
        const WindowRect expected =
            scaledWindowRect(10, 10, 1280, 720, MonitorDpi(MonitorFromPoint(origin, MONITOR_DEFAULTTONEAREST)));
        RECT outer{};
        GetWindowRect(handle, &outer);
        CHECK(outer.left == expected.x && outer.top == expected.y);
        CHECK(outer.right - outer.left == expected.width && outer.bottom - outer.top == expected.height);
        wchar_t title[32] = {};
        GetWindowTextW(handle, title, 32);
        CHECK(std::wstring(title) == L"Pelinor");
        // Comparing with the full mask demands all of the style's bits; a plain non-zero test
        // would accept any one of them.
        CHECK((GetWindowLongW(handle, GWL_STYLE) & WS_OVERLAPPEDWINDOW) == WS_OVERLAPPEDWINDOW);

        // The child content always fills the client area.
        HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, HWND_MESSAGE, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
        // The child starts at 5x5 under the message-only parent, so both the new parent and the
        // later size must come from the window under test.
        window.EmbedContent(child);
        CHECK(GetParent(child) == handle);
        // The size message is handled inside this call because the window belongs to this thread,
        // so the child can be measured at once without pumping.
        SetWindowPos(handle, nullptr, 0, 0, 900, 500, SWP_NOZORDER | SWP_NOACTIVATE);
        RECT client{};
        RECT content{};
        GetClientRect(handle, &client);
        GetClientRect(child, &content);
        // A client rectangle starts at 0,0, so right and bottom are its width and height.
        CHECK(content.right == client.right && content.bottom == client.bottom);

        window.Reveal();
        CHECK(IsWindowVisible(handle));

        // Closing destroys the window, runs BeforeDestroy and ends the message loop with 0.
        window.SetExitOnClose(true);
        // The hook may have run before this point, so the check below asks for an increase and not
        // for an exact count.
        const int before = window.beforeDestroyCalls;
        PostMessageW(handle, WM_CLOSE, 0, 0);
        MSG message{};
        int loops = 0;
        BOOL got = 0;
        // GetMessageW returns 0 for WM_QUIT and -1 for an error, and both stop the loop; the check
        // on got after it accepts only the first. The limit of 1000 counts messages, not time.
        while (loops++ < 1000 && (got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        CHECK(got == 0);
        // wParam of WM_QUIT carries the exit code that was posted.
        CHECK(message.message == WM_QUIT && message.wParam == 0);
        CHECK(!IsWindow(handle));
        CHECK(window.GetHandle() == nullptr);
        CHECK(window.beforeDestroyCalls > before);
        // One window object is still alive, so the class stays registered.
        CHECK(Win32Window::IsClassRegistered());
    }
    // The last window object is gone: the class is unregistered.
    CHECK(Win32Window::LiveWindowCount() == 0);
    CHECK(!Win32Window::IsClassRegistered());

    {
        ProbeWindow failing;
        failing.afterCreateResult = false;
        CHECK(!failing.Open(L"Pelinor", {10, 10}, {1280, 720}));
        // One call means that a failed set-up is not tried again.
        CHECK(failing.afterCreateCalls == 1);
    }
    CHECK(!Win32Window::IsClassRegistered());

    {
        // Opening again replaces the earlier native window.
        ProbeWindow window;
        // The same object is opened twice, so the second call has to destroy the first native
        // window before or while it makes its own.
        CHECK(window.Open(L"Pelinor", {10, 10}, {640, 480}));
        HWND first = window.GetHandle();
        CHECK(window.Open(L"Pelinor", {10, 10}, {640, 480}));
        CHECK(!IsWindow(first));
        CHECK(IsWindow(window.GetHandle()));
    }
    CHECK(!Win32Window::IsClassRegistered());
}

void testRuntimeWindowRevealsAfterFirstFrame()
{
    RuntimeWindow window(LaunchPaths::FromBase(L"data"));
    CHECK(window.Open(L"Pelinor", {10, 10}, {1280, 720}));
    HWND handle = window.GetHandle();
    if (!handle)
        return;
    // Nothing is shown before the runtime has presented a frame.
    CHECK(!IsWindowVisible(handle));
    // The view is already a child of the window while it is still hidden.
    HWND view = GetWindow(handle, GW_CHILD);
    CHECK(view != nullptr);
    // The messages have to be pumped here, since this test has no message loop of its own that
    // would let the window be revealed.
    CHECK(pumpUntil([handle] { return IsWindowVisible(handle) != 0; }));
    RECT client{};
    RECT content{};
    GetClientRect(handle, &client);
    GetClientRect(view, &content);
    CHECK(content.right == client.right && content.bottom == client.bottom);
}

std::wstring versionString(const std::vector<BYTE> &block, const wchar_t *name)
{
    wchar_t *value = nullptr;
    UINT length = 0;
    // Strings are looked up in the 040904b0 table only; one stored under another language or code
    // page comes back as empty.
    std::wstring query = std::wstring(L"\\StringFileInfo\\040904b0\\") + name;
    if (!VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void **>(&value), &length) || !value)
        return {};
    // value points into block, so the text is copied out. A missing string returns empty above and
    // then fails the caller's comparison.
    return std::wstring(value);
}

void testExecutableResources()
{
    const std::wstring exe = ownFolder() + L"PelinorDesk.exe";
    // Loaded as data only: the resources can be read, but no code of the executable runs.
    HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    CHECK(module != nullptr);
    if (!module)
        return;

#pragma pack(push, 2)
    // Must match the stored layout byte for byte. With 2-byte packing an entry takes 14 bytes;
    // default alignment would pad it to 16, and each entry after the first would be read from the
    // wrong place.
    struct GroupIconEntry
    {
        BYTE width, height, colours, reserved;
        WORD planes, bitCount;
        DWORD bytes;
        WORD id;
    };
    struct GroupIconHeader
    {
        WORD reserved, type, count;
    };
#pragma pack(pop)
    HRSRC group = FindResourceW(module, MAKEINTRESOURCEW(101), MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */);
    CHECK(group != nullptr);
    if (group) {
        const auto *header = static_cast<const GroupIconHeader *>(LockResource(LoadResource(module, group)));
        // The entries follow the 6-byte header directly, which is where header + 1 points.
        const auto *entries = reinterpret_cast<const GroupIconEntry *>(header + 1);
        std::vector<int> sizes;
        bool all32 = true;
        for (int i = 0; i < header->count; ++i) {
            // The width is a single byte and cannot hold 256, so the icon format stores 0 for it.
            sizes.push_back(entries[i].width == 0 ? 256 : entries[i].width);
            all32 = all32 && entries[i].bitCount == 32;
        }
        // The extra parentheses keep the commas in the braces from splitting the macro's argument.
        // The order of the sizes is checked as well.
        CHECK((sizes == std::vector<int>{16, 24, 32, 48, 64, 128, 256}));
        CHECK(all32);
    }

    HRSRC manifest = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24) /* RT_MANIFEST */);
    CHECK(manifest != nullptr);
    if (manifest) {
        const char *text = static_cast<const char *>(LockResource(LoadResource(module, manifest)));
        // The resource is not null-terminated, so its length comes from SizeofResource.
        const std::string body(text, SizeofResource(module, manifest));
        CHECK(body.find("level=\"asInvoker\" uiAccess=\"false\"") != std::string::npos);
        CHECK(body.find(">PerMonitorV2<") != std::string::npos);
        CHECK(body.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}") != std::string::npos);
    }
    FreeLibrary(module);

    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
    CHECK(size > 0);
    // The pointers that VerQueryValueW returns lie inside this buffer, so it must outlive their
    // use.
    std::vector<BYTE> block(size);
    CHECK(GetFileVersionInfoW(exe.c_str(), 0, size, block.data()));
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT fixedLength = 0;
    CHECK(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void **>(&fixed), &fixedLength) && fixed);
    if (fixed) {
        CHECK(fixed->dwFileVersionMS == 0x00010000 && fixed->dwFileVersionLS == 0x00000001);
        CHECK(fixed->dwProductVersionMS == 0x00010000 && fixed->dwProductVersionLS == 0x00000001);
    }
    CHECK(versionString(block, L"ProductName") == L"Pelinor");
    CHECK(versionString(block, L"FileDescription") == L"Pelinor");
    CHECK(versionString(block, L"ProductVersion") == L"1.0.0+1");
    CHECK(versionString(block, L"FileVersion") == L"1.0.0+1");
}

// An empty folder of the test's own under the temporary one.
std::wstring freshFolder(const std::wstring &name)
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + name;
    std::wstring from = folder + L'\0'; // the shell wants a double-terminated list
    SHFILEOPSTRUCTW remove{};
    remove.wFunc = FO_DELETE;
    remove.pFrom = from.c_str();
    remove.fFlags = FOF_NO_UI;
    SHFileOperationW(&remove);
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// A PelinorDesk.exe run with standard output and error in files, as from a console
// whose output is redirected.
struct DeskRun
{
    // Holds open handles only when started is true; finishDesk closes them, so it is called once
    // for a started run.
    PROCESS_INFORMATION process{};
    std::wstring outPath;
    std::wstring errPath;
    bool started = false;
};

// The TRUE in the attributes lets the child inherit the handle. CREATE_ALWAYS empties a file left
// by an earlier run, so old output cannot satisfy a check.
HANDLE inheritableFile(const std::wstring &path)
{
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Started with its own settings folder (APPDATA) when one is given, so a run never sees
// another run's settings.
DeskRun startDesk(const std::wstring &exe, const std::wstring &tag, const std::wstring &arguments = {},
                  const std::wstring &appData = {})
{
    DeskRun run;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    run.outPath = std::wstring(temp) + L"pelinor-" + tag + L".out";
    run.errPath = std::wstring(temp) + L"pelinor-" + tag + L".err";
    HANDLE out = inheritableFile(run.outPath);
    HANDLE err = inheritableFile(run.errPath);
    std::wstring commandLine = L"\"" + exe + L"\"";
    if (!arguments.empty())
        commandLine += L" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out;
    startup.hStdError = err;
    wchar_t savedAppData[MAX_PATH] = {};
    const bool hadAppData = GetEnvironmentVariableW(L"APPDATA", savedAppData, MAX_PATH) > 0;
    if (!appData.empty())
        SetEnvironmentVariableW(L"APPDATA", appData.c_str());
    run.started = CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                 &startup, &run.process) != 0;
    if (!appData.empty())
        SetEnvironmentVariableW(L"APPDATA", hadAppData ? savedAppData : nullptr);
    CloseHandle(out);
    CloseHandle(err);
    return run;
}

// The visible main window of the given process (with `hiddenToo`, shown or not); nullptr
// when none shows within the bound (a liveness limit for a loaded machine, not a speed
// claim).
HWND deskWindow(const DeskRun &run, int waitMs = 30000, bool hiddenToo = false)
{
    struct Search
    {
        DWORD processId;
        HWND found;
        bool hiddenToo;
    };
    for (int waited = 0; waited <= waitMs; waited += 50) {
        Search search{run.process.dwProcessId, nullptr, hiddenToo};
        EnumWindows(
            [](HWND window, LPARAM data) -> BOOL {
                auto *search = reinterpret_cast<Search *>(data);
                wchar_t className[64] = {};
                GetClassNameW(window, className, 64);
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                if (owner == search->processId && std::wstring(className) == L"PELINOR_DESK_WINDOW"
                    && (search->hiddenToo || IsWindowVisible(window))) {
                    search->found = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        if (search.found)
            return search.found;
        if (WaitForSingleObject(run.process.hProcess, 50) == WAIT_OBJECT_0)
            return nullptr;
    }
    return nullptr;
}

// Waits, then kills a program that outlasts the limit, so that a hang costs a failed check and
// leaves no process behind. The handles are invalid afterwards.
DWORD finishDesk(DeskRun &run, DWORD waitMs)
{
    const bool ended = WaitForSingleObject(run.process.hProcess, waitMs) == WAIT_OBJECT_0;
    CHECK(ended);
    if (!ended)
        TerminateProcess(run.process.hProcess, 99);
    DWORD code = 99;
    GetExitCodeProcess(run.process.hProcess, &code);
    CloseHandle(run.process.hThread);
    CloseHandle(run.process.hProcess);
    return code;
}

// A file that cannot be opened gives an empty text, so a search in it fails like one for missing
// output.
std::string fileText(const std::wstring &path)
{
    std::string text;
    if (FILE *file = _wfopen(path.c_str(), L"rb")) {
        char buffer[4096];
        size_t read = 0;
        while ((read = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
            text.append(buffer, read);
        std::fclose(file);
    }
    return text;
}

// The real entry point with the real embedding and module: PelinorDesk.exe opens its
// window at the rectangle for the display's DPI, shows it with the first frame (the bound
// is a liveness limit for a loaded machine, not a speed claim), prints the first log line to its console, and ends with exit code 0 when closed.
void testExecutableOpensAndClosesWithZero()
{
    // A settings folder of its own: no window left elsewhere by an earlier run.
    DeskRun run = startDesk(ownFolder() + L"PelinorDesk.exe", L"desk", {}, freshFolder(L"pelinor-desk"));
    CHECK(run.started);
    if (!run.started)
        return;
    HWND window = deskWindow(run);
    CHECK(window != nullptr);
    if (window) {
        RECT frame{};
        GetWindowRect(window, &frame);
        const WindowRect expected =
            scaledWindowRect(10, 10, 1280, 720, MonitorDpi(MonitorFromPoint(POINT{10, 10}, MONITOR_DEFAULTTONEAREST)));
        CHECK(frame.left == expected.x && frame.top == expected.y);
        CHECK(frame.right - frame.left == expected.width && frame.bottom - frame.top == expected.height);
        // The view fills the client area: the dashboard, not an empty window.
        HWND view = GetWindow(window, GW_CHILD);
        CHECK(view != nullptr);
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    CHECK(finishDesk(run, 20000) == 0);
    CHECK(fileText(run.outPath).find("[info] Ready. Press START BOOST to begin monitoring.") != std::string::npos);
}

// Without data\app.so beside it the program says so and ends with exit code 1, no window.
void testExecutableWithoutModuleFails()
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"pelinor-no-module\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring exe = folder + L"PelinorDesk.exe";
    CHECK(CopyFileW((ownFolder() + L"PelinorDesk.exe").c_str(), exe.c_str(), FALSE));
    // The embedding library is copied along, so that the module is the only piece absent from the
    // folder.
    CHECK(CopyFileW((ownFolder() + L"PelinorEmbedding.dll").c_str(), (folder + L"PelinorEmbedding.dll").c_str(),
                    FALSE));
    DeskRun run = startDesk(exe, L"no-module");
    CHECK(run.started);
    if (!run.started)
        return;
    CHECK(finishDesk(run, 20000) == 1);
    CHECK(fileText(run.errPath).find("Failed to create view controller.") != std::string::npos);
    // The files can be deleted now that the process has ended, and they go first because
    // RemoveDirectoryW removes only an empty folder.
    DeleteFileW(exe.c_str());
    DeleteFileW((folder + L"PelinorEmbedding.dll").c_str());
    RemoveDirectoryW(folder.c_str());
}

// Waits, within the bound, until the program's standard output holds text; false when it
// ended or the time ran out first.
bool waitForOutput(const DeskRun &run, const std::string &text, int waitMs = 20000)
{
    for (int waited = 0; waited <= waitMs; waited += 50) {
        if (fileText(run.outPath).find(text) != std::string::npos)
            return true;
        if (WaitForSingleObject(run.process.hProcess, 50) == WAIT_OBJECT_0)
            return fileText(run.outPath).find(text) != std::string::npos;
    }
    return false;
}

size_t occurrences(const std::string &text, const std::string &part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}


// A key pressed and released through Windows' own input, with modifiers held around it.
void sendKey(WORD key, std::initializer_list<WORD> modifiers = {})
{
    std::vector<INPUT> inputs;
    const auto push = [&inputs](WORD vk, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.wScan = WORD(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    };
    for (WORD modifier : modifiers)
        push(modifier, false);
    push(key, false);
    push(key, true);
    for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it)
        push(*it, true);
    SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
}

void clickAt(HWND window, int x, int y)
{
    POINT point{x, y};
    ClientToScreen(window, &point);
    SetCursorPos(point.x, point.y);
    INPUT inputs[2] = {};
    inputs[0].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].type = INPUT_MOUSE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, inputs, sizeof(INPUT));
}

// Where Windows' keyboard focus is in the program's interface thread.
HWND focusOf(HWND window)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info))
        return nullptr;
    return info.hwndFocus;
}

// The keyboard reaches the view: a click on the inactive window hands Windows' focus to
// Qt's window inside it, Tab moves from control to control, the Idle interval takes typed
// digits and Save writes them, Escape leaves the settings page without saving, and Ctrl+Q
// ends the program with 0. The saved file tells typed text that arrived from text that
// did not, and a second save after Escape tells whether Escape left the page.
void testKeyboardReachesTheView()
{
    const std::wstring appData = freshFolder(L"pelinor-keys");
    DeskRun run = startDesk(ownFolder() + L"PelinorDesk.exe", L"keys", {}, appData);
    CHECK(run.started);
    if (!run.started)
        return;
    HWND window = deskWindow(run);
    CHECK(window != nullptr);
    CHECK(waitForOutput(run, "[info] Ready. Press START BOOST to begin monitoring."));
    HWND container = window ? GetWindow(window, GW_CHILD) : nullptr;
    HWND view = container ? GetWindow(container, GW_CHILD) : nullptr;
    CHECK(view != nullptr);
    if (!view) {
        finishDesk(run, 0);
        return;
    }

    // Another window in front, then a click on an empty spot of the header.
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(other);
    pumpUntil([other] { return GetForegroundWindow() == other; }, 100);
    clickAt(window, 640, 30);
    CHECK_CASE("click", pumpUntil([window, view] { return focusOf(window) == view; }, 500));
    DestroyWindow(other);
    SetForegroundWindow(window);
    CHECK_CASE("activated", pumpUntil([window, view] { return focusOf(window) == view; }, 500));
    // The window active but the keyboard taken off the view (as a closing popup may leave
    // it): a click brings it back.
    const DWORD deskThread = GetWindowThreadProcessId(window, nullptr);
    if (AttachThreadInput(GetCurrentThreadId(), deskThread, TRUE)) {
        SetFocus(window);
        AttachThreadInput(GetCurrentThreadId(), deskThread, FALSE);
    }
    CHECK_CASE("focus taken away", pumpUntil([window] { return focusOf(window) == window; }, 500));
    clickAt(window, 640, 30);
    CHECK_CASE("click while active", pumpUntil([window, view] { return focusOf(window) == view; }, 500));

    // At a person's pace: each key is handled before the next is typed.
    const auto step = [&run](WORD key, std::initializer_list<WORD> modifiers = {}) {
        sendKey(key, modifiers);
        WaitForInputIdle(run.process.hProcess, 2000);
        Sleep(150);
    };
    // The header's first button (History) has the focus; Tab goes on by About to the
    // settings button, whose page opens with the back control focused. Buttons are
    // pressed with Space.
    step(VK_TAB);
    step(VK_TAB);
    step(VK_SPACE);
    for (int i = 0; i < 3; ++i) // Reset settings, Save, Idle (its text selected)
        step(VK_TAB);
    step('2');
    step('5');
    step(VK_TAB, {VK_SHIFT}); // back to Save
    step(VK_SPACE);
    CHECK_CASE("typed text saved", waitForOutput(run, "[info] Settings saved."));
    const std::wstring settingsFile = appData + L"\\Quillmark\\settings.json";
    CHECK_CASE("typed text saved", fileText(settingsFile).find("\"idleSec\":25,") != std::string::npos);

    // Again, but left with Escape: nothing is saved, and the dashboard is back with the
    // settings button focused, so Space opens a fresh page whose Save writes 25 again.
    step(VK_SPACE);
    for (int i = 0; i < 3; ++i)
        step(VK_TAB);
    step('7');
    step(VK_ESCAPE);
    step(VK_SPACE);
    step(VK_TAB);
    step(VK_TAB);
    step(VK_SPACE);
    const auto savedTwice = [&run] { return occurrences(fileText(run.outPath), "[info] Settings saved.") == 2; };
    CHECK_CASE("Escape leaves the page", pumpUntil(savedTwice, 1000));
    CHECK_CASE("Escape drops the edit", fileText(settingsFile).find("\"idleSec\":25,") != std::string::npos);

    sendKey('Q', {VK_CONTROL});
    CHECK_CASE("Ctrl+Q", finishDesk(run, 20000) == 0);
    CHECK(!IsWindow(window));
}

// Alt+F4 and the end of the session close the window and end the program with 0, as the
// close button does (testExecutableOpensAndClosesWithZero) and Ctrl+Q.
void testEveryWayOfClosingEndsWithZero()
{
    struct Case
    {
        const char *name;
        void (*close)(HWND window);
    };
    const Case cases[] = {
        {"Alt+F4", [](HWND) { sendKey(VK_F4, {VK_MENU}); }},
        {"end of session",
         [](HWND window) {
             DWORD_PTR agreed = 0;
             CHECK(SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, 0, SMTO_ABORTIFHUNG, 10000, &agreed));
             CHECK(agreed == TRUE);
             DWORD_PTR ignored = 0;
             SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, 0, SMTO_ABORTIFHUNG, 10000, &ignored);
         }},
    };
    for (const Case &c : cases) {
        DeskRun run = startDesk(ownFolder() + L"PelinorDesk.exe", L"close", {}, freshFolder(L"pelinor-close"));
        HWND window = deskWindow(run);
        CHECK_CASE(c.name, window != nullptr);
        if (!window) {
            finishDesk(run, 0);
            continue;
        }
        SetForegroundWindow(window);
        HWND view = GetWindow(GetWindow(window, GW_CHILD), GW_CHILD);
        CHECK_CASE(c.name, pumpUntil([window, view] { return focusOf(window) == view; }, 500));
        c.close(window);
        CHECK_CASE(c.name, finishDesk(run, 20000) == 0);
        CHECK_CASE(c.name, !IsWindow(window));
    }
}

// The window comes back where the user left it: a move is kept once it rests, though the
// program is then killed; maximised is kept on close; a place on no monitor there is now
// gives the first start's rectangle again.
void testExecutableRemembersItsPlace()
{
    const std::wstring appData = freshFolder(L"pelinor-place");
    const std::wstring memory = appData + L"\\Quillmark\\window.json";
    const std::wstring exe = ownFolder() + L"PelinorDesk.exe";
    const auto frameOf = [](HWND window) {
        RECT r{};
        GetWindowRect(window, &r);
        return WindowRect{int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top)};
    };
    const WindowRect moved{200, 150, 1000, 600};
    {
        DeskRun run = startDesk(exe, L"place-1", {}, appData);
        HWND window = deskWindow(run);
        CHECK_CASE("moved", window != nullptr);
        if (!window) {
            finishDesk(run, 0);
            return;
        }
        SetWindowPos(window, nullptr, moved.x, moved.y, moved.width, moved.height, SWP_NOZORDER | SWP_NOACTIVATE);
        CHECK_CASE("moved", pumpUntil([&] { return fileText(memory).find("\"width\": 1000") != std::string::npos; }, 500));
        TerminateProcess(run.process.hProcess, 9);
        finishDesk(run, 10000);
    }
    {
        DeskRun run = startDesk(exe, L"place-2", {}, appData);
        HWND window = deskWindow(run);
        CHECK_CASE("after a kill", window != nullptr);
        if (!window) {
            finishDesk(run, 0);
            return;
        }
        CHECK_CASE("after a kill", frameOf(window) == moved);
        ShowWindow(window, SW_MAXIMIZE);
        CHECK_CASE("maximised", pumpUntil([window] { return IsZoomed(window) != FALSE; }, 300));
        PostMessageW(window, WM_CLOSE, 0, 0);
        CHECK_CASE("maximised", finishDesk(run, 20000) == 0);
    }
    const std::string kept = fileText(memory);
    CHECK_CASE("maximised", kept.find("\"maximised\": true") != std::string::npos);
    // The size to go back to is the one from before.
    CHECK_CASE("maximised", kept.find("\"width\": 1000") != std::string::npos);
    {
        DeskRun run = startDesk(exe, L"place-3", {}, appData);
        HWND window = deskWindow(run);
        CHECK_CASE("maximised again", window != nullptr && IsZoomed(window));
        if (window)
            PostMessageW(window, WM_CLOSE, 0, 0);
        CHECK_CASE("maximised again", finishDesk(run, 20000) == 0);
    }
    // Left on a monitor that is gone.
    if (FILE *file = _wfopen(memory.c_str(), L"wb")) {
        std::fputs("{\"x\": 5000, \"y\": 3000, \"width\": 1000, \"height\": 600, \"maximised\": false}", file);
        std::fclose(file);
    }
    {
        DeskRun run = startDesk(exe, L"place-4", {}, appData);
        HWND window = deskWindow(run);
        CHECK_CASE("off every monitor", window != nullptr);
        if (window) {
            CHECK_CASE("off every monitor",
                       frameOf(window)
                           == scaledWindowRect(10, 10, 1280, 720,
                                               MonitorDpi(MonitorFromPoint(POINT{10, 10}, MONITOR_DEFAULTTONEAREST))));
            CHECK_CASE("off every monitor", !IsZoomed(window));
            PostMessageW(window, WM_CLOSE, 0, 0);
        }
        CHECK_CASE("off every monitor", finishDesk(run, 20000) == 0);
    }
}

// What a program printed, its line ends (CRLF, as a Windows console has them) as \n.
std::string printed(const DeskRun &run)
{
    std::string text = fileText(run.outPath);
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            plain += text[i];
    return plain;
}

// One program per user and settings folder: a second start with the same APPDATA brings
// the running window to the front and ends with 0 without a window of its own; one with
// another APPDATA runs. --help and --version answer on standard output and open nothing,
// even while the program runs.
void testOneInstanceAndDesktopOptions()
{
    const std::wstring exe = ownFolder() + L"PelinorDesk.exe";
    const std::wstring appData = freshFolder(L"pelinor-one");
    DeskRun first = startDesk(exe, L"one-first", {}, appData);
    HWND window = deskWindow(first);
    CHECK(window != nullptr);
    if (!window) {
        finishDesk(first, 0);
        return;
    }

    struct Case
    {
        const wchar_t *arguments;
        std::string output;
    };
    const Case options[] = {
        {L"--version", "Pelinor 1.0.0\n"},
        {L"--help", "Usage: PelinorDesk [--help] [--version] [--background]\n"
                    "A network checker and doctor: opens its window; monitoring starts with START BOOST.\n"
                    "  --help        show this text and exit\n"
                    "  --version     show the version and exit\n"
                    "  --background  start in the tray with monitoring on, as at login\n"},
    };
    for (const Case &c : options) {
        DeskRun run = startDesk(exe, L"option", c.arguments, appData);
        const std::string name = ToUtf8(c.arguments);
        CHECK_CASE(name.c_str(), finishDesk(run, 20000) == 0);
        CHECK_CASE(name.c_str(), printed(run) == c.output);
    }

    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(other);
    CHECK(pumpUntil([other] { return GetForegroundWindow() == other; }, 100));
    DeskRun second = startDesk(exe, L"one-second", {}, appData);
    CHECK_CASE("second start", finishDesk(second, 20000) == 0);
    CHECK_CASE("second start", printed(second) == "Pelinor is already running; its window was brought to the front.\n");
    CHECK_CASE("brought to the front", pumpUntil([window] { return GetForegroundWindow() == window; }, 500));
    DestroyWindow(other);

    DeskRun elsewhere = startDesk(exe, L"one-elsewhere", {}, freshFolder(L"pelinor-one-elsewhere"));
    HWND elsewhereWindow = deskWindow(elsewhere);
    CHECK_CASE("other settings folder", elsewhereWindow != nullptr && elsewhereWindow != window);
    if (elsewhereWindow)
        PostMessageW(elsewhereWindow, WM_CLOSE, 0, 0);
    CHECK_CASE("other settings folder", finishDesk(elsewhere, 20000) == 0);

    PostMessageW(window, WM_CLOSE, 0, 0);
    CHECK(finishDesk(first, 20000) == 0);
}

// Ends a run as Windows does at the end of the session, which a program hidden in the
// tray gets like any other.
void endSession(HWND window)
{
    DWORD_PTR agreed = 0;
    CHECK(SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, 0, SMTO_ABORTIFHUNG, 10000, &agreed));
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, 0, SMTO_ABORTIFHUNG, 10000, &ignored);
}

// With "Keep monitoring when the window is closed" on, closing the window hides it (the
// view too) and the program runs on; a start by the user shows it again, a start at login
// (--background) leaves it as it is; the end of the session still shuts it down.
void testClosingIntoTheTray()
{
    const std::wstring exe = ownFolder() + L"PelinorDesk.exe";
    const std::wstring appData = freshFolder(L"pelinor-tray");
    CreateDirectoryW((appData + L"\\Quillmark").c_str(), nullptr);
    if (FILE *options = _wfopen((appData + L"\\Quillmark\\options.json").c_str(), L"wb")) {
        std::fputs("{\"keepMonitoring\":true}", options);
        std::fclose(options);
    }
    DeskRun run = startDesk(exe, L"tray", {}, appData);
    HWND window = deskWindow(run);
    CHECK(window != nullptr);
    if (!window) {
        finishDesk(run, 0);
        return;
    }
    // The view's own window, which Qt paints: hidden with the host window, shown with it.
    HWND view = GetWindow(GetWindow(window, GW_CHILD), GW_CHILD);
    const auto viewShown = [view] { return view && (GetWindowLongPtrW(view, GWL_STYLE) & WS_VISIBLE) != 0; };
    CHECK(viewShown());
    PostMessageW(window, WM_CLOSE, 0, 0);
    CHECK_CASE("closed: hidden", pumpUntil([window] { return !IsWindowVisible(window); }, 500));
    CHECK_CASE("closed: view hidden", pumpUntil([&viewShown] { return !viewShown(); }, 500));
    CHECK_CASE("closed: still running", WaitForSingleObject(run.process.hProcess, 1000) == WAIT_TIMEOUT);
    CHECK_CASE("closed: still running", IsWindow(window));

    DeskRun login = startDesk(exe, L"tray-login", L"--background", appData);
    CHECK_CASE("start at login", finishDesk(login, 20000) == 0);
    CHECK_CASE("start at login", printed(login) == "Pelinor is already running.\n");
    CHECK_CASE("start at login", !IsWindowVisible(window));

    DeskRun user = startDesk(exe, L"tray-user", {}, appData);
    CHECK_CASE("start by the user", finishDesk(user, 20000) == 0);
    CHECK_CASE("start by the user", pumpUntil([window] { return IsWindowVisible(window); }, 500));
    CHECK_CASE("start by the user: view shown", pumpUntil(viewShown, 500));

    endSession(window);
    CHECK(finishDesk(run, 20000) == 0);
    CHECK(occurrences(fileText(run.outPath), "Monitoring stopped.") == 0); // never started
}

bool exists(const std::wstring &path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring knownFolder(REFKNOWNFOLDERID id)
{
    wchar_t *path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path)))
        folder = path;
    CoTaskMemFree(path);
    return folder;
}

// Runs a program to its end (bounded); its exit code, 99 when it did not end.
DWORD runToEnd(const std::wstring &exe, const std::wstring &arguments)
{
    std::wstring commandLine = L"\"" + exe + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return 98;
    DWORD code = 99;
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &code);
    else
        TerminateProcess(process.hProcess, 99);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

std::wstring registryText(const wchar_t *key, const wchar_t *name)
{
    wchar_t value[1024] = {};
    DWORD size = sizeof(value);
    if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return {};
    return value;
}

// What a shortcut starts, where, and the AppUserModelID it carries.
struct Shortcut
{
    bool loaded = false;
    std::wstring target;
    std::wstring folder;
    std::wstring appId;
    bool propertiesKept = true; // false where the shell keeps no shortcut properties (wine 8)
};

Shortcut readShortcut(const std::wstring &path)
{
    Shortcut shortcut;
    IShellLinkW *link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void **>(&link))))
        return shortcut;
    IPersistFile *file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file)))) {
        if (SUCCEEDED(file->Load(path.c_str(), STGM_READ))) {
            shortcut.loaded = true;
            wchar_t text[MAX_PATH] = {};
            if (SUCCEEDED(link->GetPath(text, MAX_PATH, nullptr, 0)))
                shortcut.target = text;
            if (SUCCEEDED(link->GetWorkingDirectory(text, MAX_PATH)))
                shortcut.folder = text;
            IPropertyStore *store = nullptr;
            if (SUCCEEDED(link->QueryInterface(IID_IPropertyStore, reinterpret_cast<void **>(&store)))) {
                PROPVARIANT value;
                PropVariantInit(&value);
                const HRESULT read = store->GetValue(PKEY_AppUserModel_ID, &value);
                shortcut.propertiesKept = read != E_NOTIMPL;
                if (SUCCEEDED(read) && value.vt == VT_LPWSTR)
                    shortcut.appId = value.pwszVal;
                PropVariantClear(&value);
                store->Release();
            }
        }
        file->Release();
    }
    link->Release();
    return shortcut;
}

bool sameFile(const std::wstring &a, const std::wstring &b)
{
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// The installer beside this program (scripts/build-windows.sh makes it): without asking for
// administrator rights it installs for this user only, under
// %LOCALAPPDATA%\Programs\Pelinor, with a Start-menu shortcut carrying the program's
// AppUserModelID and an uninstaller registered under HKCU. The program starts from the
// shortcut; installing again upgrades in place; uninstalling removes the program, the
// shortcut and the registration and leaves the user's settings folder as it was.
void testInstaller()
{
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((ownFolder() + L"Pelinor-*-setup.exe").c_str(), &found);
    CHECK(search != INVALID_HANDLE_VALUE);
    if (search == INVALID_HANDLE_VALUE) {
        std::printf("no installer beside the test program: scripts/build-windows.sh makes it\n");
        return;
    }
    FindClose(search);
    const std::wstring setup = ownFolder() + found.cFileName;

    // Nothing but the user's own rights.
    HMODULE module = LoadLibraryExW(setup.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    HRSRC manifest = module ? FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)) : nullptr;
    CHECK_CASE("no elevation", manifest != nullptr);
    if (manifest) {
        const std::string body(static_cast<const char *>(LockResource(LoadResource(module, manifest))),
                               SizeofResource(module, manifest));
        CHECK_CASE("no elevation", body.find("level=\"asInvoker\"") != std::string::npos);
    }
    if (module)
        FreeLibrary(module);

    const std::wstring folder = knownFolder(FOLDERID_LocalAppData) + L"\\Programs\\Pelinor";
    const std::wstring link = knownFolder(FOLDERID_Programs) + L"\\Pelinor.lnk";
    const std::wstring settingsFolder = knownFolder(FOLDERID_RoamingAppData) + L"\\Quillmark";
    const wchar_t uninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pelinor";
    const std::wstring uninstaller = folder + L"\\Uninstall.exe";
    // What the user has: settings the program would have written.
    CreateDirectoryW(settingsFolder.c_str(), nullptr);
    const std::wstring userFile = settingsFolder + L"\\install-test-keep.json";
    if (FILE *file = _wfopen(userFile.c_str(), L"wb")) {
        std::fputs("{\"kept\":true}", file);
        std::fclose(file);
    }

    const auto checkInstalled = [&folder, &userFile](const char *round) {
        for (const wchar_t *file : {L"PelinorDesk.exe", L"PelinorEmbedding.dll", L"data\\app.so", L"Qt6Core.dll",
                                    L"platforms\\qwindows.dll", L"Uninstall.exe", L"LICENSE.txt",
                                    L"THIRD-PARTY-NOTICES.txt", L"licenses\\LGPL-3.0.txt", L"licenses\\GPL-3.0.txt",
                                    L"licenses\\Apache-2.0.txt", L"licenses\\Qt-source\\build-sdk.sh"}) {
            const std::string name = std::string(round) + ": " + ToUtf8(file);
            CHECK_CASE(name.c_str(), exists(folder + L"\\" + file));
        }
        CHECK_CASE(round, fileText(userFile) == "{\"kept\":true}");
    };
    CHECK_CASE("install", runToEnd(setup, L"/S") == 0);
    checkInstalled("install");
    CHECK_CASE("registered", sameFile(registryText(uninstallKey, L"UninstallString"), L"\"" + uninstaller + L"\""));
    CHECK_CASE("registered", sameFile(registryText(uninstallKey, L"InstallLocation"), folder));
    CHECK_CASE("registered", registryText(uninstallKey, L"DisplayVersion") == L"1.0.0");

    const Shortcut shortcut = readShortcut(link);
    CHECK_CASE("shortcut", shortcut.loaded);
    CHECK_CASE("shortcut", sameFile(shortcut.target, folder + L"\\PelinorDesk.exe"));
    if (shortcut.propertiesKept)
        CHECK_CASE("shortcut app id", shortcut.appId == L"" PELINOR_APP_ID);
    else
        std::printf("SKIP shortcut app id: this shell keeps no shortcut properties\n");

    // Started as the shortcut says, it opens and prints its Ready line, refuses a second
    // start, takes the keyboard and quits on Ctrl+Q with 0.
    const std::wstring installedData = freshFolder(L"pelinor-installed");
    DeskRun installed = startDesk(shortcut.target, L"installed", {}, installedData);
    HWND window = deskWindow(installed);
    CHECK_CASE("installed program", window != nullptr);
    CHECK_CASE("installed program", waitForOutput(installed, "[info] Ready. Press START BOOST to begin monitoring."));
    DeskRun again = startDesk(shortcut.target, L"installed-again", {}, installedData);
    CHECK_CASE("installed program: one instance", finishDesk(again, 20000) == 0);
    CHECK_CASE("installed program: one instance", printed(again).find("already running") != std::string::npos);
    if (window) {
        SetForegroundWindow(window);
        HWND view = GetWindow(GetWindow(window, GW_CHILD), GW_CHILD);
        CHECK_CASE("installed program: keyboard", pumpUntil([window, view] { return focusOf(window) == view; }, 500));
        sendKey('Q', {VK_CONTROL});
    }
    CHECK_CASE("installed program: Ctrl+Q", finishDesk(installed, 20000) == 0);

    // An upgrade while it runs closes it (exit code 0) and replaces the files in place.
    DeskRun run = startDesk(shortcut.target, L"installed", {}, installedData);
    CHECK_CASE("installed program", deskWindow(run) != nullptr);
    CHECK_CASE("upgrade in place", runToEnd(setup, L"/S") == 0);
    CHECK_CASE("upgrade closes the program", finishDesk(run, 20000) == 0);
    checkInstalled("upgrade in place");

    // The uninstaller hands over to a copy of itself and ends at once; the copy's work is
    // done when the folder, the shortcut and the key are gone.
    CHECK_CASE("uninstall", runToEnd(uninstaller, L"/S") == 0);
    const auto uninstalled = [&folder, &link, &uninstallKey] {
        return !exists(folder) && !exists(link) && registryText(uninstallKey, L"UninstallString").empty();
    };
    CHECK_CASE("uninstall", pumpUntil(uninstalled, 3000));
    CHECK_CASE("uninstall", !exists(folder));
    CHECK_CASE("uninstall", !exists(link));
    CHECK_CASE("settings kept", fileText(userFile) == "{\"kept\":true}");
    DeleteFileW(userFile.c_str());
}

} // namespace

int wmain()
{
    if (GetEnvironmentVariableW(childMarker, nullptr, 0) > 0)
        return collectArgumentsChild();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    testToUtf8();
    testScaledWindowRect();
    testTheme();
    testCollectArguments();
    testWindowLifecycle();
    testRuntimeWindowRevealsAfterFirstFrame();
    testExecutableResources();
    testExecutableOpensAndClosesWithZero();
    testExecutableWithoutModuleFails();
    testKeyboardReachesTheView();
    testEveryWayOfClosingEndsWithZero();
    testExecutableRemembersItsPlace();
    testOneInstanceAndDesktopOptions();
    testClosingIntoTheTray();
    testInstaller();

    std::printf("%s: %d failure(s)\n", failures == 0 ? "PASS" : "FAIL", failures);
    return failures == 0 ? 0 : 1;
}
