/*
 * Turns one snapshot of measurements into a list of advice texts, keeping nothing between calls.
 * An offline state returns early with a single text; otherwise the rules run from top to bottom
 * and append, so the list follows the order of the code. The loss rule must come before the signal
 * rule, because it notes whether the path verdict was shown, and the signal rule stays quiet when
 * that verdict already blamed the Wi-Fi. A verdict holds one finding, so its advice enters through
 * the loss rule or the delay rule, not both.
 */
#include "net/engine/recommendations.h"

#include "core/format/number_text.h"
#include <QCoreApplication>

QString signInAdvice()
{
    return QCoreApplication::translate("Engine", "This network wants you to sign in (a captive portal) before it lets traffic through. "
                          "Open the sign-in page and sign in; checks notice when it is done.");
}

QStringList buildRecommendations(const std::optional<DnsResult> &dnsRecommendation,
                                 const std::optional<PingResult> &gatewayPing, const NetworkInfo &info,
                                 NetState state, const WindowStats &stats, const Thresholds &thresholds,
                                 bool signInWanted,
                                 const std::optional<PathVerdict> &pathVerdict)
{
    const bool wifi = info.type == QLatin1String("wifi");

    if (state == NetState::offline) {
        const QString medium =
            info.type == QLatin1String("cellular") ? QCoreApplication::translate("Engine", "mobile data") : QCoreApplication::translate("Engine", "Wi-Fi / cable");
        return {QCoreApplication::translate("Engine", "No connection. Check that %1 is on, then try reconnecting or restarting your router.")
                    .arg(medium)};
    }

    QStringList texts;
    // The check's own finding wins over the system's report, so one portal gives one text. An
    // absent osInternet says nothing; it takes an explicit false.
    if (signInWanted)
        texts << signInAdvice();
    else if (info.osInternet.has_value() && !*info.osInternet)
        texts << QCoreApplication::translate("Engine", "The OS reports no internet on this network. You may need to sign in (captive portal).");

    // The part is required too: blamesBeyondRouter is false both for a local part and for no part
    // at all, and the branches below could not tell the two apart.
    const bool tracedLoss = pathVerdict && pathVerdict->finding == PathVerdict::Finding::loss && pathVerdict->part
        && !pathVerdict->advice.isEmpty();
    const double loss = stats.lossPct().value_or(0);
    // With fewer than five probes a single loss would weigh more than 20%. A loss equal to the
    // threshold counts, while jitter further down has to exceed its own.
    const bool lossSeen = stats.sent >= 5 && loss >= thresholds.lossPct;
    bool verdictShown = false;
    if (lossSeen) {
        // Reconnecting at home does not help a fault further out, so here the traced advice
        // replaces the general text. For the router or the Wi-Fi it follows that text instead.
        if (tracedLoss && pathVerdict->blamesBeyondRouter()) {
            texts << pathVerdict->advice;
            verdictShown = true;
        } else {
            texts << QCoreApplication::translate("Engine", "Packet loss is %1% over the last %2 probes. Try reconnecting to the network.")
                         .arg(fixedText(loss, 0), QString::number(stats.sent));
            if (tracedLoss) {
                texts << pathVerdict->advice;
                verdictShown = true;
            }
        }
    } else if (tracedLoss && state == NetState::unstable) {
        // Losses that come and go dip under the threshold now and then; while the
        // connection stays unstable the trace still says where they start.
        texts << pathVerdict->advice;
        verdictShown = true;
    }
    const bool tracedWifi = verdictShown && pathVerdict->part == PathPart::wifi;

    if (wifi && info.signalPct && *info.signalPct < 50 && !tracedWifi)
        texts << QCoreApplication::translate("Engine", "Wi-Fi signal is weak (%1%). Move closer to the router or use the 5 GHz band.")
                     .arg(*info.signalPct);

    const double jitter = stats.jitterMs.value_or(0);
    if (stats.sent >= 5 && jitter > thresholds.jitterMs) {
        const QString hint = wifi ? QCoreApplication::translate("Engine", "A wired connection or a less crowded Wi-Fi channel usually helps.")
                                  : QString();
        texts << QCoreApplication::translate("Engine", "Jitter is %1 ms. Calls and games may stutter. %2").arg(fixedText(jitter, 0), hint);
    }

    // Without one answered ping there is no average to judge, so a silent router adds no text
    // here, even at 100% loss.
    if (gatewayPing && !gatewayPing->timesMs.isEmpty()) {
        const double avg = gatewayPing->avgMs().value_or(0);
        const double routerLoss = gatewayPing->lossPct();
        // Any router loss counts, but the time must exceed 30 ms. A router at 35 ms gets the local
        // text whatever the internet median is; at 4 ms without loss and a median of 120 ms the
        // delay is put beyond the router; at 4 ms and 80 ms neither is said.
        if (avg > 30.0 || routerLoss > 0) {
            texts << QCoreApplication::translate("Engine", "Your router itself answers slowly (%1 ms, %2% loss): the problem is on your local "
                                    "network, not the ISP.")
                         .arg(fixedText(avg, 0), fixedText(routerLoss, 0));
        } else if (stats.medianMs && *stats.medianMs > 80.0) {
            texts << QCoreApplication::translate("Engine", "Local network is fine (router %1 ms) but internet latency is %2 ms: the delay is "
                                    "beyond your router (ISP or route).")
                         .arg(fixedText(avg, 0), fixedText(*stats.medianMs, 0));
        }
    }
    // Unlike a traced loss, this depends on neither the window's statistics nor the state, so it
    // can follow either router text.
    if (pathVerdict && pathVerdict->finding == PathVerdict::Finding::delay && !pathVerdict->advice.isEmpty())
        texts << pathVerdict->advice;

    if (state == NetState::busy)
        texts << QCoreApplication::translate("Engine", "Other apps are using a lot of bandwidth. Latency rises under load; pause large "
                                "downloads if a call or game feels laggy.");

    // Nothing is compared here, yet the text says "faster": the caller must pass a result only
    // when it beat the current DNS.
    if (dnsRecommendation)
        texts << QCoreApplication::translate("Engine", "%1 DNS answered in %2 ms, faster than your current DNS. Consider switching (DNS only "
                                "affects lookup time, not download speed).")
                     .arg(dnsRecommendation->label, fixedText(dnsRecommendation->medianMs(), 0));

    return texts;
}
