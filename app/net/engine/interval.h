#pragma once

#include "core/models/net_state.h"
#include "core/models/settings.h"

#include <chrono>

// The wait after a monitoring step. Manual mode: `manualIntervalSec` as it is. Adaptive
// mode: the state's own setting (`normalSec` for states without one), with `unstableSec`
// giving way to `normalSec` once 20 unstable steps have run in a row; never below 2 s.
// After a step whose check was lost, adaptive mode waits as if the state were unstable
// whatever it is, so that loss on a quiet or busy line is confirmed within seconds
// rather than at the slow pace; offline keeps its own pause, as every check there is lost.
std::chrono::seconds intervalFor(NetState state, const Settings &settings, int unstableTicks,
                                 bool lastCheckLost = false);
