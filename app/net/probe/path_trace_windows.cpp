#include "net/probe/path_trace_windows.h"
#include "net/probe/path_trace.h"

#include "net/probe/tcp_handshake.h"
#include "core/tasks/wakeup.h"

#include <QElapsedTimer>

// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <iphlpapi.h>
#include <icmpapi.h>
// clang-format on

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Icmp6ParseReplies' reply record, which the mingw-w64 headers do not declare (and whose
// address part they declare without the packing Windows gives it).
#pragma pack(push, 1)
struct Echo6Address
{
    USHORT port;
    ULONG flowInfo;
    USHORT address[8];
    ULONG scopeId;
};
#pragma pack(pop)
struct Echo6Reply
{
    Echo6Address Address;
    ULONG Status;
    unsigned int RoundTripTime;
};
static_assert(sizeof(Echo6Address) == 26 && offsetof(Echo6Reply, Status) == 28);

constexpr WORD echoPayload = 32;
// IP and ICMP headers around the payload; a router's answer quotes our request.
constexpr qint64 echoBytes4 = 20 + 8 + echoPayload, echoBytes6 = 40 + 8 + echoPayload, quoteBytes = 8 + 28;

// One echo request in flight: its event and its reply buffer.
struct EchoProbe
{
    HANDLE event = nullptr;
    std::vector<char> reply;
    QElapsedTimer stopwatch;
    bool pending = false;
    HopAnswer answer;

    EchoProbe() = default;
    EchoProbe(const EchoProbe &) = delete;
    EchoProbe &operator=(const EchoProbe &) = delete;
    ~EchoProbe()
    {
        if (event)
            CloseHandle(event);
    }
};

// Closes the ICMP helper's handle on every path.
struct IcmpHandle
{
    HANDLE handle = INVALID_HANDLE_VALUE;
    ~IcmpHandle()
    {
        if (handle != INVALID_HANDLE_VALUE)
            IcmpCloseHandle(handle);
    }
};

} // namespace

std::optional<EchoReading> readEchoReply(void *buffer, unsigned long size, bool v6)
{
    if (!buffer)
        return std::nullopt;
    EchoReading reading;
    if (v6) {
        if (size < sizeof(Echo6Reply) || Icmp6ParseReplies(buffer, size) == 0)
            return std::nullopt;
        const auto *reply = static_cast<const Echo6Reply *>(buffer);
        reading.status = reply->Status;
        reading.roundTripMs = reply->RoundTripTime;
        quint8 bytes[16];
        std::memcpy(bytes, reply->Address.address, sizeof bytes);
        reading.from = QHostAddress(bytes).toString();
        return reading;
    }
    if (size < sizeof(ICMP_ECHO_REPLY) || IcmpParseReplies(buffer, size) == 0)
        return std::nullopt;
    const auto *reply = static_cast<const ICMP_ECHO_REPLY *>(buffer);
    reading.status = reply->Status;
    reading.roundTripMs = reply->RoundTripTime;
    reading.from = QHostAddress(ntohl(reply->Address)).toString();
    return reading;
}

QCoro::Task<QList<HopAnswer>> probeHops(QHostAddress target, quint16 /*port*/, QList<int> ttls,
                                        TraceOptions::Method /*method*/, std::chrono::milliseconds timeout)
{
    const bool v6 = target.protocol() == QAbstractSocket::IPv6Protocol;
    const QString targetText = target.toString();
    std::vector<std::unique_ptr<EchoProbe>> probes;
    for (int ttl : ttls) {
        probes.push_back(std::make_unique<EchoProbe>());
        probes.back()->answer.ttl = ttl;
    }
    IcmpHandle icmp;
    icmp.handle = v6 ? Icmp6CreateFile() : IcmpCreateFile();
    if (icmp.handle == INVALID_HANDLE_VALUE || (!v6 && target.protocol() != QAbstractSocket::IPv4Protocol)) {
        QList<HopAnswer> none;
        for (const auto &probe : probes)
            none.append(probe->answer);
        co_return none;
    }

    sockaddr_in6 source{};
    source.sin6_family = AF_INET6;
    sockaddr_in6 destination{};
    destination.sin6_family = AF_INET6;
    if (v6) {
        const Q_IPV6ADDR bytes = target.toIPv6Address();
        std::memcpy(&destination.sin6_addr, bytes.c, sizeof bytes.c);
    }
    const IPAddr destination4 = htonl(target.toIPv4Address());
    char payload[echoPayload] = {};
    const DWORD waitMs = DWORD(std::max<qint64>(1, timeout.count()));

    int pending = 0;
    for (const auto &owned : probes) {
        EchoProbe *probe = owned.get();
        probe->event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        if (!probe->event)
            continue;
        // Room for one reply, the payload echoed and the error information of a
        // router.
        probe->reply.resize((v6 ? sizeof(Echo6Reply) : sizeof(ICMP_ECHO_REPLY)) + echoPayload + 8 + 64);
        IP_OPTION_INFORMATION options{};
        options.Ttl = UCHAR(probe->answer.ttl);
        probe->stopwatch.start();
        const DWORD sent = v6
                               ? Icmp6SendEcho2(icmp.handle, probe->event, nullptr, nullptr, &source, &destination, payload, echoPayload,
                                                &options, probe->reply.data(), DWORD(probe->reply.size()), waitMs)
                               : IcmpSendEcho2(icmp.handle, probe->event, nullptr, nullptr, destination4, payload, echoPayload, &options,
                                               probe->reply.data(), DWORD(probe->reply.size()), waitMs);
        if (sent == 0 && GetLastError() != ERROR_IO_PENDING)
            continue;
        probe->answer.bytesSent = v6 ? echoBytes6 : echoBytes4;
        probe->pending = true;
        ++pending;
    }

    // The events are polled: a thread-pool wait per request (QWinEventNotifier) is more
    // machinery than a few dozen short requests need, and wine's pool trips over waits
    // that end while the event is reused. The helper ends each request by itself once its
    // own limit passes; a little longer here lets those last answers land.
    Wakeup tick;
    QElapsedTimer waited;
    waited.start();
    const qint64 limit = timeout.count() + 250;
    for (int slice = 0; pending > 0 && waited.elapsed() < limit && slice < 100000; ++slice) {
        co_await tick.wait(std::chrono::milliseconds(2));
        for (const auto &owned : probes) {
            EchoProbe *probe = owned.get();
            if (!probe->pending || WaitForSingleObject(probe->event, 0) != WAIT_OBJECT_0)
                continue;
            probe->pending = false;
            --pending;
            const double ms = elapsedMs(probe->stopwatch);
            if (const std::optional<EchoReading> reading =
                    readEchoReply(probe->reply.data(), DWORD(probe->reply.size()), v6)) {
                const int ttl = probe->answer.ttl;
                const qint64 sentBytes = probe->answer.bytesSent;
                // The helper's own time where it has one: the poll adds its slice.
                probe->answer = echoStatusAnswer(ttl, reading->status, reading->from,
                                                 reading->roundTripMs ? double(*reading->roundTripMs) : ms, targetText);
                probe->answer.bytesSent = sentBytes;
                if (probe->answer.from)
                    probe->answer.bytesReceived = (v6 ? echoBytes6 : echoBytes4) + quoteBytes;
            }
        }
    }

    QList<HopAnswer> answers;
    for (const auto &probe : probes) {
        if (probe->pending) {
            // Still owned by the helper: it writes into the buffer until it completes.
            WaitForSingleObject(probe->event, 1000);
            probe->answer.from.reset();
        }
        answers.append(probe->answer);
    }
    co_return answers;
}
