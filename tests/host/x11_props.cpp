/*
 * Fetches one window property over a short-lived display connection and unpacks its raw items into
 * plain C++ values. Both public functions take the same path: open the display, let readProperty
 * fill a Property, check the format, decode, close the display. A failure leaves the result empty,
 * or holding what was decoded before it.
 */
#include "x11_props.h"

// Kept apart from Qt code: Xlib's macros (None, Bool, Status) clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The whole of one property; its items as Xlib hands them (32-bit items come as longs).
struct Property
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned char *data = nullptr;
    // Xlib allocated the buffer, so XFree releases it. This runs after XCloseDisplay, which works
    // because XFree takes no display.
    ~Property()
    {
        if (data)
            XFree(data);
    }
};

bool readProperty(Display *display, unsigned long windowId, const char *name, Property *property)
{
    unsigned long remaining = 0;
    const Atom atom = XInternAtom(display, name, False);
    // The length counts 32-bit units: 1L << 24 asks for up to 64 MiB. Success alone is not enough,
    // as a property that does not exist gives it too, without data.
    return XGetWindowProperty(display, windowId, atom, 0, 1L << 24, False, AnyPropertyType, &property->type,
                              &property->format, &property->count, &remaining, &property->data)
               == Success
           && property->data;
}

} // namespace

WindowIconPicture largestWindowIcon(unsigned long windowId)
{
    WindowIconPicture best;
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return best;
    Property property;
    if (readProperty(display, windowId, "_NET_WM_ICON", &property) && property.format == 32) {
        const auto *items = reinterpret_cast<const unsigned long *>(property.data);
        unsigned long at = 0;
        // Pictures follow each other: width, height, then width * height pixels.
        while (at + 2 <= property.count) {
            const unsigned long width = items[at];
            const unsigned long height = items[at + 1];
            at += 2;
            // The side limit keeps the product within 4096 * 4096 = 16777216, which fits an int.
            // With count 6 and a 2x2 picture, at is 2 and 4 > 4 is false, so it is read. A bad
            // header ends the walk, since the next picture's start is then unknown; earlier
            // pictures stay.
            if (width == 0 || height == 0 || width > 4096 || height > 4096 || width * height > property.count - at)
                break;
            if (int(width * height) > best.width * best.height) {
                best.width = int(width);
                best.height = int(height);
                // Each item is a long holding one 32-bit pixel; the assignment narrows it.
                best.argb.assign(items + at, items + at + width * height);
            }
            at += width * height;
        }
    }
    XCloseDisplay(display);
    return best;
}

std::vector<std::string> windowClass(unsigned long windowId)
{
    std::vector<std::string> names;
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return names;
    Property property;
    if (readProperty(display, windowId, "WM_CLASS", &property) && property.format == 8) {
        // Two names, each ended by a NUL.
        const char *text = reinterpret_cast<const char *>(property.data);
        std::string name;
        for (unsigned long i = 0; i < property.count; ++i) {
            if (text[i] == '\0') {
                names.push_back(name);
                name.clear();
            } else {
                name += text[i];
            }
        }
        // A last name without its NUL still counts: "app\0App" gives "app" in the loop and "App"
        // here.
        if (!name.empty())
            names.push_back(name);
    }
    XCloseDisplay(display);
    return names;
}
