/*
 * Runs a coroutine that nobody awaits and turns its failure into a log line and an optional
 * callback: runUnawaited starts awaitAndReport, which waits, catches, and reports through
 * errorText.
 */
#include "core/tasks/unawaited.h"

#include "core/models/app_log.h"

#include <QPointer>
#include <QtDebug>

#include <exception>

namespace {

// The parameters are values because the coroutine can outlive the call that started it; the
// QPointers turn null if their objects are destroyed during the wait.
QCoro::Task<> awaitAndReport(QCoro::Task<> task, QPointer<QObject> context, QPointer<AppLog> log,
                             QString prefix, AfterError afterError)
{
    std::exception_ptr failure;
    try {
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    // A screen or engine that has gone meanwhile has nobody left to tell.
    if (!failure || !context)
        co_return;
    const QString error = errorText(failure);
    if (log)
        log->add(prefix + error, LogLevel::error);
    else
        qWarning().noquote() << prefix + error;
    if (afterError)
        afterError(error);
}

} // namespace

QString errorText(const std::exception_ptr &failure)
{
    // An exception_ptr can't be inspected directly, so it is rethrown for the catch clauses to
    // sort by type. It must not be null.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

void runUnawaited(QCoro::Task<> task, QObject *context, AppLog *log, QString prefix, AfterError afterError)
{
    awaitAndReport(std::move(task), QPointer<QObject>(context), QPointer<AppLog>(log), std::move(prefix),
                   std::move(afterError));
}
