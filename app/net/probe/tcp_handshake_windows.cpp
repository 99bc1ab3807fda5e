#include "net/probe/tcp_handshake.h"

#include "net/probe/tcp_info_windows.h"
#include "core/tasks/wakeup.h"

#include <QTcpSocket>

QCoro::Task<std::optional<double>> timedHandshake(QHostAddress address, quint16 port,
                                                  std::chrono::milliseconds timeout)
{
    QTcpSocket socket;
    // Both outcomes end the wait: waiting for `connected` alone held a refused connection
    // for the whole limit. The system's own measure of the handshake, where it has one
    // (SIO_TCP_INFO), holds none of the program's delays; the stopwatch, read in the slot
    // rather than after the trip through the event loop, serves where it has none.
    std::optional<double> result;
    Wakeup settled;
    QElapsedTimer stopwatch;
    QObject::connect(&socket, &QTcpSocket::connected, &socket, [&] {
        const double ms = elapsedMs(stopwatch);
        const std::optional<TcpConnectionInfo> info = windowsTcpInfo(socket.socketDescriptor());
        // After a second SYN the system's figure is the last exchange alone; the handshake
        // took the whole wait.
        result = info && info->rttMs && info->synRetransmits == 0 ? *info->rttMs : ms;
        settled.wake();
    });
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &socket, [&] { settled.wake(); });
    stopwatch.start();
    socket.connectToHost(address, port);
    const bool inTime = co_await settled.wait(timeout);
    socket.abort();
    co_return inTime ? result : std::nullopt;
}
