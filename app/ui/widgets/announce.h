#pragma once

#include <functional>

class QString;
class QWidget;

// Raises an accessible alert on `source`: a screen reader reads its name (and its
// description, when it has one) at once, wherever the keyboard focus is. For changes the
// user must hear about without looking: the connection state, a notice. On Windows the
// same text is raised as a UI Automation notification too, which Narrator and NVDA speak
// (Qt's bridge there turns an alert into a system sound only).
void raiseAlert(QWidget *source);

// What is spoken for an alert on `source`: its accessible name, then its description when
// it has one.
QString alertText(QWidget *source);

// Also hands every alert's source to `observer`, whether or not a screen reader runs
// (Qt passes accessibility events on only while one does). One observer at a time; an
// empty one removes it.
void observeAlerts(std::function<void(QWidget *source)> observer);
