/*
 * Measures the path MTU over one connected IPv4 UDP socket per run. probePathMtu opens the socket,
 * reads the link's MTU from it, switches on don't-fragment probing and hands a sender to
 * searchPathMtu, which picks the sizes. The sender turns each size into a padded DNS query and
 * waits for the matching reply or the timeout.
 */
#include "net/checkup/mtu_check.h"

#include "core/tasks/wakeup.h"
#include "net/dns/dns_query.h"

#include <QHostAddress>
#include <QSocketNotifier>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

namespace {

// Owns the descriptor, so each early co_return in probePathMtu also closes the socket. A negative
// value means there is nothing to close.
struct Fd
{
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// IP_MTU can be read only once the socket is connected, as it belongs to the route to the peer. An
// error reads as 0.
int pathMtu(int fd)
{
    int mtu = 0;
    socklen_t length = sizeof(mtu);
    return ::getsockopt(fd, IPPROTO_IP, IP_MTU, &mtu, &length) == 0 ? mtu : 0;
}

// Padded queries on the connected socket; an ICMP error reads as no answer.
class LinuxMtuSender : public MtuProbeSender
{
public:
    LinuxMtuSender(int fd, std::chrono::milliseconds timeout, std::shared_ptr<CheckCounter> counter)
        : m_fd(fd)
        , m_timeout(timeout)
        , m_counter(std::move(counter))
    {
    }

    QCoro::Task<bool> answered(int ipBytes) override
    {
        const int fd = m_fd;
        const int identifier = int(rng().bounded(65535u));
        // The size asked for includes the IP and UDP headers, so they come off to get the payload.
        const QByteArray query =
            paddedDnsQuery(identifier, QStringLiteral("www.example.com"), ipBytes - int(udpOverheadBytes));
        bool gotAnswer = false;
        Wakeup done;
        // Declared after the variables its lambda captures by reference, so it is destroyed before
        // them and cannot fire into dead ones.
        QSocketNotifier notifier(fd, QSocketNotifier::Read);
        QObject::connect(&notifier, &QSocketNotifier::activated, &notifier, [&] {
            char buffer[4096];
            for (int i = 0; i < 16; ++i) {
                const ssize_t got = ::recv(fd, buffer, sizeof(buffer), MSG_DONTWAIT);
                if (got < 0)
                    return; // nothing more, or an ICMP error: no answer either way
                if (!gotAnswer && isDnsResponse(QByteArray(buffer, int(got)), identifier)) {
                    gotAnswer = true;
                    done.wake();
                }
            }
        });
        // A size the link cannot carry, or a pending ICMP error, fails here; nothing left, so
        // nothing is counted.
        if (::send(fd, query.constData(), size_t(query.size()), 0) != query.size())
            co_return false;
        m_counter->sent(query.size() + udpOverheadBytes);
        co_await done.wait(m_timeout);
        co_return gotAnswer;
    }

    int announcedMtu() override { return pathMtu(m_fd); }

private:
    // Borrowed from probePathMtu, whose Fd closes it after the search.
    int m_fd;
    std::chrono::milliseconds m_timeout;
    std::shared_ptr<CheckCounter> m_counter;
};

} // namespace

QCoro::Task<std::optional<MtuProbeResult>> probePathMtu(QString server, quint16 port,
                                                        std::chrono::milliseconds timeout,
                                                        std::shared_ptr<CheckCounter> counter)
{
    QHostAddress address;
    // Takes a literal IPv4 address only; setAddress looks up no names.
    if (!address.setAddress(server) || address.protocol() != QAbstractSocket::IPv4Protocol)
        co_return std::nullopt;
    Fd socket{::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)};
    if (socket.fd < 0)
        co_return std::nullopt;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(address.toIPv4Address());
    // Connecting a UDP socket sends nothing. It fixes the route and the peer, which IP_MTU needs
    // and which lets ICMP errors reach this socket.
    if (::connect(socket.fd, reinterpret_cast<const sockaddr *>(&to), sizeof(to)) != 0)
        co_return std::nullopt;
    const int linkMtu = pathMtu(socket.fd);
    // Don't fragment, and send the size asked even above a path MTU the system learned.
    const int probe = IP_PMTUDISC_PROBE;
    if (::setsockopt(socket.fd, IPPROTO_IP, IP_MTU_DISCOVER, &probe, sizeof(probe)) != 0)
        co_return std::nullopt;
    LinuxMtuSender sender(socket.fd, timeout, std::move(counter));
    // Awaited here rather than passed on as a task, because the socket and the sender live in this
    // frame and must outlast the search.
    co_return co_await searchPathMtu(linkMtu, &sender);
}
