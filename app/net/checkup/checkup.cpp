/*
 * Runs a checkup's steps in turn, turning each outcome into one finding. For each step, run()
 * makes a slot, starts driveCheck on it and sleeps until the slot is woken or the limit passes.
 * driveCheck wakes it with a result, cancel() without one, so an empty slot means cancelled or
 * timed out.
 */
#include "net/checkup/checkup.h"

#include "core/tasks/wakeup.h"
#include <QCoreApplication>

#include <exception>

// Where a check leaves its finding; shared with the check's driver, which may outlive
// the wait for it.
struct Checkup::Slot
{
    std::optional<CheckFinding> result;
    Wakeup done;
};

namespace {

QCoro::Task<> driveCheck(CheckStep step, std::shared_ptr<CheckCounter> counter,
                         std::shared_ptr<Checkup::Slot> slot);

} // namespace

Checkup::Checkup(QList<CheckStep> steps, QObject *parent)
    : QObject(parent)
    , m_steps(std::move(steps))
{
}

void Checkup::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    if (m_current)
        m_current->done.wake();
}

QCoro::Task<QList<CheckFinding>> Checkup::run()
{
    // A second call gets the findings gathered so far, which may be incomplete while the first
    // still runs.
    if (m_started)
        co_return m_findings;
    m_started = true;
    m_running = true;
    for (const CheckStep &step : std::as_const(m_steps)) {
        // Cancelled before run(), the checkup starts no check but still emits finished.
        if (m_cancelled)
            break;
        // A fresh slot per step keeps a late check from writing into its successor's.
        auto slot = std::make_shared<Slot>();
        m_current = slot;
        Q_EMIT checkStarted(step.kind);
        driveCheck(step, m_counter, slot);
        co_await slot->done.wait(step.limit);
        m_current.reset();
        CheckFinding finding;
        // The result is looked at first, so a check that finished just before the cancel keeps its
        // finding.
        if (slot->result)
            finding = *slot->result;
        else if (m_cancelled)
            finding = couldNotCheck(step.kind, QCoreApplication::translate("Checkup", "The check was cancelled."));
        else
            finding = couldNotCheck(step.kind, QCoreApplication::translate("Checkup", "The check did not finish within %1 s.")
                                                   .arg(qMax<qint64>(1, step.limit.count() / 1000)));
        finding.kind = step.kind;
        m_findings.append(finding);
        Q_EMIT checkFinished(finding);
        if (m_cancelled)
            break;
    }
    m_running = false;
    Q_EMIT finished(checkupSummary(m_findings));
    co_return m_findings;
}

namespace {

// Runs unawaited: the checkup waits on the slot's wakeup, not on this task, so it can
// stop waiting when the limit passes or the user cancels.
QCoro::Task<> driveCheck(CheckStep step, std::shared_ptr<CheckCounter> counter,
                         std::shared_ptr<Checkup::Slot> slot)
{
    CheckFinding finding;
    // Nobody awaits this task, so exceptions must become findings here.
    try {
        finding = co_await step.run(std::move(counter));
    } catch (const std::exception &error) {
        finding = couldNotCheck(step.kind, QCoreApplication::translate("Checkup", "The check failed: %1.").arg(QString::fromUtf8(error.what())));
    } catch (...) {
        finding = couldNotCheck(step.kind, QCoreApplication::translate("Checkup", "The check failed."));
    }
    // Stored before the wake, because run() reads it on resuming.
    slot->result = std::move(finding);
    slot->done.wake();
}

} // namespace
