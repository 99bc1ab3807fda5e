/*
 * Lets an earlier speed test stand for the line under load instead of running one. recentLoadTest
 * picks the newest graded test inside the freshness window, and underLoadFinding words its grade
 * and age. Both take the current time as an argument, so passing the same value to both keeps the
 * age in step with the window.
 */
#include "net/checkup/under_load_check.h"

#include "core/stats/load_grade.h"

#include <QCoreApplication>

#include <algorithm>

std::optional<SpeedRecord> recentLoadTest(const QList<SpeedRecord> &tests, const QDateTime &now)
{
    const QDateTime from = now.addSecs(-std::chrono::duration_cast<std::chrono::seconds>(loadTestFreshness).count());
    std::optional<SpeedRecord> newest;
    for (const SpeedRecord &test : tests) {
        // A test exactly 60 minutes old still passes. The latency is tested before its grade is
        // read.
        if (!test.at.isValid() || test.at < from || !test.latency || !test.latency->grade)
            continue;
        // On equal times the later one in the list wins, so the list needs no particular order
        // otherwise.
        if (!newest || test.at >= newest->at)
            newest = test;
    }
    return newest;
}

CheckFinding underLoadFinding(const std::optional<SpeedRecord> &test, const QDateTime &now)
{
    if (!test || !test->latency || !test->latency->grade)
        return couldNotCheck(CheckKind::underLoad,
                             QCoreApplication::translate("Checkup", "No speed test measured the line under load in "
                                                                    "the last hour."));
    // Whole minutes, rounded down: 119 s gives 1, and anything under 60 s reads as just now. A
    // test stamped after now would be negative, so it is raised to 0.
    const qint64 minutes = std::max<qint64>(0, test->at.secsTo(now) / 60);
    CheckFinding finding{CheckKind::underLoad, CheckStatus::fine, {}, {}};
    const QString summary = underLoadSummary(*test->latency);
    finding.finding = minutes == 0
                          ? QCoreApplication::translate("Checkup", "A speed test just now measured the line under "
                                                                   "load: %1.")
                                .arg(summary)
                          : QCoreApplication::translate("Checkup", "A speed test %1 min ago measured the line under "
                                                                   "load: %2.")
                                .arg(QString::number(minutes), summary);
    const QString &grade = *test->latency->grade;
    if (gradeIsGood(grade))
        return finding;
    // Any grade that is neither good nor C ends up as a problem, even an unknown one.
    finding.status = grade == QLatin1String("C") ? CheckStatus::worthALook : CheckStatus::problem;
    finding.advice = QCoreApplication::translate("Checkup", "A router with smart queue management (SQM) or QoS keeps "
                                                            "calls and games smooth while the line is full.");
    return finding;
}
