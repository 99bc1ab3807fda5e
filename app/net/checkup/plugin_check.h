#pragma once

#include "net/checkup/checkup.h"

// A check whose measurement is not part of this program yet: it sends nothing and
// reports "could not check" with `reason`.
CheckFn notAvailableCheck(CheckKind kind, QString reason);
