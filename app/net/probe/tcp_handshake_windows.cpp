#include "net/probe/tcp_handshake.h"

#include "net/probe/wakeup.h"

#include <QTcpSocket>

QCoro::Task<std::optional<double>> timedHandshake(QHostAddress address, quint16 port,
                                                  std::chrono::milliseconds timeout)
{
    QElapsedTimer stopwatch;
    stopwatch.start();
    QTcpSocket socket;
    // Both outcomes end the wait: waiting for `connected` alone held a refused connection
    // for the whole limit. The stopwatch is read in the slot, not after the event loop trip.
    std::optional<double> result;
    Wakeup settled;
    QObject::connect(&socket, &QTcpSocket::connected, &socket, [&] {
        result = elapsedMs(stopwatch);
        settled.wake();
    });
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &socket, [&] { settled.wake(); });
    socket.connectToHost(address, port);
    const bool inTime = co_await settled.wait(timeout);
    socket.abort();
    co_return inTime ? result : std::nullopt;
}
