/*
 * Finds the largest packet that still gets an answer and explains what stops bigger ones.
 * searchPathMtu bisects between a small size and the link's MTU through whatever sender it is
 * given, and mtuFinding turns the result into words. An absent result means that no size could be
 * tried, which becomes a check that could not run. paddedDnsQuery builds DNS queries of a chosen
 * length.
 */
#include "net/checkup/mtu_check.h"

#include "net/dns/dns_query.h"
#include <QCoreApplication>

#include <algorithm>

// The size is that of the DNS message, without IP and UDP headers. A size too small for the name
// and the OPT record gives no padding and a query longer than asked.
QByteArray paddedDnsQuery(int identifier, const QString &name, int size)
{
    QByteArray query = buildDnsQuery(identifier, name);
    query[11] = 1; // one additional record: the OPT record below
    // OPT: root name, type 41, a 4096-byte UDP size, no extended code or flags, then its
    // data, one padding option.
    const char opt[] = {0x00, 0x00, 0x29, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00};
    // The 2 is the OPT data length field and the 4 the option's own code and length. A 32-byte
    // query padded to 1232 gets 1232 - 32 - 9 - 2 - 4 = 1185 bytes.
    const int padding = qMax(0, size - int(query.size()) - int(sizeof(opt)) - 2 - 4);
    query.append(opt, sizeof(opt));
    // The data length covers the option header too: 1185 + 4 = 1189, written high byte first as
    // 0x04 0xA5.
    const int data = padding + 4;
    query.append(char((data >> 8) & 0xFF));
    query.append(char(data & 0xFF));
    const char option[] = {0x00, 0x0C};
    query.append(option, sizeof(option));
    query.append(char((padding >> 8) & 0xFF));
    query.append(char(padding & 0xFF));
    query.append(QByteArray(padding, '\0'));
    return query;
}

namespace {

// The IPv4 header takes 20 of the 28 bytes and the UDP header 8, so the limit is 1260 as a packet
// size.
constexpr int resolverLimitIpBytes = 1232 + 28;
constexpr int smallestProbe = 576; // every IPv4 path carries this
// Enough for a 1500-byte link: halving the 924 bytes above 576 seven times leaves about 7.
constexpr int searchSteps = 7;
constexpr int largestIpv4Packet = 65535; // a loopback link reports 65536

} // namespace

QCoro::Task<std::optional<MtuProbeResult>> searchPathMtu(int linkMtu, MtuProbeSender *sender)
{
    linkMtu = std::min(linkMtu, largestIpv4Packet);
    if (linkMtu <= smallestProbe)
        co_return std::nullopt;
    MtuProbeResult result;
    result.linkMtu = linkMtu;
    // Full size gets two tries, so one lost packet is not taken for a size limit.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const bool passed = co_await sender->answered(linkMtu);
        if (passed) {
            result.largest = linkMtu;
            result.announcedMtu = sender->announcedMtu();
            co_return result;
        }
    }
    // Shows that the server answers at all; without this a silent server would look like a path
    // that drops large packets.
    const bool smallPassed = co_await sender->answered(smallestProbe);
    if (!smallPassed)
        co_return std::nullopt;
    // From here on low is a size that was answered and high one that was not. With a 1500-byte
    // link and a limit of 1400 the search tries 1038, 1269, 1384, 1442, 1413, 1398 and 1405, and
    // ends with low at 1398.
    int low = smallestProbe;
    int high = linkMtu;
    for (int step = 0; step < searchSteps && high - low > 8; ++step) {
        const int middle = (low + high) / 2;
        const bool passed = co_await sender->answered(middle);
        if (passed)
            low = middle;
        else
            high = middle;
    }
    // The lower bound is reported because it was seen to pass; the true limit may be a little
    // higher.
    result.largest = low;
    result.announcedMtu = sender->announcedMtu();
    co_return result;
}

CheckFinding mtuFinding(const std::optional<MtuProbeResult> &result)
{
    if (!result)
        return couldNotCheck(CheckKind::pathMtu,
                             QCoreApplication::translate("Checkup", "No packet came back from the DNS server, so packet sizes could not be tried."));
    CheckFinding finding{CheckKind::pathMtu, CheckStatus::fine, {}, {}};
    // Many resolvers (home routers among them) take no query above 1232 bytes, the size
    // DNS agreed on for UDP; a limit found there is theirs, not the path's.
    if (result->largest < result->linkMtu && result->largest >= resolverLimitIpBytes - 8
        && result->largest <= resolverLimitIpBytes)
        return couldNotCheck(CheckKind::pathMtu,
                             QCoreApplication::translate("Checkup", "The DNS server takes no queries above 1232 bytes, so full-size packets "
                                            "could not be tried."));
    if (result->largest >= result->linkMtu) {
        finding.finding = QCoreApplication::translate("Checkup", "Full-size packets (%1 bytes) pass without being split.").arg(result->linkMtu);
        return finding;
    }
    // An announced size of 0 or less counts as no announcement. When there is one, it is shown
    // instead of the searched size, which is only approximate.
    if (result->announcedMtu > 0 && result->announcedMtu < result->linkMtu) {
        finding.status = CheckStatus::worthALook;
        finding.finding = QCoreApplication::translate("Checkup", "The path carries packets of at most %1 bytes and says so, so the "
                                         "computer sends smaller ones.")
                              .arg(result->announcedMtu);
        return finding;
    }
    // Left for sizes that went unanswered with no smaller MTU announced. The advice names the
    // searched size, which did get an answer.
    finding.status = CheckStatus::problem;
    finding.finding = QCoreApplication::translate("Checkup", "Packets larger than %1 bytes silently vanish on the way (an MTU black "
                                     "hole): large pages and downloads may stall.")
                          .arg(result->largest);
    finding.advice = QCoreApplication::translate("Checkup", "Set this connection's MTU to %1 bytes, or ask your provider to fix the path.")
                         .arg(result->largest);
    return finding;
}

QCoro::Task<CheckFinding> checkPathMtu(QString server, quint16 port, std::shared_ptr<CheckCounter> counter,
                                       std::chrono::milliseconds timeout)
{
    if (server.isEmpty())
        co_return couldNotCheck(CheckKind::pathMtu, QCoreApplication::translate("Checkup", "There is no DNS server to send test packets to."));
    // An absent probe result is passed on as it is, and mtuFinding words it as a check that could
    // not run.
    co_return mtuFinding(co_await probePathMtu(std::move(server), port, timeout, std::move(counter)));
}
