// PelinorEmbedding.dll: the UI runtime's desktop embedding, built on Qt. It starts Qt in
// the host's process, loads the application module, and parents the module's root view to
// a native window of its own that the host embeds.
#include "runtime_embedding.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QEvent>
#include <QLibrary>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <iostream>

namespace {

using CreateView = QWidget *(*)(const QStringList *);

constexpr const wchar_t containerClassName[] = L"PELINOR_RUNTIME_VIEW";

QString fromWide(const std::wstring &text)
{
    return QString::fromWCharArray(text.c_str(), qsizetype(text.size()));
}

QString executableFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0)
            return QDir::currentPath();
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return QFileInfo(QDir::fromNativeSeparators(fromWide(path))).absolutePath();
}

QString resolved(const std::wstring &path, const QDir &base)
{
    return QDir::cleanPath(base.absoluteFilePath(QDir::fromNativeSeparators(fromWide(path))));
}

// The engine: Qt's application object and the loaded module. One per process; the
// module is never unloaded, as objects it made may outlive the view by a moment.
class Engine
{
public:
    explicit Engine(const LaunchPaths &paths)
    {
        static int argc = 1;
        static QByteArray programName = QFile::encodeName(QStringLiteral("PelinorDesk"));
        static char *argv[] = {programName.data(), nullptr};
        m_application = new QApplication(argc, argv);
        // Closing a dialog the module opened must not end anything: the host decides.
        QApplication::setQuitOnLastWindowClosed(false);

        const QDir base(executableFolder());
        m_module.setFileName(resolved(paths.appModulePath, base));
        QDir::setSearchPaths(QStringLiteral("assets"), {resolved(paths.assetsPath, base)});
        for (const std::string &argument : paths.entrypointArguments)
            m_arguments.append(QString::fromUtf8(argument.data(), qsizetype(argument.size())));
    }

    ~Engine()
    {
        // Deferred deletions of the module's objects run while Qt still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete m_application;
    }

    QWidget *createView()
    {
        if (!m_module.load())
            return nullptr;
        auto create = reinterpret_cast<CreateView>(m_module.resolve("pelinorCreateView"));
        return create ? create(&m_arguments) : nullptr;
    }

private:
    QApplication *m_application = nullptr;
    QLibrary m_module;
    QStringList m_arguments;
};

// Receives the root view's signals by name on the controller's behalf.
class ViewSignals : public QObject
{
    Q_OBJECT
public:
    ViewSignals(std::function<void()> onFirstFrame, std::function<void()> onWindowRequest)
        : m_onFirstFrame(std::move(onFirstFrame))
        , m_onWindowRequest(std::move(onWindowRequest))
    {
    }

public Q_SLOTS:
    void firstFrame() { m_onFirstFrame(); }
    // The view wants the window on screen (the tray's Open).
    void windowRequested() { m_onWindowRequest(); }
    // The module's start-up failed after its view existed: the program ends with exit
    // code 1, as when the module cannot be loaded at all.
    void startFailed()
    {
        std::fputs("Failed to create view controller.\n", stderr);
        std::fflush(stderr);
        PostQuitMessage(1);
    }

private:
    std::function<void()> m_onFirstFrame;
    std::function<void()> m_onWindowRequest;
};

// The view is a window of its own to Qt, so its close() (the quit shortcut, Alt+F4 seen by
// Qt) would hide only the view and leave the host's window up. The close is handed to the
// host's top-level window instead, which shuts everything down in order and ends the loop.
class CloseToHost : public QObject
{
public:
    explicit CloseToHost(HWND container)
        : m_container(container) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Close)
            return QObject::eventFilter(watched, event);
        event->ignore();
        HWND top = GetAncestor(m_container, GA_ROOT);
        if (top && top != m_container)
            PostMessageW(top, WM_CLOSE, 0, 0);
        return true;
    }

private:
    HWND m_container;
};

class QtViewController final : public RuntimeViewController
{
public:
    QtViewController(int width, int height, const LaunchPaths &paths)
        : m_engine(std::make_unique<Engine>(paths))
    {
        WNDCLASSW containerClass{};
        containerClass.lpfnWndProc = &QtViewController::ContainerProc;
        containerClass.hInstance = GetModuleHandleW(nullptr);
        containerClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        containerClass.lpszClassName = containerClassName;
        RegisterClassW(&containerClass); // fails harmlessly when already registered
        // A child of the message-only window until the host embeds it.
        m_container = CreateWindowExW(0, containerClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                      width, height, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), this);
        if (!m_container)
            return;

        m_view = m_engine->createView();
        if (!m_view)
            return;
        // No frame of its own: Qt would otherwise keep room for a title bar inside the host's.
        m_view->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        m_view->setAttribute(Qt::WA_NativeWindow);
        (void)m_view->winId();
        m_foreign = QWindow::fromWinId(reinterpret_cast<WId>(m_container));
        m_view->windowHandle()->setParent(m_foreign);
        placeView(width, height);
        m_view->show();
        m_closeToHost = new CloseToHost(m_container);
        m_view->installEventFilter(m_closeToHost);
        m_frameWatch = new ViewSignals(
            [this] {
                m_firstFrame = true;
                deliverFrame();
            },
            [this] { showHostWindow(); });
        // Looked up by name: the embedding knows nothing of the module's classes. Queued,
        // so a view that reports from inside its own constructor is still heard.
        QObject::connect(m_view, SIGNAL(firstFrameReady()), m_frameWatch, SLOT(firstFrame()), Qt::QueuedConnection);
        if (m_view->metaObject()->indexOfSignal("startFailed()") >= 0)
            QObject::connect(m_view, SIGNAL(startFailed()), m_frameWatch, SLOT(startFailed()), Qt::QueuedConnection);
        if (m_view->metaObject()->indexOfSignal("windowRequested()") >= 0)
            QObject::connect(m_view, SIGNAL(windowRequested()), m_frameWatch, SLOT(windowRequested()));
    }

    ~QtViewController() override
    {
        delete m_frameWatch;
        if (m_view)
            m_view->removeEventFilter(m_closeToHost);
        delete m_closeToHost;
        // The view goes first (the module stops its work and releases its services), then
        // the window that held it, then Qt.
        delete m_view.data();
        delete m_foreign;
        if (m_container)
            DestroyWindow(m_container);
        m_engine.reset();
    }

    bool HasEngine() const override { return m_engine != nullptr; }
    HWND ViewWindow() const override { return m_view ? m_container : nullptr; }

    void SetNextFrameCallback(std::function<void()> callback) override { m_frameCallback = std::move(callback); }

    void ForceRedraw() override
    {
        if (!m_view || !m_firstFrame)
            return; // the first frame reports itself once the module has drawn it
        // A hidden window does not paint, so the frame is rendered off screen then.
        if (m_view->isVisible() && IsWindowVisible(m_container))
            m_view->repaint();
        else
            (void)m_view->grab();
        QTimer::singleShot(0, m_frameWatch, [this] { deliverFrame(); });
    }

    std::optional<LRESULT> HandleTopLevelWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override
    {
        if (!m_view)
            return std::nullopt;
        // Monitoring goes on in the tray: closing only hides the window.
        if (message == WM_CLOSE && m_view->property("keepsRunningWhenClosed").toBool()) {
            ShowWindow(window, SW_HIDE);
            return 0;
        }
        // The view follows the host's window out of sight and back, whoever hid or showed
        // it, so a hidden window paints nothing.
        if (message == WM_SHOWWINDOW && lparam == 0) {
            if (wparam)
                m_view->show();
            else
                m_view->hide();
        }
        return std::nullopt;
    }

    void ReloadSystemFonts() override
    {
        QEvent change(QEvent::ApplicationFontChange);
        QCoreApplication::sendEvent(qApp, &change);
        if (m_view)
            m_view->update();
    }

private:
    void placeView(int width, int height)
    {
        if (!m_view)
            return;
        // The host speaks physical pixels; Qt places widgets in device-independent ones.
        const qreal ratio = m_view->devicePixelRatioF() > 0 ? m_view->devicePixelRatioF() : 1.0;
        m_view->setGeometry(0, 0, qRound(width / ratio), qRound(height / ratio));
    }

    // Windows' keyboard focus goes to Qt's own window, so keys reach the widgets; Qt then
    // gives it back to the widget that had it. Only a view with no focused widget yet is
    // sent to its first control.
    void focusView()
    {
        if (!m_view)
            return;
        HWND viewWindow = reinterpret_cast<HWND>(m_view->winId());
        if (viewWindow && GetFocus() != viewWindow && !IsChild(viewWindow, GetFocus()))
            SetFocus(viewWindow);
        if (!m_view->focusWidget())
            m_view->setFocus(Qt::ActiveWindowFocusReason);
    }

    void showHostWindow()
    {
        HWND top = m_container ? GetAncestor(m_container, GA_ROOT) : nullptr;
        if (!top || top == m_container)
            return;
        if (!IsWindowVisible(top))
            ShowWindow(top, SW_SHOW);
        if (IsIconic(top))
            ShowWindow(top, SW_RESTORE);
        SetForegroundWindow(top);
    }

    void deliverFrame()
    {
        auto callback = std::move(m_frameCallback);
        m_frameCallback = nullptr;
        if (callback)
            callback();
    }

    static LRESULT CALLBACK ContainerProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
    {
        if (message == WM_NCCREATE) {
            const auto *create = reinterpret_cast<const CREATESTRUCTW *>(lparam);
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
            return DefWindowProcW(window, message, wparam, lparam);
        }
        auto *that = reinterpret_cast<QtViewController *>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (that) {
            switch (message) {
            case WM_SIZE:
                that->placeView(LOWORD(lparam), HIWORD(lparam));
                return 0;
            case WM_SETFOCUS:
                that->focusView();
                return 0;
            case WM_ERASEBKGND:
                return 1;
            case WM_NCDESTROY:
                SetWindowLongPtrW(window, GWLP_USERDATA, 0);
                that->m_container = nullptr;
                break;
            default:
                break;
            }
        }
        return DefWindowProcW(window, message, wparam, lparam);
    }

    std::unique_ptr<Engine> m_engine;
    HWND m_container = nullptr;
    QWindow *m_foreign = nullptr;
    QPointer<QWidget> m_view;
    ViewSignals *m_frameWatch = nullptr;
    CloseToHost *m_closeToHost = nullptr;
    std::function<void()> m_frameCallback;
    bool m_firstFrame = false;
};

} // namespace

std::unique_ptr<RuntimeViewController> CreateRuntimeViewController(int width, int height, const LaunchPaths &paths)
{
    auto controller = std::make_unique<QtViewController>(width, height, paths);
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

unsigned MonitorDpi(HMONITOR monitor)
{
    // Shcore's GetDpiForMonitor (Windows 8.1 on), looked up so the program still starts
    // where it is missing.
    HMODULE shcore = LoadLibraryA("Shcore.dll");
    if (!shcore)
        return 96;
    using GetDpiForMonitorFn = HRESULT(WINAPI *)(HMONITOR, int, UINT *, UINT *);
    auto getDpi = reinterpret_cast<GetDpiForMonitorFn>(
        reinterpret_cast<void *>(GetProcAddress(shcore, "GetDpiForMonitor")));
    UINT dpiX = 96;
    UINT dpiY = 96;
    const bool known = getDpi && SUCCEEDED(getDpi(monitor, 0 /* MDT_EFFECTIVE_DPI */, &dpiX, &dpiY)) && dpiX > 0;
    FreeLibrary(shcore);
    return known ? dpiX : 96;
}

#include "qt_embedding.moc"
