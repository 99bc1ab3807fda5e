#include "net/probe/tcp_handshake.h"

#include "core/tasks/wakeup.h"

#include <QSocketNotifier>

#include <arpa/inet.h>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Owns one socket descriptor so that every return path closes it.
class SocketFd
{
public:
    explicit SocketFd(int fd) : m_fd(fd) {}
    SocketFd(const SocketFd &) = delete;
    SocketFd &operator=(const SocketFd &) = delete;
    ~SocketFd()
    {
        if (m_fd >= 0) {
            // Reset rather than the closing handshake: nothing is left behind waiting
            // on the peer once the probe is done.
            linger reset{};
            reset.l_onoff = 1;
            reset.l_linger = 0;
            ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            ::close(m_fd);
        }
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};

bool toSockaddr(const QHostAddress &address, quint16 port, sockaddr_storage *out, socklen_t *length)
{
    std::memset(out, 0, sizeof(*out));
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        auto *in = reinterpret_cast<sockaddr_in *>(out);
        in->sin_family = AF_INET;
        in->sin_port = htons(port);
        in->sin_addr.s_addr = htonl(address.toIPv4Address());
        *length = sizeof(sockaddr_in);
        return true;
    }
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        auto *in6 = reinterpret_cast<sockaddr_in6 *>(out);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(port);
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::memcpy(&in6->sin6_addr, bytes.c, sizeof(bytes.c));
        in6->sin6_scope_id = address.scopeId().toUInt();
        *length = sizeof(sockaddr_in6);
        return true;
    }
    return false;
}

// The kernel's own measure of the handshake (SYN to SYN-ACK) once the connection is up,
// in milliseconds: unlike a stopwatch read when the event loop gets round to it, it holds
// nothing of the program's own delays. Absent where the kernel has no sample, and where a
// SYN had to be sent again: the kernel then times only the last exchange, so a handshake
// that waited a second for its second SYN would read as fast as a clean one.
std::optional<double> kernelHandshakeMs(int fd)
{
    tcp_info info{};
    socklen_t length = sizeof(info);
    if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &length) != 0 || info.tcpi_rtt == 0
        || length < socklen_t(offsetof(tcp_info, tcpi_total_retrans) + sizeof(info.tcpi_total_retrans))
        || info.tcpi_total_retrans != 0 || info.tcpi_retransmits != 0)
        return std::nullopt;
    return double(info.tcpi_rtt) / 1000.0;
}

} // namespace

QCoro::Task<std::optional<double>> timedHandshake(QHostAddress address, quint16 port,
                                                  std::chrono::milliseconds timeout)
{
    sockaddr_storage peer;
    socklen_t peerLength = 0;
    if (!toSockaddr(address, port, &peer, &peerLength))
        co_return std::nullopt;

    // A raw non-blocking connect watched by a socket notifier: QTcpSocket's own state
    // machine adds tens of microseconds to a handshake that takes about fifteen on loopback.
    // Everything that can be made before the connect is made before the stopwatch starts.
    const SocketFd fd(::socket(peer.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (fd.get() < 0)
        co_return std::nullopt;
    std::optional<double> result;
    Wakeup handshakeDone;
    QSocketNotifier writable(fd.get(), QSocketNotifier::Write);
    writable.setEnabled(false);
    QElapsedTimer stopwatch;
    stopwatch.start();
    if (::connect(fd.get(), reinterpret_cast<const sockaddr *>(&peer), peerLength) == 0)
        co_return kernelHandshakeMs(fd.get()).value_or(elapsedMs(stopwatch));
    if (errno != EINPROGRESS && errno != EINTR)
        co_return std::nullopt;

    // The stopwatch is read in the notifier's slot, the moment the event loop learns the
    // handshake is done, and serves where the kernel has no measure of its own.
    QObject::connect(&writable, &QSocketNotifier::activated, &writable, [&] {
        writable.setEnabled(false);
        const double ms = elapsedMs(stopwatch);
        int error = 0;
        socklen_t errorLength = sizeof(error);
        if (::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &errorLength) == 0 && error == 0)
            result = kernelHandshakeMs(fd.get()).value_or(ms);
        handshakeDone.wake();
    });
    writable.setEnabled(true);
    const bool inTime = co_await handshakeDone.wait(timeout);
    // The notifier is declared after the descriptor, so it lets go of it before it closes.
    co_return inTime ? result : std::nullopt;
}
