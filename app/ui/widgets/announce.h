#pragma once

#include <QString>

#include <functional>

class QWidget;

// Says `text` to a screen reader at once, wherever the keyboard focus is: for changes the
// user must hear about without looking (the connection state, a notice). `source` is the
// widget the news is about; its window carries the announcement.
//
// An accessible alert event is raised on `source`, and the text goes to the platform's
// own channel where Qt's bridge does not speak alerts (announce_platform.h): on Linux a
// new accessible object with the notification role is shown in the window with `text` as
// its name (screen readers speak a notification as it becomes showing); on Windows a UI
// Automation notification, which Narrator and NVDA speak.
void announce(QWidget *source, const QString &text);

// announce() with alertText(source).
void raiseAlert(QWidget *source);

// What is spoken for an alert on `source`: its accessible name, then its description when
// it has one.
QString alertText(QWidget *source);

// Also hands every announcement to `observer`, whether or not a screen reader runs (Qt
// passes accessibility events on only while one does). One observer at a time; an empty
// one removes it.
void observeAlerts(std::function<void(QWidget *source, const QString &text)> observer);
