#pragma once

class QWidget;

// Whether anyone can see the widget now: shown, its window neither minimised nor covered
// by other windows (see WindowCover), and exposed where the platform says so.
// Transitions start only then; otherwise a new value is taken at once, so the window
// shows current values when it comes back and costs nothing while nobody looks at it.
bool isOnScreen(const QWidget *widget);
