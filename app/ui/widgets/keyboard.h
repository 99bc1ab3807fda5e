#pragma once

#include <QList>

class QKeyEvent;
class QScrollArea;
class QWidget;

// Keyboard use shared by the screens and the dialogs.

// Return and Enter press the focused button inside `scope`, as Space does. True when a
// button took the key; other keys and other focused widgets are left alone.
bool pressFocusedButton(QWidget *scope, QKeyEvent *event);

// The widgets under `root` that Tab can stop at now (focusable, enabled, shown), in the
// order of the focus chain.
QList<QWidget *> tabStops(QWidget *root);

// Every widget under `root` that takes focus by Tab, shown and enabled or not, in the
// order of the focus chain.
QList<QWidget *> focusableUnder(QWidget *root);

// Makes Tab visit `order` one after the other; where the chain goes after the last one
// is left as it was.
void chainFocus(const QList<QWidget *> &order);

// A page's scrolling by keyboard: PageUp and PageDown, the Up and Down arrows, Home and
// End (also with Ctrl) move `area`'s content. For a page's keyPressEvent, which gets
// only the keys its focused control left alone. True when the key scrolled.
bool scrollByKey(QScrollArea *area, QKeyEvent *event);

// Keeps the control that takes the focus inside `area` in view, so Tab also reaches
// what lies below the fold; and lets the Up and Down arrows scroll the page from its
// plain buttons too (which would otherwise move the focus with them).
void keepFocusInView(QScrollArea *area);
