#pragma once

#include "core/models/check_status.h"

#include <QList>
#include <QString>

// The checks of a checkup, in the order they run.
enum class CheckKind {
    link,
    router,
    path,
    dns,
    ipv6,
    pathMtu,
    portal,
    underLoad,
};

// One check's outcome: its status, one sentence of finding and one of advice (empty
// when there is nothing to do).
struct CheckFinding
{
    CheckKind kind = CheckKind::link;
    CheckStatus status = CheckStatus::couldNotCheck;
    QString finding;
    QString advice;
    bool operator==(const CheckFinding &) const = default;
};

// The name a check is shown under ("Link", "DNS", ...).
QString checkTitle(CheckKind kind);
// The word shown for a status ("Fine", "Worth a look", "Problem", "Could not check").
QString checkStatusText(CheckStatus status);
// A finding for a check that could not run, with the reason as its sentence.
CheckFinding couldNotCheck(CheckKind kind, QString reason);

// The one sentence (or two: finding, then advice) that sums a checkup up.
//
// The worst status wins: a problem before anything worth a look. Among findings of the
// same status the one nearest the user wins, as a fault there explains the ones behind
// it: a captive portal first (it blocks everything), then the link, the router, the path,
// path MTU, DNS, the line under load, and IPv6 last. Without a problem or anything worth
// a look the connection is fine, and the summary says how many checks could not run.
QString checkupSummary(const QList<CheckFinding> &findings);
