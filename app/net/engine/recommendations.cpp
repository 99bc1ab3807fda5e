#include "net/engine/recommendations.h"

#include "core/format/number_text.h"

QString signInAdvice()
{
    return QStringLiteral("This network wants you to sign in (a captive portal) before it lets traffic through. "
                          "Open the sign-in page and sign in; checks notice when it is done.");
}

QStringList buildRecommendations(const std::optional<DnsResult> &dnsRecommendation,
                                 const std::optional<PingResult> &gatewayPing, const NetworkInfo &info,
                                 NetState state, const WindowStats &stats, const Thresholds &thresholds,
                                 bool signInWanted)
{
    const bool wifi = info.type == QLatin1String("wifi");

    if (state == NetState::offline) {
        const QString medium =
            info.type == QLatin1String("cellular") ? QStringLiteral("mobile data") : QStringLiteral("Wi-Fi / cable");
        return {QStringLiteral("No connection. Check that %1 is on, then try reconnecting or restarting your router.")
                    .arg(medium)};
    }

    QStringList texts;
    if (signInWanted)
        texts << signInAdvice();
    else if (info.osInternet.has_value() && !*info.osInternet)
        texts << QStringLiteral("The OS reports no internet on this network. You may need to sign in (captive portal).");

    const double loss = stats.lossPct().value_or(0);
    if (stats.sent >= 5 && loss >= thresholds.lossPct)
        texts << QStringLiteral("Packet loss is %1% over the last %2 probes. Try reconnecting to the network.")
                     .arg(fixedText(loss, 0), QString::number(stats.sent));

    if (wifi && info.signalPct && *info.signalPct < 50)
        texts << QStringLiteral("Wi-Fi signal is weak (%1%). Move closer to the router or use the 5 GHz band.")
                     .arg(*info.signalPct);

    const double jitter = stats.jitterMs.value_or(0);
    if (stats.sent >= 5 && jitter > thresholds.jitterMs) {
        const QString hint = wifi ? QStringLiteral("A wired connection or a less crowded Wi-Fi channel usually helps.")
                                  : QString();
        texts << QStringLiteral("Jitter is %1 ms. Calls and games may stutter. %2").arg(fixedText(jitter, 0), hint);
    }

    if (gatewayPing && !gatewayPing->timesMs.isEmpty()) {
        const double avg = gatewayPing->avgMs().value_or(0);
        const double routerLoss = gatewayPing->lossPct();
        if (avg > 30.0 || routerLoss > 0) {
            texts << QStringLiteral("Your router itself answers slowly (%1 ms, %2% loss): the problem is on your local "
                                    "network, not the ISP.")
                         .arg(fixedText(avg, 0), fixedText(routerLoss, 0));
        } else if (stats.medianMs && *stats.medianMs > 80.0) {
            texts << QStringLiteral("Local network is fine (router %1 ms) but internet latency is %2 ms: the delay is "
                                    "beyond your router (ISP or route).")
                         .arg(fixedText(avg, 0), fixedText(*stats.medianMs, 0));
        }
    }

    if (state == NetState::busy)
        texts << QStringLiteral("Other apps are using a lot of bandwidth. Latency rises under load; pause large "
                                "downloads if a call or game feels laggy.");

    if (dnsRecommendation)
        texts << QStringLiteral("%1 DNS answered in %2 ms, faster than your current DNS. Consider switching (DNS only "
                                "affects lookup time, not download speed).")
                     .arg(dnsRecommendation->label, fixedText(dnsRecommendation->medianMs(), 0));

    return texts;
}
