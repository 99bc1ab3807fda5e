#pragma once

#include <QtGlobal>

#include <optional>

// What Windows knows of an open TCP connection (SIO_TCP_INFO, Windows 10 1703 and later).
struct TcpConnectionInfo
{
    // The system's smoothed round-trip time; right after the handshake, the handshake's
    // own. Absent when the system has no sample yet.
    std::optional<double> rttMs;
    // Bytes of the connection the peer has acknowledged.
    qint64 bytesAcknowledged = 0;
    // SYNs the system sent again before the handshake completed.
    int synRetransmits = 0;
};

// Absent on systems without SIO_TCP_INFO, for a socket that is not a connected TCP
// socket, or when the call fails.
std::optional<TcpConnectionInfo> windowsTcpInfo(qintptr socket);
