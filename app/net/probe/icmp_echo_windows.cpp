#include "net/probe/icmp_echo.h"

#include <QCoroSignal>
#include <QElapsedTimer>
#include <QWinEventNotifier>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include <winsock2.h>
#include <ws2ipdef.h>
#include <iphlpapi.h>
#include <icmpapi.h>

#include "platform/bridge/system_library_windows.h"

namespace {

// iphlpapi's echo calls, looked up at run time: a Windows without them keeps the ping
// program (for IPv6 alone where only those calls are missing).
struct IcmpCalls
{
    decltype(&IcmpCreateFile) create4 = nullptr;
    decltype(&Icmp6CreateFile) create6 = nullptr;
    decltype(&IcmpCloseHandle) close = nullptr;
    decltype(&IcmpSendEcho2) send4 = nullptr;
    decltype(&Icmp6SendEcho2) send6 = nullptr;
    decltype(&IcmpParseReplies) parse4 = nullptr;
    decltype(&Icmp6ParseReplies) parse6 = nullptr;

    bool hasV4() const { return create4 && close && send4 && parse4; }
    // Wine 8 has no Icmp6ParseReplies.
    bool hasV6() const { return create6 && send6 && parse6; }
};

// Icmpv6EchoReply as Windows lays it out (its address part packed), which mingw-w64's
// headers lack.
#pragma pack(push, 1)
struct Ipv6AddressEx
{
    USHORT port;
    ULONG flowInfo;
    USHORT address[8];
    ULONG scopeId;
};
#pragma pack(pop)
struct Icmpv6EchoReply
{
    Ipv6AddressEx address;
    ULONG Status;
    unsigned int RoundTripTime;
};
static_assert(sizeof(Icmpv6EchoReply) == 36);

// What ping.exe sends: 32 bytes of the alphabet.
constexpr char payload[] = "abcdefghijklmnopqrstuvwabcdefghi";
constexpr WORD payloadSize = 32;
// The reply, its data, an ICMP error's room and the status block the call appends.
constexpr DWORD replySize = sizeof(Icmpv6EchoReply) + sizeof(ICMP_ECHO_REPLY) + payloadSize + 8 + 64;

// An event for the call to signal and the notifier that tells the event loop. Made once
// and kept for the next request, never destroyed: wine 8's thread pool may still touch a
// wait for a moment after its callback ran, and ends the process if the wait is freed
// then.
struct Waiter
{
    HANDLE event = nullptr;
    QWinEventNotifier *notifier = nullptr;
};

std::vector<Waiter> &idleWaiters()
{
    static auto *const waiters = new std::vector<Waiter>;
    return *waiters;
}

std::optional<Waiter> takeWaiter()
{
    std::vector<Waiter> &idle = idleWaiters();
    if (!idle.empty()) {
        const Waiter waiter = idle.back();
        idle.pop_back();
        ResetEvent(waiter.event);
        return waiter;
    }
    // The awaited signal carries the handle through a queued connection.
    static const int handleType = qRegisterMetaType<HANDLE>("HANDLE");
    Q_UNUSED(handleType);
    // Auto-reset: the wait that sees it signalled takes the signal, so it fires once.
    const HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!event)
        return std::nullopt;
    return Waiter{event, new QWinEventNotifier(event)};
}

class IphlpapiEcho : public EchoApi
{
public:
    explicit IphlpapiEcho(IcmpCalls calls)
        : m_calls(calls)
    {
    }

    QCoro::Task<EchoRecord> echo(QHostAddress address, std::chrono::milliseconds timeout) override
    {
        EchoRecord record;
        const bool v6 = address.protocol() == QAbstractSocket::IPv6Protocol;
        if (v6 && !m_calls.hasV6()) {
            record.error = ERROR_NOT_SUPPORTED;
            co_return record;
        }
        const HANDLE icmp = v6 ? m_calls.create6() : m_calls.create4();
        if (icmp == INVALID_HANDLE_VALUE) {
            record.error = GetLastError();
            co_return record;
        }
        const std::optional<Waiter> waiter = takeWaiter();
        if (!waiter) {
            record.error = GetLastError();
            m_calls.close(icmp);
            co_return record;
        }
        const HANDLE event = waiter->event;
        // Owned by the request until it completes: a request that never completes keeps it.
        auto reply = std::make_unique<std::vector<char>>(replySize);
        QElapsedTimer clock;
        clock.start();
        DWORD sent = 0;
        if (v6) {
            sockaddr_in6 source{};
            source.sin6_family = AF_INET6;
            sockaddr_in6 destination{};
            destination.sin6_family = AF_INET6;
            const Q_IPV6ADDR bytes = address.toIPv6Address();
            std::memcpy(&destination.sin6_addr, &bytes, sizeof bytes);
            destination.sin6_scope_id = address.scopeId().toULong();
            sent = m_calls.send6(icmp, event, nullptr, nullptr, &source, &destination, const_cast<char *>(payload),
                                 payloadSize, nullptr, reply->data(), replySize, DWORD(timeout.count()));
        } else {
            const IPAddr destination = htonl(address.toIPv4Address());
            sent = m_calls.send4(icmp, event, nullptr, nullptr, destination, const_cast<char *>(payload),
                                 payloadSize, nullptr, reply->data(), replySize, DWORD(timeout.count()));
        }
        bool done = true;
        if (sent == 0 && GetLastError() != ERROR_IO_PENDING) {
            record.error = GetLastError();
        } else if (sent == 0) {
            // The call completes at its own time limit at the latest; the margin only
            // keeps a call that never completes from holding the caller.
            const auto margin = timeout + std::chrono::seconds(2);
            const auto activated = co_await qCoro(waiter->notifier, &QWinEventNotifier::activated, margin);
            record.stopwatchMs = double(clock.nsecsElapsed()) / 1e6;
            done = activated.has_value();
            if (!done)
                record.error = WAIT_TIMEOUT;
        } else {
            record.stopwatchMs = double(clock.nsecsElapsed()) / 1e6;
        }
        if (done && record.error == 0)
            read(v6, reply->data(), &record);
        m_calls.close(icmp);
        // A request that never completed keeps its buffer and its waiter. One that
        // completed at once may still signal its event: the waiter is not used again, so
        // no later request takes that signal for its own answer.
        if (!done)
            static_cast<void>(reply.release());
        if (done && sent == 0)
            idleWaiters().push_back(*waiter);
        co_return record;
    }

private:
    void read(bool v6, char *reply, EchoRecord *record) const
    {
        const DWORD replies = v6 ? m_calls.parse6(reply, replySize) : m_calls.parse4(reply, replySize);
        if (replies == 0) {
            // The IP status in place of a reply (IP_REQ_TIMED_OUT and the like).
            record->error = GetLastError();
            return;
        }
        record->replied = true;
        if (v6) {
            const auto *answer = reinterpret_cast<const Icmpv6EchoReply *>(reply);
            record->status = answer->Status;
            record->roundTripMs = answer->RoundTripTime;
        } else {
            const auto *answer = reinterpret_cast<const ICMP_ECHO_REPLY *>(reply);
            record->status = answer->Status;
            record->roundTripMs = answer->RoundTripTime;
        }
    }

    IcmpCalls m_calls;
};

} // namespace

std::unique_ptr<EchoApi> systemEchoApi()
{
    static const IcmpCalls calls = [] {
        IcmpCalls found;
        const SystemLibrary library(L"iphlpapi.dll");
        library.lookUp("IcmpCreateFile", &found.create4);
        library.lookUp("Icmp6CreateFile", &found.create6);
        library.lookUp("IcmpCloseHandle", &found.close);
        library.lookUp("IcmpSendEcho2", &found.send4);
        library.lookUp("Icmp6SendEcho2", &found.send6);
        library.lookUp("IcmpParseReplies", &found.parse4);
        library.lookUp("Icmp6ParseReplies", &found.parse6);
        return found;
    }();
    if (!calls.hasV4())
        return nullptr;
    return std::make_unique<IphlpapiEcho>(calls);
}
