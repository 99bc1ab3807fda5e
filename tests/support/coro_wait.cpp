/*
 * Waits for a void task on a local event loop.
 */
#include "coro_wait.h"

namespace testing_support {

void awaitVoid(QCoro::Task<> task, std::chrono::milliseconds limit)
{
    QEventLoop loop;
    std::exception_ptr error;
    bool done = false;
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    auto driver = driveVoidTask(std::move(task), &error, &done, &loop);
    // A task that finished at once has already called quit, which exec would not remember.
    if (!done)
        loop.exec();
    if (!done)
        throw TaskTimeout("task did not finish in time");
    if (error)
        std::rethrow_exception(error);
}

} // namespace testing_support
