/*
 * Tells whether IPv6 works by trying TCP handshakes to the targets in turn until one completes.
 * Whether the computer has an address is passed in rather than looked up by the check;
 * hasGlobalIpv6 gives the system's answer.
 */
#include "net/checkup/ipv6_check.h"

#include "net/probe/tcp_handshake.h"
#include <QCoreApplication>

#include <QNetworkInterface>

namespace {

// A SYN and the ACK that completes the handshake, each an IPv6 header and a TCP header
// with its options; the reset that closes it rides on the same count.
constexpr qint64 handshakeBytes = 2 * 80;

} // namespace

bool hasGlobalIpv6()
{
    // The protocol test is needed because isGlobal also accepts IPv4 addresses. Link-local
    // addresses don't pass, while Qt counts unique local ones as global.
    const QList<QHostAddress> addresses = QNetworkInterface::allAddresses();
    return std::any_of(addresses.begin(), addresses.end(), [](const QHostAddress &address) {
        return address.protocol() == QAbstractSocket::IPv6Protocol && address.isGlobal();
    });
}

QCoro::Task<CheckFinding> checkIpv6(QList<QHostAddress> targets, quint16 port, bool hasAddress,
                                    std::shared_ptr<CheckCounter> counter, std::chrono::milliseconds timeout)
{
    CheckFinding finding{CheckKind::ipv6, CheckStatus::fine, {}, {}};
    if (!hasAddress) {
        finding.finding = QCoreApplication::translate("Checkup", "This network has no IPv6; everything goes over IPv4, which is fine.");
        co_return finding;
    }
    for (const QHostAddress &target : std::as_const(targets)) {
        // Counted before the outcome is known, so a failed attempt costs the same 160 bytes. Three
        // dead targets add 480 bytes and, at the default timeout, up to 6 seconds.
        counter->sent(handshakeBytes);
        const auto ms = co_await timedHandshake(target, port, timeout);
        if (ms) {
            finding.finding = QCoreApplication::translate("Checkup", "IPv6 works: a connection to %1 took %2 ms.")
                                  .arg(target.toString(), QString::number(qRound(*ms)));
            co_return finding;
        }
    }
    // Reached when no target completed a handshake, which includes an empty target list.
    finding.status = CheckStatus::worthALook;
    finding.finding = QCoreApplication::translate("Checkup", "The network gives an IPv6 address, but connections over IPv6 fail, so some "
                                     "sites may open slowly.");
    finding.advice = QCoreApplication::translate("Checkup", "Restart the router; if it persists, turn IPv6 off on the router or ask your "
                                    "provider.");
    co_return finding;
}
