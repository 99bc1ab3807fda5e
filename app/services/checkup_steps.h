#pragma once

#include "net/checkup/checkup.h"
#include "services/app_services.h"

// The checks of the program's checkup, in order, each with its time limit, over the
// services' bridge and engine; every packet they send counts in the engine's figures.
// Together the limits stay under a minute.
QList<CheckStep> checkupSteps(AppServices services);

// A checkup of `steps` whose packets count in the engine; owned by `parent`. Once it
// has run to its end (not cancelled), it is kept in the services' history.
Checkup *makeCheckup(AppServices services, QObject *parent, QList<CheckStep> steps);

// The under-load finding from the speed tests of the last hour, the history's and this
// run's; sends nothing.
CheckFinding underLoadNow(AppServices services);
