#pragma once

#include <QString>
#include <QStringList>

#include <chrono>

class QWidget;

// The one way every screen shows a short notice.
//
// Queues `message` and returns at once. Notices are shown one at a time, in the order
// they were given, each for a few seconds, as text on a small dark card floating above
// the bottom of the program's main window (the window that holds `screen`, or the window
// under it when `screen` sits in a dialog), above any open dialog. A notice takes no
// input. A notice whose window has closed by its turn is dropped; a null screen shows
// nothing.
void toast(QWidget *screen, QString message);

// Inspection and timing of the notices, for tests and screenshots.
namespace toasts {
// The notice on screen now, or an empty text.
QString shown();
// The notices waiting for their turn, first first.
QStringList queued();
// Every notice given to toast() since the last clear, in order, shown or not.
QStringList history();
// Hides the notice on screen and drops the queue and the history.
void clear();
// How long each notice stays; 4 seconds unless changed.
void setDuration(std::chrono::milliseconds duration);
std::chrono::milliseconds duration();
// The floating card of the notice on screen, or null.
QWidget *shownWidget();
} // namespace toasts
