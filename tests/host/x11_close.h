#pragma once

// Asks an X11 top-level window to close the way a window manager does: a
// WM_DELETE_WINDOW client message. False when the display cannot be opened.
bool requestWindowClose(unsigned long windowId);
