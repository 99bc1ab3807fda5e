#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <exception>
#include <functional>

class AppLog;

// What a failed unawaited task does after its error is logged, while its context lives:
// free a dialog's buttons, show a notice, report a failed start.
using AfterError = std::function<void(const QString &error)>;

// Runs a task that nobody awaits, started from a button, a timer or the engine itself.
// Whatever it throws would otherwise vanish with the task: while `context` lives, the
// error is written to `log` at the error level as `prefix` followed by the exception's
// text (decoded as UTF-8), and then `afterError` runs. Without a log (before the services
// exist) the line goes to the Qt message handler instead.
void runUnawaited(QCoro::Task<> task, QObject *context, AppLog *log, QString prefix,
                  AfterError afterError = {});

// The text of a caught exception: what() decoded as UTF-8, or "unknown error" for
// anything that is not a std::exception.
QString errorText(const std::exception_ptr &failure);
