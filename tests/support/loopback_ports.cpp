/*
 * Finds free loopback ports by letting the system assign them to short-lived listeners, and polls
 * a port by connecting until a connection succeeds.
 */
#include "loopback_ports.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>
#include <vector>

namespace testing_support {

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

QList<quint16> freePorts(int count)
{
    std::vector<std::unique_ptr<QTcpServer>> held;
    QList<quint16> ports;
    for (int i = 0; i < count; ++i) {
        held.push_back(std::make_unique<QTcpServer>());
        held.back()->listen(QHostAddress::LocalHost, 0);
        ports.append(held.back()->serverPort());
    }
    return ports;
}

bool waitForPort(quint16 port, std::chrono::milliseconds limit)
{
    return QTest::qWaitFor(
        [port] {
            // A fresh socket for each try; the one that connects is closed on return, so the
            // server sees one brief extra connection.
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, port);
            return socket.waitForConnected(100);
        },
        int(limit.count()));
}

} // namespace testing_support
