#pragma once

#include "launch_paths.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLibrary;

// The main window. It loads the application module named by its LaunchPaths, embeds the
// module's root view, and stays hidden until that view reports its first frame, so the
// user never sees an empty window. Closing it tears the view down (the module then stops
// monitoring) before the event loop ends, unless the view says it keeps running when
// closed (monitoring in the tray): then the window is only hidden, and shown again when
// the view asks for it.
class HostWindow : public QWidget
{
    Q_OBJECT
public:
    // Takes absolute paths (see LaunchPaths::resolvedAgainst).
    explicit HostWindow(LaunchPaths paths);
    ~HostWindow() override;

    // Loads the module and embeds its view; false when the module is missing, is not a
    // loadable library, lacks the entry point, or declines to create a view.
    bool open();

    // Why open() failed, for the user: the module path it tried and the loader's reason.
    // Empty while nothing failed.
    QString openError() const { return m_openError; }

    const LaunchPaths &launchPaths() const { return m_paths; }

    // When set, closing the window ends the event loop, whatever other top-level
    // windows (dialogs, notices) the module still has open.
    void setExitOnClose(bool exitOnClose) { m_exitOnClose = exitOnClose; }

    // When set before the first frame, the window stays hidden then (started at login,
    // into the tray) until the view or a later start asks for it.
    void setStartHidden(bool hidden) { m_startHidden = hidden; }

public Q_SLOTS:
    // Shows the window if it is hidden (after its first frame), un-minimises it and asks
    // the desktop to put it in front.
    void bringToFront();

protected:
    void closeEvent(QCloseEvent *event) override;
    // A move, a new size or a change of the maximised state is kept once the user has
    // stopped for a moment, so a crash or a kill does not lose it.
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private Q_SLOTS:
    void reveal();
    // Keeps the size, place and maximised state for the next start.
    void rememberPlace();
    // The module reported that its start-up failed: the program ends with exit code 1.
    void failStart();

private:
    LaunchPaths m_paths;
    QLibrary *m_module = nullptr;
    QPointer<QWidget> m_view;
    QString m_openError;
    bool m_exitOnClose = false;
    QString m_memoryFile;
    bool m_startMaximised = false;
    QTimer m_rememberSoon;
    bool m_startHidden = false;
    // The first frame has come: showing the window no longer shows it empty.
    bool m_frameReady = false;
};
