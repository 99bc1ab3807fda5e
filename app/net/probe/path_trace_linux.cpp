/*
 * Sends one probe per time-to-live, each on its own non-blocking socket, and finds out who
 * answered it. probeHops launches them all and then sleeps on a single Wakeup. Each socket's
 * notifier calls settle, which looks for a router's ICMP message in the error queue first and for
 * the target's own answer second. The last probe to settle ends the sleep early; otherwise the
 * timeout does, and probes still open are reported as silent.
 */
#include "net/probe/path_trace.h"

#include "net/probe/socket_address_linux.h"
#include "net/probe/tcp_handshake.h"
#include "core/tasks/wakeup.h"

#include <QElapsedTimer>
#include <QSocketNotifier>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <linux/errqueue.h>
#include <netinet/icmp6.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace {

// On-the-wire sizes, headers included: a handshake opening with its usual
// options, the reset that ends it, a small datagram, and a router's answer
// quoting our probe.
constexpr qint64 ipHeader4 = 20, ipHeader6 = 40;
// Traffic is reckoned from these sizes, not measured. A completed IPv4 handshake counts 60 bytes
// for the SYN and 40 for the reset as sent, and 60 as received.
constexpr qint64 synBytes = 40, resetBytes = 20, udpBytes = 8 + 32, icmpQuote = 8 + 40;
// Has to equal the 32 inside udpBytes, or the bytes counted differ from those sent.
constexpr qint64 datagramPayload = 32;

// One probe in flight: its socket, the notifier that watches it and what it
// learned.
struct Probe
{
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    // Wall-clock time, because the kernel stamps arrivals with that clock. The stopwatch serves
    // where no stamp is at hand.
    timespec sentAt{};
    QElapsedTimer stopwatch;
    bool done = false;
    HopAnswer answer;

    Probe() = default;
    // The destructor closes the descriptor, so a copy would close it twice.
    Probe(const Probe &) = delete;
    Probe &operator=(const Probe &) = delete;
    ~Probe()
    {
        // The notifier lets go of the descriptor before it closes.
        notifier.reset();
        if (fd >= 0) {
            // Lingering for zero seconds makes close drop a completed connection with a reset
            // instead of the usual FIN exchange. That is the reset settle adds to the bytes sent.
            linger reset{};
            reset.l_onoff = 1;
            reset.l_linger = 0;
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            ::close(fd);
        }
    }
};

// Gives an empty string for any other address family, which readErrorQueue takes as no usable
// answer.
QString addressText(const sockaddr *from)
{
    if (from->sa_family == AF_INET) {
        const auto *in = reinterpret_cast<const sockaddr_in *>(from);
        return QHostAddress(ntohl(in->sin_addr.s_addr)).toString();
    }
    if (from->sa_family == AF_INET6) {
        const auto *in6 = reinterpret_cast<const sockaddr_in6 *>(from);
        QHostAddress address(reinterpret_cast<const quint8 *>(&in6->sin6_addr));
        return address.toString();
    }
    return {};
}

double msBetween(const timespec &from, const timespec &to)
{
    // From 5 s + 999500000 ns to 6 s + 12345678 ns is 12845678 ns, which reads 12.845 ms. If the
    // wall clock was set back in between, the result is 0 and not negative.
    const qint64 ns = qint64(to.tv_sec - from.tv_sec) * 1000000000 + (to.tv_nsec - from.tv_nsec);
    // Whole microseconds, as the other probes.
    return double(std::max<qint64>(0, ns) / 1000) / 1000.0;
}

// Reads one router's answer from the error queue. False when the queue held
// nothing.
bool readErrorQueue(Probe &probe, const QString &target, bool v6)
{
    char payload[64];
    iovec part{payload, sizeof payload};
    // The control headers are read in place, so the buffer needs their alignment.
    alignas(cmsghdr) char control[512];
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    if (::recvmsg(probe.fd, &message, MSG_ERRQUEUE | MSG_DONTWAIT) < 0)
        return false;
    const sock_extended_err *error = nullptr;
    std::optional<timespec> arrived;
    // The error and the arrival time come as separate control messages, so the loop gathers both
    // before judging either.
    for (cmsghdr *c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
        if ((c->cmsg_level == SOL_IP && c->cmsg_type == IP_RECVERR)
            || (c->cmsg_level == SOL_IPV6 && c->cmsg_type == IPV6_RECVERR))
            error = reinterpret_cast<const sock_extended_err *>(CMSG_DATA(c));
        else if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
            timespec at{};
            std::memcpy(&at, CMSG_DATA(c), sizeof at);
            arrived = at;
        }
    }
    // The queue can also hold errors raised by this machine, which name no hop on the path.
    if (!error || (error->ee_origin != SO_EE_ORIGIN_ICMP && error->ee_origin != SO_EE_ORIGIN_ICMP6))
        return false;
    // The offender is the node that sent the ICMP message, not the address the probe was sent to.
    const QString from = addressText(SO_EE_OFFENDER(error));
    if (from.isEmpty())
        return false;
    probe.answer.from = from;
    // The kernel's stamp leaves out the time the event loop took to get here; the stopwatch
    // includes it.
    probe.answer.ms = arrived ? msBetween(probe.sentAt, *arrived) : elapsedMs(probe.stopwatch);
    // Time exceeded marks an ordinary hop, so both flags stay false. Any other ICMP error counts
    // as the target's answer when the target sent it, and as unreachable when another node did.
    const bool expired = v6 ? error->ee_type == ICMP6_TIME_EXCEEDED : error->ee_type == ICMP_TIME_EXCEEDED;
    probe.answer.fromTarget = !expired && QHostAddress(from) == QHostAddress(target);
    probe.answer.unreachable = !expired && !probe.answer.fromTarget;
    probe.answer.bytesReceived += (v6 ? ipHeader6 : ipHeader4) + icmpQuote;
    return true;
}

// Sets up one probe and sends it; false when the socket could not be made.
bool launch(Probe &probe, const sockaddr_storage &peer, socklen_t peerLength, int ttl, bool udp)
{
    const bool v6 = peer.ss_family == AF_INET6;
    probe.fd = ::socket(peer.ss_family, (udp ? SOCK_DGRAM : SOCK_STREAM) | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (probe.fd < 0)
        return false;
    const int one = 1;
    // These must be set before connect, which already sends the SYN for TCP. Without the
    // error-queue option the sender of an ICMP message could not be learned.
    const bool options = (v6 ? ::setsockopt(probe.fd, IPPROTO_IPV6, IPV6_UNICAST_HOPS, &ttl, sizeof ttl) == 0
                                   && ::setsockopt(probe.fd, IPPROTO_IPV6, IPV6_RECVERR, &one, sizeof one) == 0
                             : ::setsockopt(probe.fd, IPPROTO_IP, IP_TTL, &ttl, sizeof ttl) == 0
                                   && ::setsockopt(probe.fd, IPPROTO_IP, IP_RECVERR, &one, sizeof one) == 0)
                         && ::setsockopt(probe.fd, SOL_SOCKET, SO_TIMESTAMPNS, &one, sizeof one) == 0;
    // The descriptor stays in the probe, whose destructor closes it.
    if (!options)
        return false;
    // A handshake gives up after its first SYN here: the round decides how long
    // to wait.
    if (!udp) {
        const int once = 1;
        ::setsockopt(probe.fd, IPPROTO_TCP, TCP_SYNCNT, &once, sizeof once);
    }
    const qint64 ip = v6 ? ipHeader6 : ipHeader4;
    ::clock_gettime(CLOCK_REALTIME, &probe.sentAt);
    probe.stopwatch.start();
    const int connected = ::connect(probe.fd, reinterpret_cast<const sockaddr *>(&peer), peerLength);
    if (udp) {
        if (connected != 0)
            return false;
        // Connecting a UDP socket only fixes its peer and sends nothing, so both clocks are
        // started again right before the datagram leaves.
        const char data[datagramPayload] = {};
        ::clock_gettime(CLOCK_REALTIME, &probe.sentAt);
        probe.stopwatch.start();
        if (::send(probe.fd, data, sizeof data, 0) < 0)
            return false;
        probe.answer.bytesSent = ip + udpBytes;
        return true;
    }
    probe.answer.bytesSent = ip + synBytes;
    // A non-blocking connect normally reports EINPROGRESS, and the outcome comes later through the
    // notifier.
    return connected == 0 || errno == EINPROGRESS || errno == ECONNREFUSED;
}

// What the notifier reports for a probe: a router's answer, the target's, or
// nothing yet.
void settle(Probe &probe, const QString &target, bool v6, bool udp)
{
    // Must come first: an ICMP message also leaves an error on the socket, and the checks below
    // would take that for a probe without an answer.
    if (readErrorQueue(probe, target, v6)) {
        probe.done = true;
        return;
    }
    const qint64 ip = v6 ? ipHeader6 : ipHeader4;
    if (udp) {
        // A datagram back from the target's port: it answered.
        char reply[512];
        const ssize_t got = ::recv(probe.fd, reply, sizeof reply, MSG_DONTWAIT);
        // Nothing to read yet leaves the probe open for a later notification. An empty datagram
        // gives 0 and still counts as an answer.
        if (got < 0)
            return;
        probe.answer.from = target;
        probe.answer.ms = elapsedMs(probe.stopwatch);
        probe.answer.fromTarget = true;
        probe.answer.bytesReceived += ip + 8 + got;
        probe.done = true;
        return;
    }
    int error = 0;
    socklen_t length = sizeof error;
    // Reading SO_ERROR also clears it, so the value has to be used here.
    if (::getsockopt(probe.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return;
    if (error == 0 || error == ECONNREFUSED) {
        // The handshake completed or the target refused it: either way the target
        // answered.
        tcp_info info{};
        socklen_t infoLength = sizeof info;
        // The kernel's round trip is in microseconds, so 12345 becomes 12.345 ms. It is used only
        // for a completed handshake and when it is not zero; otherwise the stopwatch decides.
        const bool kernelTime =
            error == 0 && ::getsockopt(probe.fd, IPPROTO_TCP, TCP_INFO, &info, &infoLength) == 0 && info.tcpi_rtt != 0;
        probe.answer.from = target;
        probe.answer.ms = kernelTime ? double(info.tcpi_rtt) / 1000.0 : elapsedMs(probe.stopwatch);
        probe.answer.fromTarget = true;
        // Its SYN-ACK and our reset, or its reset.
        probe.answer.bytesReceived += ip + (error == 0 ? synBytes : resetBytes);
        // Counted ahead of time: the reset goes out when the probe is destroyed.
        if (error == 0)
            probe.answer.bytesSent += ip + resetBytes;
        probe.done = true;
        return;
    }
    // Another error without an answer in the queue (the SYN gave up): nothing
    // came back.
    probe.done = true;
}

} // namespace

QCoro::Task<QList<HopAnswer>> probeHops(QHostAddress target, quint16 port, QList<int> ttls, TraceOptions::Method method,
                                        std::chrono::milliseconds timeout)
{
    const bool udp = method == TraceOptions::Method::udp;
    sockaddr_storage peer;
    socklen_t peerLength = 0;
    std::vector<std::unique_ptr<Probe>> probes;
    for (int ttl : ttls) {
        // Each probe is allocated on its own, so the pointers held by the notifier callbacks stay
        // valid while the vector grows.
        probes.push_back(std::make_unique<Probe>());
        probes.back()->answer.ttl = ttl;
    }
    // Even when no socket address can be made, the caller gets one empty answer for each entry, in
    // order.
    if (!toSockaddr(target, port, &peer, &peerLength)) {
        QList<HopAnswer> none;
        for (const auto &probe : probes)
            none.append(probe->answer);
        co_return none;
    }
    const bool v6 = peer.ss_family == AF_INET6;
    const QString targetText = target.toString();

    Wakeup allDone;
    int pending = 0;
    for (const auto &owned : probes) {
        Probe *probe = owned.get();
        // A probe that could not be launched is settled at once and left out of pending, so the
        // wait is not held up by it.
        if (!launch(*probe, peer, peerLength, probe->answer.ttl, udp)) {
            probe->done = true;
            continue;
        }
        ++pending;
        // A finished handshake shows as the socket becoming writable, a UDP reply as it becoming
        // readable.
        probe->notifier =
            std::make_unique<QSocketNotifier>(probe->fd, udp ? QSocketNotifier::Read : QSocketNotifier::Write);
        QObject::connect(probe->notifier.get(), &QSocketNotifier::activated, probe->notifier.get(),
                         [probe, &pending, &allDone, targetText, v6, udp] {
                             // Keeps a repeated notification from lowering pending twice for one
                             // probe.
                             if (probe->done)
                                 return;
                             settle(*probe, targetText, v6, udp);
                             if (!probe->done)
                                 return;
                             // A connected socket stays writable, so the notifier would otherwise
                             // keep firing until the round ends.
                             probe->notifier->setEnabled(false);
                             if (--pending == 0)
                                 allDone.wake();
                         });
    }
    // With nothing in flight no callback would ever wake this, and the full timeout would pass for
    // nothing.
    if (pending > 0)
        co_await allDone.wait(timeout);

    // Built from probes, which follows ttls, so the order in which answers arrived does not
    // matter. A silent probe still reports its time-to-live and the bytes it sent.
    QList<HopAnswer> answers;
    for (const auto &probe : probes) {
        // A probe still waiting counts as lost, whatever arrives after the round.
        if (!probe->done)
            probe->answer.from.reset();
        answers.append(probe->answer);
    }
    co_return answers;
}
