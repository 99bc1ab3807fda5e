#include "net/probe/tcp_handshake.h"

#include "net/probe/wakeup.h"

#include <QSocketNotifier>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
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
            ::shutdown(m_fd, SHUT_RDWR);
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
    QElapsedTimer stopwatch;
    stopwatch.start();
    const SocketFd fd(::socket(peer.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (fd.get() < 0)
        co_return std::nullopt;
    if (::connect(fd.get(), reinterpret_cast<const sockaddr *>(&peer), peerLength) == 0)
        co_return elapsedMs(stopwatch);
    if (errno != EINPROGRESS && errno != EINTR)
        co_return std::nullopt;

    // The stopwatch is read in the notifier's slot, the moment the kernel reports the
    // handshake done, so the trip back through the event loop is not counted.
    std::optional<double> result;
    Wakeup handshakeDone;
    QSocketNotifier writable(fd.get(), QSocketNotifier::Write);
    QObject::connect(&writable, &QSocketNotifier::activated, &writable, [&] {
        writable.setEnabled(false);
        const double ms = elapsedMs(stopwatch);
        int error = 0;
        socklen_t errorLength = sizeof(error);
        if (::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &errorLength) == 0 && error == 0)
            result = ms;
        handshakeDone.wake();
    });
    const bool inTime = co_await handshakeDone.wait(timeout);
    // The notifier is declared after the descriptor, so it lets go of it before it closes.
    co_return inTime ? result : std::nullopt;
}
