/*
 * Keeps a list of watched top-level windows, each with a covered flag, and turns a change of flag
 * into paused or resumed painting and the changed signal. watch() adds a window and filters its
 * events: Show and WinIdChange lead to follow(), Hide clears the flag. setCovered() ignores a
 * value the window already has, so repeated reports emit nothing.
 */
#include "ui/widgets/window_cover.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

WindowCover *WindowCover::instance()
{
    // The application owns the cover; this pointer turns null when it is deleted, so no later call
    // gets a dangling one.
    static QPointer<WindowCover> cover;
    if (!cover && QCoreApplication::instance())
        cover = new WindowCover(QCoreApplication::instance());
    return cover;
}

void WindowCover::watch(QWidget *window)
{
    if (!window)
        return;
    window = window->window();
    for (const Watched &w : std::as_const(m_watched)) {
        if (w.window == window)
            return;
    }
    m_watched.append({window, false});
    window->installEventFilter(this);
    // Without a native window yet, follow() is left to the Show or WinIdChange event.
    if (window->testAttribute(Qt::WA_WState_Created))
        follow(window);
}

bool WindowCover::isCovered(const QWidget *window) const
{
    for (const Watched &w : m_watched) {
        if (w.window == window)
            return w.covered;
    }
    return false;
}

bool WindowCover::allCovered() const
{
    bool any = false;
    for (const Watched &w : m_watched) {
        // A destroyed window leaves a null entry behind, which counts neither way.
        if (!w.window)
            continue;
        if (!w.covered)
            return false;
        any = true;
    }
    return any;
}

bool WindowCover::eventFilter(QObject *watched, QEvent *event)
{
    auto *window = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::WinIdChange:
    case QEvent::Show:
        follow(window);
        break;
    case QEvent::Hide:
        // Hidden or minimised is not covered: the window is drawn again when shown.
        setCovered(window, false);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void WindowCover::setCovered(QWidget *window, bool covered)
{
    for (Watched &w : m_watched) {
        if (w.window != window || w.covered == covered)
            continue;
        w.covered = covered;
        // Nothing is drawn for nobody; turning updates back on repaints the whole window
        // once, with what it shows now.
        window->setUpdatesEnabled(!covered);
        Q_EMIT changed(window, covered);
        return;
    }
}
