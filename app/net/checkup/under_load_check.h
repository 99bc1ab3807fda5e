#pragma once

#include "core/history/history_records.h"
#include "net/checkup/checkup_finding.h"

#include <QDateTime>
#include <QList>

#include <chrono>
#include <optional>

// A speed test stands for the line under load this long after it ran.
inline constexpr std::chrono::minutes loadTestFreshness{60};

// The newest of `tests` that graded the line under load and ran in the hour up to `now`
// (a test stamped later than `now`, by a clock set back, counts as just run).
std::optional<SpeedRecord> recentLoadTest(const QList<SpeedRecord> &tests, const QDateTime &now);

// The under-load check's finding from that test: its grade in one sentence, fine for A+
// to B, worth a look for C and a problem for D and F, with the advice that helps.
// Without such a test the check could not check: the screen then offers a speed test.
CheckFinding underLoadFinding(const std::optional<SpeedRecord> &test, const QDateTime &now);
