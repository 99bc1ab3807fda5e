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

constexpr int smallestProbe = 576; // every IPv4 path carries this
constexpr int searchSteps = 7;

struct Fd
{
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

int pathMtu(int fd)
{
    int mtu = 0;
    socklen_t length = sizeof(mtu);
    return ::getsockopt(fd, IPPROTO_IP, IP_MTU, &mtu, &length) == 0 ? mtu : 0;
}

// One padded query of `ipBytes` on the connected socket; true when it was answered.
QCoro::Task<bool> answered(int fd, int ipBytes, std::chrono::milliseconds timeout,
                           std::shared_ptr<CheckCounter> counter)
{
    const int identifier = int(rng().bounded(65535u));
    const QByteArray query = paddedDnsQuery(identifier, QStringLiteral("www.example.com"), ipBytes - udpOverheadBytes);
    bool gotAnswer = false;
    Wakeup done;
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
    if (::send(fd, query.constData(), size_t(query.size()), 0) != query.size())
        co_return false;
    counter->sent(query.size() + udpOverheadBytes);
    co_await done.wait(timeout);
    co_return gotAnswer;
}

} // namespace

QCoro::Task<std::optional<MtuProbeResult>> probePathMtu(QString server, quint16 port,
                                                        std::chrono::milliseconds timeout,
                                                        std::shared_ptr<CheckCounter> counter)
{
    QHostAddress address;
    if (!address.setAddress(server) || address.protocol() != QAbstractSocket::IPv4Protocol)
        co_return std::nullopt;
    Fd socket{::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)};
    if (socket.fd < 0)
        co_return std::nullopt;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(address.toIPv4Address());
    if (::connect(socket.fd, reinterpret_cast<const sockaddr *>(&to), sizeof(to)) != 0)
        co_return std::nullopt;
    MtuProbeResult result;
    result.linkMtu = pathMtu(socket.fd);
    // Don't fragment, and send the size asked even above a path MTU the system learned.
    const int probe = IP_PMTUDISC_PROBE;
    if (result.linkMtu <= smallestProbe
        || ::setsockopt(socket.fd, IPPROTO_IP, IP_MTU_DISCOVER, &probe, sizeof(probe)) != 0)
        co_return std::nullopt;

    // Twice at full size, so one lost packet is not taken for a black hole.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const bool passed = co_await answered(socket.fd, result.linkMtu, timeout, counter);
        if (passed) {
            result.largest = result.linkMtu;
            result.announcedMtu = pathMtu(socket.fd);
            co_return result;
        }
    }
    const bool smallPassed = co_await answered(socket.fd, smallestProbe, timeout, counter);
    if (!smallPassed)
        co_return std::nullopt;
    int low = smallestProbe;
    int high = result.linkMtu;
    for (int step = 0; step < searchSteps && high - low > 8; ++step) {
        const int middle = (low + high) / 2;
        const bool passed = co_await answered(socket.fd, middle, timeout, counter);
        if (passed)
            low = middle;
        else
            high = middle;
    }
    result.largest = low;
    result.announcedMtu = pathMtu(socket.fd);
    co_return result;
}
