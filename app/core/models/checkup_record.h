#pragma once

#include "core/models/check_status.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>

// A finished checkup as the history keeps it: when it concluded, its summary, and each
// check's outcome. The check is named by a key that stays the same across versions and
// languages ("link", "dns", ...; see the checkup's checkKey()).
struct CheckupFindingRecord
{
    QString check;
    CheckStatus status = CheckStatus::couldNotCheck;
    QString finding;
    QString advice;

    bool operator==(const CheckupFindingRecord &) const = default;
};

struct CheckupRecord
{
    QDateTime at;
    QString summary;
    QList<CheckupFindingRecord> findings;

    bool operator==(const CheckupRecord &) const = default;
};

// What a kept checkup may hold: twice the checks a checkup runs, sentences far longer
// than any the checks write, and a key as short as a name. A finding's sentences may
// quote what the network said (a network's name, a resolver's answer), so these bound
// what reaches the file and what a damaged file can make the program hold.
namespace checkup_limits {
constexpr int findings = 16;
constexpr int textChars = 1000;
constexpr int keyChars = 32;
} // namespace checkup_limits

// The record within those limits: a longer text is cut and ends with "…", findings past
// the limit are left out, control characters (a line break among them) become spaces.
CheckupRecord boundedCheckup(CheckupRecord record);

// How many findings have each status, in CheckStatus's order.
std::array<int, 4> statusCounts(const QList<CheckupFindingRecord> &findings);

// The findings as compact JSON text, for the history file: an array of {"check",
// "status" ("fine", "worth_a_look", "problem", "could_not_check"), "finding", "advice"}.
QString checkupFindingsToJson(const QList<CheckupFindingRecord> &findings);
// The findings back from that text, within the limits above. An entry that is not an
// object or has no check is skipped; an unknown status reads as "could not check"; text
// that is not a JSON array gives no findings.
QList<CheckupFindingRecord> checkupFindingsFromJson(const QString &text);
