#pragma once

#include <QCoroTask>
#include <QPointer>

class QDialog;
class QWidget;

// Opens `dialog` (modal, deleted once closed) and completes with its result code when it
// has closed; a dialog destroyed without closing (its window went first) gives
// QDialog::Rejected.
QCoro::Task<int> showModal(QDialog *dialog);

// Whether a screen a caller kept across a wait is still there to show something on:
// it still exists and its window is open. Callers hold the screen in a QPointer and ask
// this after every wait before opening a dialog or a notice over it.
bool screenStillShown(const QPointer<QWidget> &screen);
