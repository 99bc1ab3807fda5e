#include "x11_close.h"

// Kept apart from Qt code: Xlib's macros (None, Bool, Status) clash with Qt's names.
#include <X11/Xlib.h>

bool requestWindowClose(unsigned long windowId)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = windowId;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, windowId, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
    return true;
}
