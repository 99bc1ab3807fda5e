/*
 * Describes the computer's own link and, on Wi-Fi, how crowded its channel is. checkLink reads the
 * connection and the neighbouring access points from the platform bridge, then linkFinding judges
 * them without further input. The crowding rests on turning frequencies into channels and bands
 * and counting strong neighbours that overlap; the same count, run on other channels, supplies the
 * advice.
 */
#include "net/checkup/link_check.h"

#include "platform/bridge/platform_bridge.h"
#include <QCoreApplication>

#include <array>
#include <cstdlib>

namespace {

// The signal and cable limits are exclusive and the crowd limits inclusive: 40% is not weak, 100
// Mbit/s is not slow, but 3 strong networks are worth a look.
constexpr int weakSignalPct = 40;
constexpr int crowdedWorthALook = 3;
constexpr int crowdedProblem = 6;
constexpr int slowCableMbps = 100;

QString mbpsText(double mbps)
{
    return QString::number(qRound(mbps));
}

// Bands are compared as well as channels because 5 and 6 GHz reuse the same numbers. On 2.4 GHz
// channels 1 and 5 overlap while 1 and 6, five apart, do not. A frequency without a channel
// overlaps nothing.
bool overlaps(int frequencyA, int frequencyB)
{
    const int a = wifiChannel(frequencyA);
    const int b = wifiChannel(frequencyB);
    if (a == 0 || b == 0 || wifiBand(frequencyA) != wifiBand(frequencyB))
        return false;
    if (wifiBand(frequencyA) == QStringLiteral("2.4 GHz"))
        return std::abs(a - b) <= 4;
    return a == b;
}

// Counts strong networks across the whole band, whatever their channel; each true comparison adds
// 1.
int strongOnBand(const QList<AccessPointSeen> &others, const QString &band)
{
    int count = 0;
    for (const AccessPointSeen &other : others)
        count += other.strengthPct >= strongNeighbourPct && wifiBand(other.frequencyMhz) == band;
    return count;
}

QString networks(int count)
{
    return count == 1 ? QCoreApplication::translate("Checkup", "1 strong network") : QCoreApplication::translate("Checkup", "%1 strong networks").arg(count);
}

} // namespace

// Channels lie 5 MHz apart, counted from a base for each band: 2437 gives (2437 - 2407) / 5 = 6,
// 5180 gives 36 and 5955 gives 1. Channel 14 is off that grid and needs its own test. Division
// rounds down, so a frequency between two channels takes the lower.
int wifiChannel(int frequencyMhz)
{
    if (frequencyMhz == 2484)
        return 14;
    if (frequencyMhz >= 2412 && frequencyMhz <= 2472)
        return (frequencyMhz - 2407) / 5;
    if (frequencyMhz >= 5160 && frequencyMhz <= 5885)
        return (frequencyMhz - 5000) / 5;
    if (frequencyMhz >= 5955 && frequencyMhz <= 7115)
        return (frequencyMhz - 5950) / 5;
    return 0;
}

QString wifiBand(int frequencyMhz)
{
    // This range also covers 2473 to 2483, where wifiChannel gives 0, so a band name does not
    // prove that there is a channel.
    if (frequencyMhz >= 2412 && frequencyMhz <= 2484)
        return QStringLiteral("2.4 GHz");
    if (frequencyMhz >= 5160 && frequencyMhz <= 5885)
        return QStringLiteral("5 GHz");
    if (frequencyMhz >= 5955 && frequencyMhz <= 7115)
        return QStringLiteral("6 GHz");
    return {};
}

int strongNeighboursOn(const QList<AccessPointSeen> &others, int frequencyMhz)
{
    int count = 0;
    for (const AccessPointSeen &other : others)
        count += other.strengthPct >= strongNeighbourPct && overlaps(other.frequencyMhz, frequencyMhz);
    return count;
}

// The media are told apart by early returns, so everything after the test for "wifi" may assume
// Wi-Fi. The status starts as fine and is changed only where a limit is crossed.
CheckFinding linkFinding(const NetworkInfo &info, const std::optional<WifiNeighbours> &wifi)
{
    CheckFinding finding{CheckKind::link, CheckStatus::fine, {}, {}};
    if (info.type == QStringLiteral("none")) {
        finding.status = CheckStatus::problem;
        finding.finding = QCoreApplication::translate("Checkup", "The computer has no network connection.");
        finding.advice = QCoreApplication::translate("Checkup", "Plug in the cable or join a Wi-Fi network.");
        return finding;
    }
    if (info.type == QStringLiteral("ethernet")) {
        // An unreported speed is not treated as slow; it falls through to the plain sentence
        // without a number.
        if (info.linkMbps && *info.linkMbps < slowCableMbps) {
            finding.status = CheckStatus::worthALook;
            finding.finding = QCoreApplication::translate("Checkup", "The cable link runs at only %1 Mbit/s.").arg(mbpsText(*info.linkMbps));
            finding.advice = QCoreApplication::translate("Checkup", "Try another cable or another port on the router.");
        } else {
            finding.finding = info.linkMbps ? QCoreApplication::translate("Checkup", "Connected by cable at %1 Mbit/s.").arg(mbpsText(*info.linkMbps))
                                            : QCoreApplication::translate("Checkup", "Connected by cable.");
        }
        return finding;
    }
    if (info.type != QStringLiteral("wifi")) {
        finding.finding = QCoreApplication::translate("Checkup", "Connected over %1.").arg(typeLabel(info.type));
        return finding;
    }

    // The strength from the scan is preferred over the one in the connection info. With neither,
    // the signal is left out of the text and the weak-signal test at the end is skipped.
    const std::optional<int> signal = wifi ? std::optional<int>(wifi->own.strengthPct) : info.signalPct;
    const QString signalText = signal ? QCoreApplication::translate("Checkup", ", %1% signal").arg(*signal) : QString();
    // Without a known channel there is nothing to count neighbours against, but the signal is
    // still judged below.
    if (!wifi || wifiChannel(wifi->own.frequencyMhz) == 0) {
        finding.finding = QCoreApplication::translate("Checkup", "Connected by Wi-Fi%1.").arg(signalText);
    } else {
        const int frequency = wifi->own.frequencyMhz;
        const int channel = wifiChannel(frequency);
        const QString band = wifiBand(frequency);
        const int crowd = strongNeighboursOn(wifi->others, frequency);
        // Crowding is reported ahead of a weak signal: with 4 strong networks and a 30% signal the
        // finding speaks only of the channel.
        if (crowd >= crowdedWorthALook) {
            finding.status = crowd >= crowdedProblem ? CheckStatus::problem : CheckStatus::worthALook;
            finding.finding = QCoreApplication::translate("Checkup", "Your Wi-Fi shares channel %1 with %2; losses start there.")
                                  .arg(QString::number(channel), networks(crowd));
            QString move;
            if (band == QStringLiteral("2.4 GHz")) {
                int best = 0;
                int bestCrowd = crowd;
                // These three channels are five apart, so none overlaps another.
                for (const int candidate : {1, 6, 11}) {
                    const int there = strongNeighboursOn(wifi->others, 2407 + 5 * candidate);
                    // A candidate must beat the best so far, beginning with the current channel.
                    // On channel 6 with 5 strong networks, 2 around channel 1 and 1 around channel
                    // 11, channel 1 is taken first and then replaced by 11. On a tie the lower
                    // channel stays.
                    if (candidate != channel && there < crowdedWorthALook && there < bestCrowd) {
                        best = candidate;
                        bestCrowd = there;
                    }
                }
                // Judged by the whole 5 GHz band, since no particular channel is recommended
                // there.
                const bool fiveFree = strongOnBand(wifi->others, QStringLiteral("5 GHz")) < crowdedWorthALook;
                if (best != 0)
                    move = QCoreApplication::translate("Checkup", "Move the router to channel %1").arg(best);
                if (fiveFree)
                    move = move.isEmpty() ? QCoreApplication::translate("Checkup", "Use 5 GHz") : move + QCoreApplication::translate("Checkup", " or use 5 GHz");
            } else {
                move = QCoreApplication::translate("Checkup", "Move the router to a freer %1 channel").arg(band);
            }
            // The pieces are joined without a full stop so that they can combine, as in "Move the
            // router to channel 11 or use 5 GHz", and get it here. Nothing to suggest leaves the
            // cable.
            finding.advice = move.isEmpty() ? QCoreApplication::translate("Checkup", "Use a cable where you can.") : move + QLatin1Char('.');
            return finding;
        }
        finding.finding = QCoreApplication::translate("Checkup", "Connected by Wi-Fi on channel %1 (%2)%3; %4 share the channel.")
                              .arg(QString::number(channel), band, signalText,
                                   crowd == 0 ? QCoreApplication::translate("Checkup", "no strong networks") : networks(crowd));
    }
    // Replaces the sentence written above, so a weak signal on an uncrowded channel is reported
    // without channel details.
    if (signal && *signal < weakSignalPct) {
        finding.status = CheckStatus::worthALook;
        finding.finding = QCoreApplication::translate("Checkup", "The Wi-Fi signal is weak (%1%).").arg(*signal);
        finding.advice = QCoreApplication::translate("Checkup", "Move closer to the router, or move it higher and away from walls.");
    }
    return finding;
}

// The bridge is used again after the first co_await, so it has to outlive the whole check.
QCoro::Task<CheckFinding> checkLink(PlatformBridge *bridge)
{
    if (!bridge)
        co_return couldNotCheck(CheckKind::link, QCoreApplication::translate("Checkup", "The connection could not be read."));
    const NetworkInfo info = co_await bridge->networkInfo();
    if (info.type == QStringLiteral("unknown"))
        co_return couldNotCheck(CheckKind::link, QCoreApplication::translate("Checkup", "The system did not describe the connection."));
    // Stays empty for other media, and linkFinding then works from the connection info alone.
    std::optional<WifiNeighbours> wifi;
    if (info.type == QStringLiteral("wifi"))
        wifi = co_await bridge->wifiNeighbours();
    co_return linkFinding(info, wifi);
}
