#include "net/checkup/mtu_check.h"

#include "core/tasks/wakeup.h"
#include "net/dns/dns_query.h"

#include <QHostAddress>
#include <QSocketNotifier>

#include <algorithm>
#include <memory>
#include <vector>

#include <winsock2.h>
#include <ws2tcpip.h>
#include <ws2ipdef.h>
#include <iphlpapi.h>
#include <netioapi.h>

namespace {

// The largest packet IPv4 can carry: a loopback link reports 65536.
constexpr int largestIpv4Packet = 65535;

// Winsock for the life of the probe (counted by Windows, so nesting is harmless).
struct Winsock
{
    bool started = false;
    Winsock()
    {
        WSADATA data;
        started = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }
    ~Winsock()
    {
        if (started)
            WSACleanup();
    }
};

struct Socket
{
    SOCKET handle = INVALID_SOCKET;
    ~Socket()
    {
        if (handle != INVALID_SOCKET)
            ::closesocket(handle);
    }
};

// The MTU of the interface that holds the connected socket's own address; 0 when none.
int mtuOfOwnAddress(SOCKET handle)
{
    sockaddr_in own{};
    int ownLength = sizeof(own);
    if (::getsockname(handle, reinterpret_cast<sockaddr *>(&own), &ownLength) != 0)
        return 0;
    ULONG size = 16 * 1024;
    std::vector<char> buffer;
    ULONG status = ERROR_BUFFER_OVERFLOW;
    for (int attempt = 0; attempt < 3 && status == ERROR_BUFFER_OVERFLOW; ++attempt) {
        buffer.resize(size);
        status = GetAdaptersAddresses(AF_INET,
                                      GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER,
                                      nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES *>(buffer.data()), &size);
    }
    if (status != NO_ERROR)
        return 0;
    for (auto *adapter = reinterpret_cast<const IP_ADAPTER_ADDRESSES *>(buffer.data()); adapter;
         adapter = adapter->Next) {
        for (auto *unicast = adapter->FirstUnicastAddress; unicast; unicast = unicast->Next) {
            const sockaddr *address = unicast->Address.lpSockaddr;
            if (address && address->sa_family == AF_INET
                && reinterpret_cast<const sockaddr_in *>(address)->sin_addr.s_addr == own.sin_addr.s_addr)
                return int(std::min<ULONG>(adapter->Mtu, largestIpv4Packet));
        }
    }
    return 0;
}

// The MTU of the interface Windows sends to `to` by, else of the one holding the socket's
// own address (wine finds no route to loopback); 0 when neither says.
int linkMtuTowards(const sockaddr_in &to, SOCKET handle)
{
    sockaddr_in destination = to;
    DWORD index = 0;
    MIB_IF_ROW2 row{};
    if (GetBestInterfaceEx(reinterpret_cast<sockaddr *>(&destination), &index) == NO_ERROR) {
        row.InterfaceIndex = index;
        if (GetIfEntry2(&row) == NO_ERROR && row.Mtu > 0)
            return int(std::min<ULONG>(row.Mtu, largestIpv4Packet));
    }
    return mtuOfOwnAddress(handle);
}

// The path MTU the system keeps for the connected socket (Windows 10 1703 and later).
int learnedMtu(SOCKET handle)
{
    DWORD mtu = 0;
    int length = sizeof(mtu);
    if (::getsockopt(handle, IPPROTO_IP, IP_MTU, reinterpret_cast<char *>(&mtu), &length) != 0)
        return 0;
    return int(std::min<DWORD>(mtu, largestIpv4Packet));
}

// Don't fragment, and where Windows allows it, send the size asked even above a path MTU
// it learned; else plain don't-fragment, with which Windows refuses what it knows is too
// big.
bool setDontFragment(SOCKET handle)
{
    const DWORD probe = IP_PMTUDISC_PROBE;
    if (::setsockopt(handle, IPPROTO_IP, IP_MTU_DISCOVER, reinterpret_cast<const char *>(&probe), sizeof(probe)) == 0)
        return true;
    const DWORD on = TRUE;
    return ::setsockopt(handle, IPPROTO_IP, IP_DONTFRAGMENT, reinterpret_cast<const char *>(&on), sizeof(on)) == 0;
}

// Padded queries on the connected socket; an ICMP error reads as no answer.
class WindowsMtuSender : public MtuProbeSender
{
public:
    WindowsMtuSender(SOCKET handle, std::chrono::milliseconds timeout, std::shared_ptr<CheckCounter> counter)
        : m_handle(handle)
        , m_timeout(timeout)
        , m_counter(std::move(counter))
    {
    }

    QCoro::Task<bool> answered(int ipBytes) override
    {
        const SOCKET handle = m_handle;
        const int identifier = int(rng().bounded(65535u));
        const QByteArray query =
            paddedDnsQuery(identifier, QStringLiteral("www.example.com"), ipBytes - int(udpOverheadBytes));
        bool gotAnswer = false;
        Wakeup done;
        QSocketNotifier notifier(qintptr(handle), QSocketNotifier::Read);
        QObject::connect(&notifier, &QSocketNotifier::activated, &notifier, [&] {
            char buffer[4096];
            for (int i = 0; i < 16; ++i) {
                int got = ::recv(handle, buffer, sizeof(buffer), 0);
                // A datagram longer than the buffer still fills it; its head is all that is read.
                if (got == SOCKET_ERROR && WSAGetLastError() == WSAEMSGSIZE)
                    got = int(sizeof(buffer));
                if (got < 0)
                    return; // nothing more, or an ICMP error: no answer either way
                if (!gotAnswer && isDnsResponse(QByteArray(buffer, got), identifier)) {
                    gotAnswer = true;
                    done.wake();
                }
            }
        });
        if (::send(handle, query.constData(), int(query.size()), 0) != int(query.size())) {
            // Refused before it left: Windows knows the path takes less.
            if (WSAGetLastError() == WSAEMSGSIZE)
                m_refused = true;
            co_return false;
        }
        m_counter->sent(query.size() + udpOverheadBytes);
        m_largestSent = std::max(m_largestSent, ipBytes);
        co_await done.wait(m_timeout);
        co_return gotAnswer;
    }

    int announcedMtu() override
    {
        if (const int learned = learnedMtu(m_handle); learned > 0)
            return learned;
        return m_refused ? m_largestSent : 0;
    }

private:
    SOCKET m_handle;
    std::chrono::milliseconds m_timeout;
    std::shared_ptr<CheckCounter> m_counter;
    bool m_refused = false;
    int m_largestSent = 0;
};

} // namespace

QCoro::Task<std::optional<MtuProbeResult>> probePathMtu(QString server, quint16 port,
                                                        std::chrono::milliseconds timeout,
                                                        std::shared_ptr<CheckCounter> counter)
{
    QHostAddress address;
    if (!address.setAddress(server) || address.protocol() != QAbstractSocket::IPv4Protocol)
        co_return std::nullopt;
    const Winsock winsock;
    if (!winsock.started)
        co_return std::nullopt;
    Socket socket{::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP)};
    if (socket.handle == INVALID_SOCKET)
        co_return std::nullopt;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(address.toIPv4Address());
    u_long nonBlocking = 1;
    if (::ioctlsocket(socket.handle, FIONBIO, &nonBlocking) != 0
        || ::connect(socket.handle, reinterpret_cast<const sockaddr *>(&to), sizeof(to)) != 0
        || !setDontFragment(socket.handle))
        co_return std::nullopt;
    WindowsMtuSender sender(socket.handle, timeout, std::move(counter));
    co_return co_await searchPathMtu(linkMtuTowards(to, socket.handle), &sender);
}
