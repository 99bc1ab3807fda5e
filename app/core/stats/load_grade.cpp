/*
 * Turns the probe samples of a speed test into a latency grade and into the sentences that explain
 * it. loadedLatencyOf() makes the figures of one direction; once both directions are in a
 * SpeedLatency, gradeLatency() picks the worse one and writes the grade and round trips a minute
 * back into it. The text functions and latencyRecordOf() read those two fields and don't work them
 * out, so they have to come after gradeLatency(). underLoadSummary() does the same job for a kept
 * record, which has its own field names.
 */
#include "core/stats/load_grade.h"

#include "core/format/number_text.h"
#include <QCoreApplication>
#include "core/stats/stats.h"

#include <algorithm>
#include <cmath>

long long addedWholeMs(double addedMs)
{
    // NaN and the infinities leave here as 0, because converting them to an integer below would be
    // undefined.
    if (!std::isfinite(addedMs) || addedMs <= 0)
        return 0;
    // ceil(x - 0.5) rounds to the nearest with an exact half going down.
    return static_cast<long long>(std::ceil(addedMs - 0.5));
}

std::optional<QString> latencyGrade(std::optional<double> addedMs)
{
    if (!addedMs)
        return std::nullopt;
    struct Band
    {
        long long upToMs;
        const char *grade;
    };
    // The limits must stay ascending, since the first one that fits wins. The comparison uses the
    // rounded value, so the grade agrees with the number shown: 30.5 ms becomes 30 and gets A,
    // 30.6 ms becomes 31 and gets B.
    static constexpr Band bands[] = {{5, "A+"}, {30, "A"}, {60, "B"}, {200, "C"}, {400, "D"}};
    const long long whole = addedWholeMs(*addedMs);
    for (const Band &band : bands) {
        if (whole <= band.upToMs)
            return QString::fromLatin1(band.grade);
    }
    return QStringLiteral("F");
}

bool gradeIsGood(const std::optional<QString> &grade)
{
    // An absent grade counts as not good.
    return grade && (*grade == QLatin1String("A+") || *grade == QLatin1String("A") || *grade == QLatin1String("B"));
}

std::optional<int> responsivenessRpm(std::optional<double> loadedMedianMs)
{
    // Turning away zero here also keeps the division below from dividing by it.
    if (!loadedMedianMs || !std::isfinite(*loadedMedianMs) || *loadedMedianMs <= 0)
        return std::nullopt;
    // Below 1 µs the figure would pass what an int holds; no probe measures that finely.
    const double rpm = std::min(60000.0 / *loadedMedianMs, 6.0e7);
    // A median of 180 ms gives 333.3 and so 333; 192 ms gives exactly 312.5 and so 313.
    return int(roundHalfAway(rpm));
}

QString rpmBand(int rpm)
{
    // Tested from the highest band down; in another order a lower limit would catch the larger
    // figures first.
    if (rpm >= 6000)
        return QStringLiteral("excellent");
    if (rpm >= 1000)
        return QStringLiteral("good");
    if (rpm >= 300)
        return QStringLiteral("fair");
    return QStringLiteral("poor");
}

LoadedLatency loadedLatencyOf(const QList<std::optional<double>> &samples, std::optional<double> idleMedianMs,
                              std::optional<double> streamRttMs)
{
    LoadedLatency loaded;
    // The counts and the stream's round trip are set before the early return, so they are kept
    // even when too few probes answered for a median.
    loaded.sent = int(samples.size());
    loaded.streamRttMs = streamRttMs;
    QList<double> answered;
    for (const auto &sample : samples) {
        if (sample)
            answered.append(*sample);
    }
    loaded.answered = int(answered.size());
    if (loaded.answered < minLoadedAnswers)
        return loaded;
    // The rank lookup below needs ascending order; median() does not depend on it.
    std::sort(answered.begin(), answered.end());
    loaded.medianMs = median(answered);
    // Nearest rank: the smallest value with at least 90 % of the answers at or below it.
    const auto rank = qsizetype(std::ceil(0.9 * double(answered.size())));
    // Ranks count from 1 and indexes from 0. With 12 answers the rank is ceil(10.8) = 11, so index
    // 10; with 5 it is ceil(4.5) = 5, the largest answer.
    loaded.p90Ms = answered.at(std::clamp<qsizetype>(rank, 1, answered.size()) - 1);
    // Without an idle median the added latency stays absent, and worseDirection() then passes over
    // this direction although its median is known. The difference keeps its sign; only
    // addedWholeMs() turns a negative one into 0.
    if (idleMedianMs)
        loaded.addedMs = *loaded.medianMs - *idleMedianMs;
    return loaded;
}

namespace {
// The direction as the texts name it; worseDirection() gives the English key.
QString directionText(const QString &direction)
{
    return direction == QLatin1String("download") ? QCoreApplication::translate("Core", "download")
                                                  : QCoreApplication::translate("Core", "upload");
}
} // namespace

std::optional<QString> worseDirection(const SpeedLatency &latency)
{
    const bool down = latency.down.addedMs.has_value();
    const bool up = latency.up.addedMs.has_value();
    // Compares the unrounded figures, so 40.2 ms beats 40.1 ms though both show as 40. The
    // returned word is a key that callers compare, so it must stay untranslated.
    if (down && (!up || *latency.down.addedMs >= *latency.up.addedMs))
        return QStringLiteral("download");
    if (up)
        return QStringLiteral("upload");
    return std::nullopt;
}

void gradeLatency(SpeedLatency &latency)
{
    // Cleared first so that grading again without a usable direction leaves no earlier result
    // behind.
    latency.grade.reset();
    latency.rpm.reset();
    const std::optional<QString> worse = worseDirection(latency);
    if (!worse)
        return;
    const LoadedLatency &loaded = *worse == QLatin1String("download") ? latency.down : latency.up;
    latency.grade = latencyGrade(loaded.addedMs);
    // Taken from the same direction as the grade, so both figures describe one measurement.
    latency.rpm = responsivenessRpm(loaded.medianMs);
}

QString gradeAdvice(const QString &grade)
{
    // The leading space separates this sentence from the advice it is appended to.
    static const QString fix =
        QCoreApplication::translate("Core", " A router with smart queue management (SQM) or QoS fixes this.");
    if (grade == QLatin1String("A+"))
        return QCoreApplication::translate("Core", "Calls, games and streaming stay smooth even while the line is full.");
    if (grade == QLatin1String("A"))
        return QCoreApplication::translate("Core", "Calls, games and streaming stay smooth while something else downloads.");
    if (grade == QLatin1String("B"))
        return QCoreApplication::translate("Core", "Calls and streaming stay smooth while something else downloads; fast online games "
                              "may feel a little slower.");
    if (grade == QLatin1String("C"))
        return QCoreApplication::translate("Core", "Video calls may stutter and online games lag while something else downloads; "
                              "streaming copes.")
               + fix;
    if (grade == QLatin1String("D"))
        return QCoreApplication::translate("Core", "Video calls break up and online games lag badly while something else downloads; "
                              "streams may pause to buffer.")
               + fix;
    if (grade == QLatin1String("F"))
        return QCoreApplication::translate("Core", "While something else downloads, video calls and online games become unusable and "
                              "streams stall.")
               + fix;
    // An unknown grade gets no advice.
    return {};
}

QString underLoadText(const SpeedLatency &latency)
{
    const std::optional<QString> worse = worseDirection(latency);
    if (!worse || !latency.grade) {
        // Checked first because a missing idle median alone leaves both directions without an
        // added latency, however many loaded probes answered.
        if (!latency.idleMedianMs)
            return QCoreApplication::translate("Core", "Latency under load: not measured (the latency probe did not answer before "
                                  "the test).");
        return QCoreApplication::translate("Core", "Latency under load: not measured (too few probes answered while the line was "
                              "full).");
    }
    const LoadedLatency &loaded = *worse == QLatin1String("download") ? latency.down : latency.up;
    // The four values go in through one arg() call, so a percent sign inside an inserted text is
    // not taken for a placeholder.
    return QCoreApplication::translate("Core", "Latency under load: +%1 ms on %2 (grade %3). %4")
        .arg(QString::number(addedWholeMs(*loaded.addedMs)), directionText(*worse), *latency.grade,
             gradeAdvice(*latency.grade));
}

QString responsivenessText(const SpeedLatency &latency)
{
    if (!latency.rpm)
        return {};
    return QCoreApplication::translate("Core", "Responsiveness: %1 round trips a minute (%2).")
        .arg(QString::number(*latency.rpm), rpmBand(*latency.rpm));
}

QString underLoadDetails(const SpeedLatency &latency)
{
    if (latency.idleSent == 0)
        return {};
    const auto ms = [](const std::optional<double> &value, int decimals) {
        return value ? fixedText(*value, decimals) + QStringLiteral(" ms") : QStringLiteral("N/A");
    };
    // Idle probes that were sent but never answered show here as "Idle N/A".
    QString text = QCoreApplication::translate("Core", "Idle %1").arg(ms(latency.idleMedianMs, 1));
    if (latency.idleJitterMs)
        text += QCoreApplication::translate("Core", " (jitter %1)").arg(ms(latency.idleJitterMs, 1));
    text += QCoreApplication::translate("Core", "; under load %1 on download, %2 on upload.")
                .arg(ms(latency.down.medianMs, 0), ms(latency.up.medianMs, 0));
    if (const QString rpm = responsivenessText(latency); !rpm.isEmpty())
        text += QLatin1Char(' ') + rpm;
    return text;
}

QString underLoadSummary(const SpeedLatencyRecord &latency)
{
    const bool down = latency.downAddedMs.has_value();
    const bool up = latency.upAddedMs.has_value();
    if (!latency.grade || (!down && !up))
        return QCoreApplication::translate("Core", "not measured");
    // The same rule as worseDirection(), download winning a tie. The check above guarantees one
    // direction, so when this is false the upload figure is present.
    const bool onDown = down && (!up || *latency.downAddedMs >= *latency.upAddedMs);
    QString text = QCoreApplication::translate("Core", "+%1 ms on %2, grade %3")
                       .arg(QString::number(addedWholeMs(onDown ? *latency.downAddedMs : *latency.upAddedMs)),
                            directionText(onDown ? QStringLiteral("download") : QStringLiteral("upload")),
                            *latency.grade);
    if (latency.rpm)
        text += QCoreApplication::translate("Core", ", %1 round trips a minute").arg(*latency.rpm);
    if (latency.idleMs)
        text += QCoreApplication::translate("Core", " (idle %1 ms)").arg(fixedText(*latency.idleMs, 1));
    return text;
}

std::optional<SpeedLatencyRecord> latencyRecordOf(const SpeedLatency &latency)
{
    if (latency.idleSent == 0)
        return std::nullopt;
    // The values are matched by position, and ten of the twelve share one type: two of those
    // swapped would still compile and be stored under the wrong names.
    return SpeedLatencyRecord{latency.idleMedianMs, latency.idleJitterMs, latency.down.medianMs,
                              latency.down.p90Ms,   latency.down.addedMs,  latency.down.streamRttMs,
                              latency.up.medianMs,  latency.up.p90Ms,      latency.up.addedMs,
                              latency.up.streamRttMs, latency.grade,       latency.rpm};
}
