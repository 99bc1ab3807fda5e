/*
 * Builds a check that ignores its counter and only hands its kind and reason to couldNotCheck.
 */
#include "net/checkup/plugin_check.h"

namespace {

QCoro::Task<CheckFinding> reportUnavailable(CheckKind kind, QString reason)
{
    co_return couldNotCheck(kind, std::move(reason));
}

} // namespace

CheckFn notAvailableCheck(CheckKind kind, QString reason)
{
    return [kind, reason](std::shared_ptr<CheckCounter>) { return reportUnavailable(kind, reason); };
}
