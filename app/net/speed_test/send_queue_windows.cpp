#include "net/speed_test/send_queue.h"

#include "net/probe/tcp_info_windows.h"

#include <winsock2.h>

#include <algorithm>

qint64 unacknowledgedBySystem(qintptr socket, qint64 handedToSystem)
{
    const std::optional<TcpConnectionInfo> info = windowsTcpInfo(socket);
    if (!info)
        return -1;
    // What the system counts as acknowledged may include bytes the program did not hand
    // over itself (a TLS handshake made below the socket): the difference never goes
    // below nothing.
    const qint64 handed = std::max<qint64>(handedToSystem, 0);
    return std::clamp<qint64>(handed - info->bytesAcknowledged, 0, handed);
}

void resetOnClose(qintptr socket)
{
    if (socket == -1)
        return;
    linger reset{};
    reset.l_onoff = 1;
    reset.l_linger = 0;
    ::setsockopt(SOCKET(socket), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char *>(&reset), sizeof reset);
}

std::optional<StreamRound> streamRound(qintptr socket)
{
    const std::optional<TcpConnectionInfo> info = windowsTcpInfo(socket);
    if (!info)
        return std::nullopt;
    return StreamRound{info->rttMs, info->bytesAcknowledged + info->bytesReceived};
}
