#pragma once

#include <QList>

class QKeyEvent;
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
