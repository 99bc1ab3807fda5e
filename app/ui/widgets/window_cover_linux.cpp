// X11: the X server tells a window that asks for VisibilityChange events when it becomes
// fully obscured and when it is uncovered again. Qt does not ask for them, so they are
// added to the window's event mask here and read from the event stream before Qt sees it.
// A compositing window manager redirects every window offscreen; the server then never
// calls one obscured, and nothing changes. Other platforms (Wayland) have no X connection.
#include "ui/widgets/window_cover.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>

class WindowCover::Platform : public QAbstractNativeEventFilter
{
public:
    explicit Platform(WindowCover *cover)
        : m_cover(cover)
    {
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_VISIBILITY_NOTIFY)
            return false;
        const auto *visibility = reinterpret_cast<const xcb_visibility_notify_event_t *>(event);
        for (const Watched &w : std::as_const(m_cover->m_watched)) {
            if (w.window && w.window->testAttribute(Qt::WA_WState_Created)
                && xcb_window_t(w.window->winId()) == visibility->window) {
                m_cover->setCovered(w.window, visibility->state == XCB_VISIBILITY_FULLY_OBSCURED);
                break;
            }
        }
        return false; // Qt goes on with it as before
    }

private:
    WindowCover *m_cover;
};

WindowCover::WindowCover(QObject *parent)
    : QObject(parent)
{
}

WindowCover::~WindowCover()
{
    delete m_platform; // its destructor takes it off the application's filters
}

void WindowCover::follow(QWidget *window)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    if (!m_platform) {
        m_platform = new Platform(this);
        QCoreApplication::instance()->installNativeEventFilter(m_platform);
    }
    xcb_connection_t *connection = x11->connection();
    const auto id = xcb_window_t(window->winId());
    // Added to what Qt asked for, never in place of it.
    xcb_get_window_attributes_reply_t *attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr);
    if (!attributes)
        return;
    const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
    std::free(attributes);
    xcb_change_window_attributes(connection, id, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
}
