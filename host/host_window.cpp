#include "host_window.h"

#include "platform/bridge/data_dir.h"
#include "window_memory.h"
#include "window_rect.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QScreen>
#include <QVBoxLayout>

#include <cstdio>

namespace {
using CreateView = QWidget *(*)(const QStringList *);
}

HostWindow::HostWindow(LaunchPaths paths)
    : m_paths(std::move(paths))
{
    setWindowTitle(QStringLiteral("Pelinor"));
    // Logical pixels: Qt applies the monitor's scale itself. The window manager's frame
    // goes round the client, so the client leaves it room inside the screen's free area.
    const QRect free = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280 + 2 * frameMargin, 800);
    WindowRect place = fittedWindowRect(WindowRect{free.x(), free.y(), free.width(), free.height()}, 1280, 720);
    // Then as the user left it, unless that place is on no screen there is now.
    m_memoryFile = linuxDataDir(environmentValue("XDG_CONFIG_HOME"), environmentValue("HOME"), QDir::tempPath())
                   + QStringLiteral("/window.json");
    const bool ownFolder = preparePrivateDataDir(QFileInfo(m_memoryFile).absolutePath()).isEmpty();
    if (const std::optional<RememberedWindow> remembered =
            ownFolder ? readRememberedWindow(m_memoryFile) : std::nullopt) {
        std::vector<WindowRect> screens;
        for (const QScreen *s : QGuiApplication::screens()) {
            const QRect a = s->availableGeometry();
            screens.push_back(WindowRect{a.x(), a.y(), a.width(), a.height()});
        }
        if (const std::optional<WindowRect> usable = usableRememberedRect(remembered->rect, screens)) {
            place = *usable;
            m_startMaximised = remembered->maximised;
        }
    }
    setGeometry(place.x, place.y, place.width, place.height);
    // Long enough that a drag or a resize writes once, when it ends, not at every step.
    m_rememberSoon.setSingleShot(true);
    m_rememberSoon.setInterval(750);
    connect(&m_rememberSoon, &QTimer::timeout, this, [this] {
        if (!isMinimized())
            rememberPlace();
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

HostWindow::~HostWindow()
{
    // The view goes first (it stops monitoring and releases the services), while the
    // module's code is still loaded. The library is never unloaded for the same reason.
    delete m_view.data();
}

bool HostWindow::open()
{
    if (m_module)
        return m_view != nullptr;
    const auto fail = [this](const QString &reason) {
        m_openError = QStringLiteral("Module tried: %1\nReason: %2").arg(m_paths.appModulePath, reason);
        return false;
    };
    m_module = new QLibrary(m_paths.appModulePath, this);
    // Asked first: for a missing file the loader goes on to try other names (libapp.so)
    // and reports the last of those instead of the file that was meant.
    if (!QFileInfo(m_paths.appModulePath).isFile())
        return fail(QStringLiteral("No such file or directory"));
    if (!m_module->load())
        return fail(m_module->errorString());
    auto create = reinterpret_cast<CreateView>(m_module->resolve("pelinorCreateView"));
    if (!create)
        return fail(QStringLiteral("no entry point pelinorCreateView (%1)").arg(m_module->errorString()));
    // The module may read its compiled-in assets or files beside it under this prefix.
    QDir::setSearchPaths(QStringLiteral("assets"), {m_paths.assetsPath});
    m_view = create(&m_paths.entrypointArguments);
    if (!m_view)
        return fail(QStringLiteral("the entry point created no view"));
    // Looked up by name: the host knows nothing of the module's classes. Queued, so a
    // view that reports its frame from inside its own constructor still reveals us
    // once the event loop runs.
    connect(m_view, SIGNAL(firstFrameReady()), this, SLOT(reveal()), Qt::QueuedConnection);
    // A module whose start-up fails after the view exists would otherwise leave a
    // window that never shows and a process that never ends. Views without the signal
    // (older modules) simply never send it.
    if (m_view->metaObject()->indexOfSignal("startFailed()") >= 0)
        connect(m_view, SIGNAL(startFailed()), this, SLOT(failStart()), Qt::QueuedConnection);
    if (m_view->metaObject()->indexOfSignal("windowRequested()") >= 0)
        connect(m_view, SIGNAL(windowRequested()), this, SLOT(bringToFront()));
    layout()->addWidget(m_view);
    m_view->setFocus();
    return true;
}

void HostWindow::rememberPlace()
{
    if (!isVisible())
        return;
    const QRect normal = isMaximized() || isFullScreen() ? normalGeometry() : geometry();
    if (!normal.isValid())
        return;
    // Only into a folder of this user's own, as the module's other files.
    if (!preparePrivateDataDir(QFileInfo(m_memoryFile).absolutePath()).isEmpty())
        return;
    if (!writeRememberedWindow(m_memoryFile, RememberedWindow{WindowRect{normal.x(), normal.y(), normal.width(),
                                                                         normal.height()},
                                                              isMaximized()}))
        std::fprintf(stderr, "The window's size and place could not be saved to %s.\n", qPrintable(m_memoryFile));
}

void HostWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (isVisible())
        m_rememberSoon.start();
}

void HostWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isVisible())
        m_rememberSoon.start();
}

void HostWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isVisible())
        m_rememberSoon.start();
}

void HostWindow::closeEvent(QCloseEvent *event)
{
    m_rememberSoon.stop();
    rememberPlace();
    // Monitoring goes on in the tray: the window only goes out of sight, and a hidden
    // window paints nothing.
    if (m_view && m_view->property("keepsRunningWhenClosed").toBool()) {
        m_startMaximised = isMaximized();
        event->ignore();
        hide();
        return;
    }
    event->accept();
    // Deferred: the close may have been asked for from inside the view itself.
    if (m_view)
        m_view->deleteLater();
    // Not left to quitOnLastWindowClosed: a window the module shows, or one shown before
    // the loop started, can keep that from firing and leave an invisible process behind.
    if (m_exitOnClose)
        QCoreApplication::quit();
}

void HostWindow::failStart()
{
    std::fputs("Failed to create view controller.\n", stderr);
    std::fflush(stderr);
    QCoreApplication::exit(1);
}

void HostWindow::bringToFront()
{
    // A window still waiting for its first frame shows itself then, even one that was
    // to start hidden.
    if (!m_frameReady) {
        m_startHidden = false;
        return;
    }
    if (!isVisible()) {
        if (m_startMaximised)
            showMaximized();
        else
            showNormal();
    }
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    activateWindow();
}

void HostWindow::reveal()
{
    if (m_frameReady)
        return;
    m_frameReady = true;
    if (m_startHidden)
        return;
    if (!isVisible() && m_view) {
        if (m_startMaximised)
            showMaximized();
        else
            showNormal();
    }
}
