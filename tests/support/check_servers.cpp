/*
 * Plays two small TCP servers driven by Qt signals: one closes a connection on arrival, the other
 * gathers a request head across reads, records its first line, replies and disconnects. In the
 * second, the disconnected handler drops the buffered bytes and schedules the socket's deletion.
 */
#include "check_servers.h"

#include <QTcpSocket>

namespace testing_support {

HandshakeServer::HandshakeServer(QObject *parent) : QTcpServer(parent)
{
    connect(this, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several queued connections, so the queue is drained.
        while (QTcpSocket *socket = nextPendingConnection()) {
            ++accepted;
            socket->close();
            socket->deleteLater();
        }
    });
}

NoContentServer::NoContentServer(QObject *parent) : QTcpServer(parent)
{
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = nextPendingConnection())
            serve(socket);
    });
}

void NoContentServer::serve(QTcpSocket *socket)
{
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        m_pending.remove(socket);
        socket->deleteLater();
    });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        QByteArray &request = m_pending[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n")) {
            // A client that never ends its head must not grow the buffer without bound.
            if (request.size() > 16384) {
                m_pending.remove(socket);
                // abort() emits disconnected at once, and that handler schedules the deletion.
                socket->abort();
            }
            return;
        }
        requestLines.append(QString::fromLatin1(request.left(request.indexOf("\r\n"))));
        // `request` refers into this entry, so the request line has to be copied out before the
        // removal.
        m_pending.remove(socket);
        const QByteArray reply = portal
            ? QByteArray("HTTP/1.1 302 Found\r\nLocation: http://portal.test/login\r\n"
                         "Content-Length: 0\r\nConnection: close\r\n\r\n")
            : QByteArray("HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->write(reply);
        // Closes only once the reply still in the write buffer has been sent.
        socket->disconnectFromHost();
    });
}

} // namespace testing_support
