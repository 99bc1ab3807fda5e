// SIO_TCP_INFO and TCP_INFO_v0 are declared from Windows 10 1703 (NTDDI_WIN10_RS2) on; the
// call is made at run time and fails on systems without it, which then fall back.
#ifdef NTDDI_VERSION
#undef NTDDI_VERSION
#endif
#define NTDDI_VERSION 0x0A000003

#include "net/probe/tcp_info_windows.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <mstcpip.h>

#include <algorithm>

std::optional<TcpConnectionInfo> windowsTcpInfo(qintptr socket)
{
    if (socket == -1)
        return std::nullopt;
    DWORD version = 0;
    TCP_INFO_v0 info{};
    DWORD returned = 0;
    if (::WSAIoctl(SOCKET(socket), SIO_TCP_INFO, &version, sizeof version, &info, sizeof info,
                   &returned, nullptr, nullptr) != 0
        || returned < sizeof info)
        return std::nullopt;
    TcpConnectionInfo result;
    if (info.RttUs > 0)
        result.rttMs = double(info.RttUs) / 1000.0;
    result.synRetransmits = int(info.SynRetrans);
    // Version 0 has no acknowledged count of its own: what went out once, less what is
    // still in flight. BytesOut counts a retransmitted byte again.
    const qint64 sentOnce = qint64(info.BytesOut) - qint64(info.BytesRetrans);
    result.bytesAcknowledged = std::max<qint64>(sentOnce - qint64(info.BytesInFlight), 0);
    return result;
}
