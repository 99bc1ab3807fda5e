#include "net/speed_test/send_queue.h"

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>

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
