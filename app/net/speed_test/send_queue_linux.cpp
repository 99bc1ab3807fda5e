#include "net/speed_test/send_queue.h"

#include <linux/sockios.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstddef>

qint64 unacknowledgedBySystem(qintptr socket, qint64 /*handedToSystem*/)
{
    // For TCP, SIOCOUTQ counts what was handed to the kernel and not yet acknowledged by
    // the peer, sent or not.
    int queued = 0;
    if (socket == -1 || ::ioctl(int(socket), SIOCOUTQ, &queued) != 0)
        return -1;
    return std::max(queued, 0);
}

void resetOnClose(qintptr socket)
{
    if (socket == -1)
        return;
    linger reset{};
    reset.l_onoff = 1;
    reset.l_linger = 0;
    ::setsockopt(int(socket), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
}

std::optional<StreamRound> streamRound(qintptr socket)
{
    tcp_info info{};
    socklen_t length = sizeof info;
    if (socket == -1 || ::getsockopt(int(socket), IPPROTO_TCP, TCP_INFO, &info, &length) != 0)
        return std::nullopt;
    StreamRound round;
    bool receiving = false;
    // Kernels before 4.1 fill in less and leave these two out (a shorter length).
    if (length >= offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received) {
        round.bytesMoved = qint64(info.tcpi_bytes_acked + info.tcpi_bytes_received);
        receiving = info.tcpi_bytes_received > info.tcpi_bytes_acked;
    }
    // A connection that mostly receives sends too little to time its own round trips:
    // the kernel's estimate from the data coming in is the one that follows the queue.
    if (receiving && info.tcpi_rcv_rtt > 0)
        round.rttMs = double(info.tcpi_rcv_rtt) / 1000.0;
    else if (info.tcpi_rtt > 0)
        round.rttMs = double(info.tcpi_rtt) / 1000.0;
    return round;
}
