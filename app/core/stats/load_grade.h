#pragma once

#include "core/history/history_records.h"
#include "core/models/speed_result.h"

#include <QList>
#include <QString>

#include <optional>

// Grading how much the latency grows while a speed test fills the line.

// Fewer answered probes than this in a direction give it no loaded figures, and without
// such a direction there is no grade and no responsiveness figure.
inline constexpr int minLoadedAnswers = 5;

// The added latency as the whole milliseconds shown to the user: an exact half goes down,
// toward the better grade, and a fall below the idle latency shows as 0.
long long addedWholeMs(double addedMs);

// The letter grade of an added latency, taken from addedWholeMs: A+ up to 5 ms, A up to
// 30, B up to 60, C up to 200, D up to 400, F above. A figure exactly on a threshold takes
// the better grade (30 ms is an A), as does an exact half below it (5.5 ms is an A+).
// Absent for an absent figure.
std::optional<QString> latencyGrade(std::optional<double> addedMs);

// A, A+ and B: calls, games and streaming cope while the line is full.
bool gradeIsGood(const std::optional<QString> &grade);

// Round trips per minute at the loaded median: 60000 / median, 0 decimals with an exact
// half going up. Absent for an absent or non-positive median.
std::optional<int> responsivenessRpm(std::optional<double> loadedMedianMs);
// "poor" below 300, "fair" from 300, "good" from 1000, "excellent" from 6000 (a figure
// on a boundary takes the better band, as with the grade).
QString rpmBand(int rpm);

// One direction's figures from its probes in the order sent (absent entries did not
// answer): median, 90th percentile (nearest rank) and the added latency over the idle
// median, all absent with fewer than minLoadedAnswers answers.
LoadedLatency loadedLatencyOf(const QList<std::optional<double>> &samples, std::optional<double> idleMedianMs,
                              std::optional<double> streamRttMs);

// The direction the grade comes from: the one with the larger added latency of those with
// figures ("download" on a tie); absent when neither has them.
std::optional<QString> worseDirection(const SpeedLatency &latency);
// Fills in the grade and the responsiveness figure from the worse direction.
void gradeLatency(SpeedLatency &latency);

// What the grade means for calls, games and streaming while something else uses the line.
QString gradeAdvice(const QString &grade);

// The plain words of the speed panel and the log: "Latency under load: +180 ms on
// download (grade C). <advice>", or why there is no grade.
QString underLoadText(const SpeedLatency &latency);
// "Responsiveness: 333 round trips a minute (fair)."; empty without a figure.
QString responsivenessText(const SpeedLatency &latency);
// The figures behind the grade, one sentence: "Idle 12 ms (jitter 1.5 ms); under load
// 192 ms on download, 40 ms on upload." followed by responsivenessText; empty when the
// test sent no latency probe.
QString underLoadDetails(const SpeedLatency &latency);

// A kept test's latency under load in a few words: "+412 ms on download, grade F, 146
// round trips a minute (idle 0.4 ms)"; "not measured" when it has no grade.
QString underLoadSummary(const SpeedLatencyRecord &latency);

// The figures a test's latency under load is kept with; absent for a test that sent no
// latency probe.
std::optional<SpeedLatencyRecord> latencyRecordOf(const SpeedLatency &latency);
