/*
 * Turns a finished path trace into an answer a user can read: where loss or delay begins, how firm
 * that finding is, and what to do about it. hopParts sorts the hops into parts of the network by
 * address; judgePath looks for the earliest hop whose trouble lasts to the final hop, then checks
 * the number of probes and builds the sentence and advice. hopTableRows combines the trace with
 * that verdict, so it needs the verdict judged from the same trace. The functions keep no state
 * between calls. Hop numbers in a verdict start at 1, while list indexes start at 0.
 */
#include "net/engine/path_verdict.h"

#include "core/format/number_text.h"
#include <QCoreApplication>

#include <QHostAddress>

#include <algorithm>

namespace {

bool answered(const TraceHop &hop)
{
    return hop.replies() > 0;
}

bool lossy(const TraceHop &hop)
{
    // One missing reply is not enough, whatever its percentage: 1 lost of 3 is a third, yet not
    // lossy. A hop that never replied can also pass this test, so loops that look for misbehaving
    // hops ask answered() first.
    return hop.sent > 0 && hop.sent - hop.replies() >= 2 && hop.lossPct() >= lossyPct;
}

// The lowest median of the answering hops before `index`; 0 before hop 1 (the
// program's own side of the path adds nothing).
double baseBefore(const QList<TraceHop> &hops, int index)
{
    // Silent hops have no median and are passed over: medians 12, none, 9 give 9 for index 3.
    // Taking the lowest keeps one router that is slow to reply from raising the base and hiding a
    // real delay behind it.
    std::optional<double> base;
    for (int i = 0; i < index; ++i) {
        if (const std::optional<double> m = hops[i].medianMs())
            base = base ? std::min(*base, *m) : *m;
    }
    return base.value_or(0.0);
}

bool delayedFrom(const TraceHop &hop, double base)
{
    // A hop without a median counts as not delayed, so callers that want silent hops ignored must
    // skip them themselves.
    const std::optional<double> m = hop.medianMs();
    return m && *m - base >= addedDelayMs;
}

// The block a public hop shares with the provider's other hops.
QString providerBlock(const QHostAddress &address)
{
    // IPv4 hops are grouped by their first two octets: 20 and 30 give 20 x 256 + 30 = "5150".
    if (address.protocol() == QAbstractSocket::IPv4Protocol)
        return QString::number(address.toIPv4Address() >> 16);
    // IPv6 hops are grouped by their first four bytes, written as eight hex digits. An IPv4 block
    // has at most five digits, so blocks of the two families never compare equal.
    const Q_IPV6ADDR bytes = address.toIPv6Address();
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(bytes.c), 4).toHex());
}

QString hopList(const QList<int> &hops)
{
    QStringList texts;
    // The numbers are printed as given, so they must already count from 1.
    for (int hop : hops)
        texts << QString::number(hop);
    return texts.join(QStringLiteral(", "));
}

// "at your router", "on your Wi-Fi", "in your provider's network", ...
QString where(PathPart part)
{
    // The parts that read well after "in" leave the switch and share the phrase below it, built
    // from partText.
    switch (part) {
    case PathPart::router:
        return QCoreApplication::translate("Path", "at your router");
    case PathPart::wifi:
        return QCoreApplication::translate("Path", "on your Wi-Fi");
    case PathPart::accessNetwork:
    case PathPart::provider:
    case PathPart::beyond:
        break;
    }
    return QCoreApplication::translate("Path", "in %1").arg(partText(part));
}

} // namespace

// These names also appear inside the sentences of where() and in the labels of hopLabel, so they
// start in lower case and a new wording shows up in all of those places.
QString partText(PathPart part)
{
    switch (part) {
    case PathPart::router:
        return QCoreApplication::translate("Path", "your router");
    case PathPart::wifi:
        return QCoreApplication::translate("Path", "your Wi-Fi");
    case PathPart::accessNetwork:
        return QCoreApplication::translate("Path", "your provider's access network");
    case PathPart::provider:
        return QCoreApplication::translate("Path", "your provider's network");
    case PathPart::beyond:
        break;
    }
    return QCoreApplication::translate("Path", "the internet beyond your provider");
}

bool isNonPublicAddress(const QString &text)
{
    const QHostAddress address(text);
    // Text that does not parse as an address gives false, the same answer as a public address.
    if (address.isNull())
        return false;
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        const quint32 a = address.toIPv4Address();
        // Compares only the leading `bits` bits. With 12, 0xAC140001 and 0xAC100000 both shift to
        // 0xAC1 and match, while 0xAC200001 gives 0xAC2 and does not. `bits` must be 1 to 32,
        // because a shift by 32 is undefined for a 32-bit value.
        const auto in = [a](quint32 net, int bits) { return (a >> (32 - bits)) == (net >> (32 - bits)); };
        return in(0x0A000000, 8) || in(0xAC100000, 12) || in(0xC0A80000, 16) || in(0x64400000, 10) || in(0x7F000000, 8)
               || in(0xA9FE0000, 16) || in(0x00000000, 8);
    }
    return address.isLoopback() || address.isLinkLocal() || address.isUniqueLocalUnicast() || address.isSiteLocal();
}

// The result has one entry per hop, in the same order; judgePath indexes it with hop positions and
// relies on that.
QList<PathPart> hopParts(const PathTrace &trace)
{
    QList<PathPart> parts;
    // The part only moves outward, from access network to provider to beyond, and never back. Hops
    // that are private, private, public in block A, silent, A, then B become router, access
    // network, provider, provider, provider, beyond.
    PathPart current = PathPart::accessNetwork;
    QString block;
    for (int i = 0; i < trace.hops.size(); ++i) {
        const std::optional<QString> &address = trace.hops[i].address;
        // The first hop is the router whatever its address, and a public address there does not
        // set the provider's block.
        if (i == 0) {
            parts.append(PathPart::router);
            continue;
        }
        // Silent and non-public hops say nothing about a border, so they take the part of the hop
        // before them.
        if (address && !isNonPublicAddress(*address)) {
            const QString here = providerBlock(QHostAddress(*address));
            if (current == PathPart::accessNetwork) {
                current = PathPart::provider;
                block = here;
            } else if (current == PathPart::provider && here != block) {
                current = PathPart::beyond;
            }
        }
        parts.append(current);
    }
    return parts;
}

QString hopLabel(const PathVerdict &verdict, const QList<PathPart> &parts, int hop)
{
    // A hop number outside the list gets an empty owner instead of reading past the end.
    const QString owner = hop >= 1 && hop <= parts.size() ? partText(parts[hop - 1]) : QString();
    if (verdict.slowHops.contains(hop))
        return QCoreApplication::translate("Path", "%1, slow to answer pings (normal for many routers)").arg(owner);
    if (verdict.silentHops.contains(hop))
        return QCoreApplication::translate("Path", "%1, does not answer pings (normal for many routers)").arg(owner);
    return owner;
}

QList<QStringList> hopTableRows(const PathTrace &trace, const PathVerdict &verdict)
{
    // Worked out once for the whole table, since a hop's part depends on the hops before it.
    const QList<PathPart> parts = hopParts(trace);
    QList<QStringList> rows;
    for (int i = 0; i < trace.hops.size(); ++i) {
        const TraceHop &hop = trace.hops[i];
        const std::optional<double> median = hop.medianMs();
        rows.append({QString::number(i + 1), hopLabel(verdict, parts, i + 1),
                     hop.address.value_or(QCoreApplication::translate("Path", "no answer")),
                     QStringLiteral("%1%").arg(fixedText(hop.lossPct(), 0)),
                     median ? QCoreApplication::translate("Path", "%1 ms").arg(fixedText(*median, 1)) : QStringLiteral("N/A")});
    }
    return rows;
}

PathVerdict judgePath(const PathTrace &trace, const std::optional<PingResult> &routerPing,
                      std::optional<int> wifiSignalPct, const WindowStats &window)
{
    PathVerdict verdict;
    const QList<TraceHop> &hops = trace.hops;
    const int n = int(hops.size());
    // Also true for an empty trace, so past this return there is at least one hop and `end` is a
    // valid index.
    if (std::none_of(hops.cbegin(), hops.cend(), answered)) {
        verdict.sentence = QCoreApplication::translate("Path", "Nothing along the path to %1 answered the trace.").arg(trace.target);
        return verdict;
    }
    const QList<PathPart> parts = hopParts(trace);
    const int end = n - 1; // the target, or the last hop that answered
    // An unknown signal does not count as weak; 49 does, 50 does not.
    const bool weakWifi = wifiSignalPct && *wifiSignalPct < 50;

    // Loss that carries on to the end: the earliest answering hop from which
    // every answering hop loses.
    std::optional<int> start;
    // Loss takes precedence: delay is looked for only when the last hop is not lossy.
    if (lossy(hops[end])) {
        verdict.finding = PathVerdict::Finding::loss;
        start = end;
        // Walks back from the end, passing over silent hops. With hop 2 lossy, 3 good, 4 lossy, 5
        // silent and 6 lossy, it settles on hop 4; hop 2 recovered at hop 3 and is listed as slow
        // further down.
        for (int i = end - 1; i >= 0; --i) {
            if (!answered(hops[i]))
                continue;
            if (!lossy(hops[i]))
                break;
            start = i;
        }
    } else if (answered(hops[end])) {
        // A delay that carries on: the earliest hop from which every answering hop
        // is slower than all hops before it by the margin.
        for (int k = 0; k <= end && !start; ++k) {
            if (!answered(hops[k]))
                continue;
            // With a margin of 30 ms, medians 5, 60, 8, 70 blame hop 4: hop 2 fails because hop 3
            // is back at 8, and hop 4 stands 65 above the base of 5. For the first hop the base is
            // 0, so its own latency can blame it.
            const double base = baseBefore(hops, k);
            bool carries = true;
            for (int j = k; j <= end && carries; ++j)
                carries = !answered(hops[j]) || delayedFrom(hops[j], base);
            if (carries) {
                start = k;
                verdict.finding = PathVerdict::Finding::delay;
                // The last hop answered and passed delayedFrom against this base, so it has a
                // median and the difference is at least addedDelayMs.
                verdict.addedMs = *hops[end].medianMs() - base;
            }
        }
        if (!start)
            verdict.finding = PathVerdict::Finding::clean;
    } else {
        // The last hop gave no reply, yet did not meet the lossy test. The sample check below can
        // still turn this into tooFew.
        verdict.finding = PathVerdict::Finding::clean;
    }

    // Hops before the start (or anywhere, on a clean path) that lose or delay on
    // their own.
    const int cleared = start ? *start : end;
    // The blamed hop and those after it are left out, as is the last hop of a clean path.
    for (int i = 0; i < cleared; ++i) {
        if (!answered(hops[i]))
            verdict.silentHops.append(i + 1);
        else if (lossy(hops[i]) || delayedFrom(hops[i], baseBefore(hops, i)))
            verdict.slowHops.append(i + 1);
    }

    // How firm the answer is: the probes behind the hop blamed and behind the
    // end.
    const auto samplesAt = [&](int i) {
        // A median rests on replies, so a delay counts those; a loss rate rests on probes sent.
        return verdict.finding == PathVerdict::Finding::delay ? hops[i].replies() : hops[i].sent;
    };
    // The weaker end decides: 12 replies at the blamed hop and 7 at the last give 7. Without a
    // blamed hop, only the last one counts.
    const int samples = start ? std::min(samplesAt(*start), samplesAt(end)) : hops[end].sent;
    if (samples < minimumSamples) {
        verdict.finding = PathVerdict::Finding::tooFew;
        verdict.hop.reset();
        // Emptied so that hopLabel does not mark hops on the strength of too few probes.
        verdict.slowHops.clear();
        verdict.silentHops.clear();
        verdict.sentence = QCoreApplication::translate("Path", "Too few answers to say where the trouble starts (%1 of "
                                          "the %2 a hop needs).")
                               .arg(samples)
                               .arg(minimumSamples);
        return verdict;
    }
    verdict.likely = samples < firmSamples;
    // The trailing space belongs to the word, so the sentence has no double space when it is left
    // out.
    const QString likely = verdict.likely ? QCoreApplication::translate("Path", "likely ") : QString();

    // Each piece begins with a space, so the tail can follow either kind of sentence, or be empty.
    QString tail;
    if (!verdict.slowHops.isEmpty())
        tail += QLatin1Char(' ')
            + (verdict.slowHops.size() == 1
                   ? QCoreApplication::translate("Path", "Hop %1 is slow to answer pings (normal for many routers).")
                   : QCoreApplication::translate("Path", "Hops %1 are slow to answer pings (normal for many routers)."))
                  .arg(hopList(verdict.slowHops));
    if (!trace.reached)
        tail += QCoreApplication::translate("Path", " The target did not answer; the path is seen up to hop %1.").arg(n);

    if (!start) {
        QString sentence =
            QCoreApplication::translate("Path", "No loss or delay that carries on along the path to %1 (%2 hops).").arg(trace.target).arg(n);
        // The recent checks may show loss that the trace did not meet; this keeps the two from
        // seeming to contradict each other. An absent loss figure counts as none.
        if (window.lossPct().value_or(0) >= lossyPct)
            sentence += QCoreApplication::translate("Path", " The losses the checks saw came and went "
                                       "while the path was traced.");
        verdict.sentence = sentence + tail;
        return verdict;
    }

    verdict.hop = *start + 1;
    PathPart part = parts[*start];
    // The trace shows the router and the wireless link to it as the same first hop, so only the
    // signal strength can shift the blame to Wi-Fi.
    if (part == PathPart::router && weakWifi)
        part = PathPart::wifi;
    verdict.part = part;
    const bool loss = verdict.finding == PathVerdict::Finding::loss;
    // Loss is quoted for the last hop, not the blamed one, as that is what reaches the target's
    // end of the path.
    const QString measure = loss
                                ? QCoreApplication::translate("Path", "%1% lost at the end").arg(fixedText(hops[end].lossPct(), 0))
                                : QCoreApplication::translate("Path", "+%1 ms from there to the end").arg(fixedText(verdict.addedMs.value_or(0), 0));
    // %1 is "likely " or nothing.
    verdict.sentence = (loss ? QCoreApplication::translate("Path", "The losses %1start %2 (hop %3) and carry on to the end of the path (%4).")
                             : QCoreApplication::translate("Path", "The delay %1starts %2 (hop %3) and carries on to the end of the path (%4)."))
                           .arg(likely, where(part))
                           .arg(*verdict.hop)
                           .arg(measure);
    if (verdict.blamesLocal())
        verdict.sentence += QCoreApplication::translate("Path", " The problem is on your local network.");
    verdict.sentence += tail;

    // The advice. A router that answered its own ping well and a Wi-Fi that is
    // not weak are said to be fine; the trace's hop 1 alone vouches for the
    // router otherwise.
    const bool routerPingFine = !routerPing || routerPing->timesMs.isEmpty()
                                || (routerPing->lossPct() <= 0 && routerPing->avgMs().value_or(0) <= addedDelayMs);
    const QString losses = loss ? QCoreApplication::translate("Path", "the losses") : QCoreApplication::translate("Path", "the delay");
    switch (part) {
    // This part is set only when the signal is weak, which means wifiSignalPct has a value to
    // print.
    case PathPart::wifi:
        verdict.advice = QCoreApplication::translate("Path", "%1 start on your Wi-Fi (signal %2%). Move "
                                        "closer to the router, use the 5 GHz "
                                        "band or a cable.")
                             .arg(loss ? QCoreApplication::translate("Path", "The losses") : QCoreApplication::translate("Path", "The delays"))
                             .arg(*wifiSignalPct);
        break;
    case PathPart::router:
        verdict.advice = QCoreApplication::translate("Path", "%1 start at your router (hop 1). Restart "
                                        "the router; if it keeps happening, "
                                        "connect by cable to see whether the "
                                        "router or the link to it is at fault.")
                             .arg(loss ? QCoreApplication::translate("Path", "The losses") : QCoreApplication::translate("Path", "The delays"));
        break;
    case PathPart::accessNetwork:
    case PathPart::provider: {
        const QString fine = !routerPingFine ? QString()
                             : wifiSignalPct ? QCoreApplication::translate("Path", "Your router and Wi-Fi are fine; ")
                                             : QCoreApplication::translate("Path", "Your router is fine; ");
        const QString sentence = QCoreApplication::translate("Path", "%1 start %2 (hop %3). Save a report for your provider "
                                                "from History.")
                                     .arg(losses, where(part))
                                     .arg(*verdict.hop);
        // The sentence begins in lower case to follow the opening words. Without them its first
        // letter is raised: "the losses" becomes "The losses".
        verdict.advice = fine.isEmpty() ? sentence.at(0).toUpper() + sentence.mid(1) : fine + sentence;
        break;
    }
    case PathPart::beyond:
        verdict.advice = QCoreApplication::translate("Path", "Your router and your provider's network "
                                        "look fine; %1 start beyond your "
                                        "provider (hop %2). There is little to "
                                        "change on your side; if it lasts, "
                                        "save a report from History.")
                             .arg(losses)
                             .arg(*verdict.hop);
        break;
    }
    return verdict;
}
