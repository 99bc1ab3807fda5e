#pragma once

#include "net/checkup/checkup.h"
#include "services/app_services.h"

#include <QDateTime>

#include <optional>

// The checks of the program's checkup, in order, each with its time limit, over the
// services' bridge and engine; every packet they send counts in the engine's figures.
// Together the limits stay under a minute.
QList<CheckStep> checkupSteps(AppServices services);

// A checkup of `steps` whose packets count in the engine; owned by `parent`. Its owner
// keeps it with keepCheckup() once it has run to its end (not cancelled).
Checkup *makeCheckup(AppServices services, QObject *parent, QList<CheckStep> steps);

// The time a checkup that concluded now is kept under; absent without a history.
std::optional<QDateTime> checkupKeepingTime(AppServices services);
// The history as an object to watch: a panel that outlives it keeps nothing. Null
// without a history.
QObject *checkupHistoryObject(AppServices services);
// Keeps a checkup that concluded at `at` in the services' history, with its summary.
void keepCheckup(AppServices services, const QDateTime &at, const QList<CheckFinding> &findings);

// The under-load finding from the speed tests of the last hour, the history's and this
// run's; sends nothing.
CheckFinding underLoadNow(AppServices services);
