/*
 * Works from the widget outwards: its own visibility first, then the state of its top-level
 * window, then the platform's exposure flag.
 */
#include "ui/widgets/on_screen.h"

#include "ui/widgets/window_cover.h"

#include <QWidget>
#include <QWindow>

bool isOnScreen(const QWidget *widget)
{
    if (!widget || !widget->isVisible())
        return false;
    const QWidget *window = widget->window();
    if (window->isMinimized() || WindowCover::instance()->isCovered(window))
        return false;
    const QWindow *handle = window->windowHandle();
    // Without a native window handle there is no exposure to ask about, so the checks above
    // decide.
    return !handle || handle->isExposed();
}
