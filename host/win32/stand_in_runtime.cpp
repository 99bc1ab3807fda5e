#ifdef _WIN32
// A stand-in for the UI runtime on Windows: the application module is a Qt library that
// this Win32 host cannot embed, so the view is a plain child window that paints the
// application's background and name. It keeps the runtime's contract (a view window, a
// callback after the first frame, a forced redraw) so the host window is exercised as is.
#include "runtime_embedding.h"

#include <cstdio>
#include <iostream>

namespace {

constexpr const wchar_t viewClassName[] = L"PELINOR_RUNTIME_VIEW";
constexpr UINT frameMessage = WM_APP + 1;

class StandInController;

class StandInController final : public RuntimeViewController
{
public:
    StandInController(int width, int height, LaunchPaths paths)
        : paths_(std::move(paths))
    {
        font_ = makeFont();
        WNDCLASSW viewClass{};
        viewClass.lpfnWndProc = &StandInController::ViewProc;
        viewClass.hInstance = GetModuleHandleW(nullptr);
        viewClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        viewClass.lpszClassName = viewClassName;
        RegisterClassW(&viewClass); // fails harmlessly when already registered
        // Created as a child of the message-only window until the host embeds it.
        view_ = CreateWindowExW(0, viewClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height, HWND_MESSAGE,
                                nullptr, GetModuleHandleW(nullptr), this);
    }

    ~StandInController() override
    {
        if (view_)
            DestroyWindow(view_);
        if (font_)
            DeleteObject(font_);
    }

    bool HasEngine() const override { return true; }
    HWND ViewWindow() const override { return view_; }
    void SetNextFrameCallback(std::function<void()> callback) override { frameCallback_ = std::move(callback); }

    void ForceRedraw() override
    {
        if (!view_)
            return;
        InvalidateRect(view_, nullptr, FALSE);
        // A hidden window gets no WM_PAINT, so the frame is "presented" by rendering it
        // off screen and reporting it from the message loop.
        PostMessageW(view_, frameMessage, 0, 0);
    }

    std::optional<LRESULT> HandleTopLevelWindowProc(HWND, UINT, WPARAM, LPARAM) override { return std::nullopt; }

    void ReloadSystemFonts() override
    {
        if (font_)
            DeleteObject(font_);
        font_ = makeFont();
        if (view_)
            InvalidateRect(view_, nullptr, FALSE);
    }

private:
    static HFONT makeFont()
    {
        return CreateFontW(-48, 0, 0, 0, FW_SEMIBOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH, L"Segoe UI");
    }

    void paint(HDC dc, const RECT &area) const
    {
        HBRUSH background = CreateSolidBrush(RGB(0x08, 0x0B, 0x12));
        FillRect(dc, &area, background);
        DeleteObject(background);
        HGDIOBJ previous = SelectObject(dc, font_);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0x22, 0xD3, 0xEE));
        RECT text = area;
        DrawTextW(dc, L"Pelinor", -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SelectObject(dc, previous);
    }

    void renderOffscreen()
    {
        RECT area{};
        GetClientRect(view_, &area);
        HDC screen = GetDC(view_);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, area.right > 0 ? area.right : 1, area.bottom > 0 ? area.bottom : 1);
        HGDIOBJ previous = SelectObject(memory, bitmap);
        paint(memory, area);
        SelectObject(memory, previous);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(view_, screen);
    }

    static LRESULT CALLBACK ViewProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
    {
        if (message == WM_NCCREATE) {
            const auto *create = reinterpret_cast<const CREATESTRUCTW *>(lparam);
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
            return DefWindowProcW(window, message, wparam, lparam);
        }
        auto *that = reinterpret_cast<StandInController *>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (!that)
            return DefWindowProcW(window, message, wparam, lparam);
        switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(window, &ps);
            RECT area{};
            GetClientRect(window, &area);
            that->paint(dc, area);
            EndPaint(window, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case frameMessage: {
            that->renderOffscreen();
            // Taken out first: the callback may replace it.
            auto callback = std::move(that->frameCallback_);
            that->frameCallback_ = nullptr;
            if (callback)
                callback();
            return 0;
        }
        case WM_NCDESTROY:
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            that->view_ = nullptr;
            return DefWindowProcW(window, message, wparam, lparam);
        default:
            return DefWindowProcW(window, message, wparam, lparam);
        }
    }

    LaunchPaths paths_;
    HWND view_ = nullptr;
    HFONT font_ = nullptr;
    std::function<void()> frameCallback_;
};

} // namespace

LaunchPaths LaunchPaths::FromBase(const std::wstring &dataFolder)
{
    LaunchPaths paths;
    paths.assetsPath = dataFolder + L"\\assets";
    paths.icuDataPath = dataFolder + L"\\icudtl.dat";
    paths.appModulePath = dataFolder + L"\\app.so";
    return paths;
}

std::unique_ptr<RuntimeViewController> CreateRuntimeViewController(int width, int height, const LaunchPaths &paths)
{
    auto controller = std::make_unique<StandInController>(width, height, paths);
    if (!controller->ViewWindow())
        return nullptr;
    return controller;
}

void ResyncRuntimeOutputStreams()
{
    std::ios::sync_with_stdio();
    std::cout.clear();
    std::cerr.clear();
}
#endif
