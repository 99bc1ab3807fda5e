/*
 * Asks the system for an unused loopback port, and checks by repeated connection attempts whether
 * a server has come up on one.
 */
#include "loopback_ports.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace testing_support {

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool waitForPort(quint16 port, std::chrono::milliseconds limit)
{
    return QTest::qWaitFor(
        [port] {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, port);
            // Each attempt blocks for at most 100 ms.
            return socket.waitForConnected(100);
        },
        int(limit.count()));
}

} // namespace testing_support
