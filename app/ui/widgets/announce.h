#pragma once

#include <QString>

#include <functional>

class QWidget;

// Says `text` to a screen reader at once, wherever the keyboard focus is: for changes the
// user must hear about without looking (the connection state, a notice). `source` is the
// widget the news is about; its window carries the spoken line.
//
// Each announcement is a new accessible object with the notification role, shown in that
// window with `text` as its name: screen readers on Linux speak a notification as it
// becomes showing, and that event reaches them on every Qt version, unlike an accessible
// alert event (sent as well, for the platforms that take it). The object draws nothing,
// takes no input and goes away a few seconds later.
void announce(QWidget *source, const QString &text);

// announce() with the source's accessible name, and its description when it has one.
void raiseAlert(QWidget *source);

// Also hands every announcement to `observer`, whether or not a screen reader runs (Qt
// passes accessibility events on only while one does). One observer at a time; an empty
// one removes it.
void observeAlerts(std::function<void(QWidget *source, const QString &text)> observer);
