#include "net/probe/tcp_rtt.h"

#include <QElapsedTimer>
#include <QHostAddress>

#ifdef Q_OS_WIN
#include <QCoroAbstractSocket>
#include <QTcpSocket>
#else
#include "net/probe/wakeup.h"

#include <QSocketNotifier>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

ProbeTarget primaryTarget()
{
    return {QStringLiteral("1.1.1.1"), 443};
}

QList<ProbeTarget> fallbackTargets()
{
    return {{QStringLiteral("8.8.8.8"), 443}, {QStringLiteral("9.9.9.9"), 443}};
}

namespace {

double elapsedMs(const QElapsedTimer &stopwatch)
{
    // Whole microseconds, as the probe promises microsecond resolution and no more.
    return double(stopwatch.nsecsElapsed() / 1000) / 1000.0;
}

#ifndef Q_OS_WIN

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

#endif

} // namespace

QCoro::Task<std::optional<double>> tcpRtt(ProbeTarget target, std::chrono::milliseconds timeout)
{
    QHostAddress address;
    if (!address.setAddress(target.host) || target.port < 1 || target.port > 65535)
        co_return std::nullopt;
    // A negative limit would mean "wait forever" further down; the probe is always bounded.
    if (timeout.count() < 0)
        timeout = std::chrono::milliseconds(0);

#ifdef Q_OS_WIN
    QElapsedTimer stopwatch;
    stopwatch.start();
    QTcpSocket socket;
    socket.connectToHost(address, quint16(target.port));
    const bool connected = co_await qCoro(socket).waitForConnected(timeout);
    const double ms = elapsedMs(stopwatch);
    socket.abort();
    co_return connected ? std::optional<double>(ms) : std::nullopt;
#else
    sockaddr_storage peer;
    socklen_t peerLength = 0;
    if (!toSockaddr(address, quint16(target.port), &peer, &peerLength))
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
#endif
}
