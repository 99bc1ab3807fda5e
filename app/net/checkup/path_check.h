#pragma once

#include "net/checkup/checkup.h"
#include "net/engine/path_verdict.h"

#include <QPointer>

#include <chrono>
#include <optional>

class NetworkEngine;

// The path check's finding from the trace's verdict (absent: the device cannot trace):
// where the trouble starts in one sentence, what to do in another. Losses that carry on
// to the end are a problem, a delay that does is worth a look, a clean path is fine; a
// trace with too few answers, or none, could not check.
CheckFinding pathFinding(const std::optional<PathVerdict> &verdict);

// Traces the path with the engine's own trace (stored, judged and counted there, as one
// from the Diagnostics dialog), starting no round after `traceTime`. A trace that already
// runs is waited for, that long at most, and its verdict taken. Its probes also count in
// `counter`, without being counted in the engine twice.
QCoro::Task<CheckFinding> checkPath(QPointer<NetworkEngine> engine, std::shared_ptr<CheckCounter> counter,
                                    std::chrono::milliseconds traceTime);
