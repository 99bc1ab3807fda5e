#pragma once
// A server on 127.0.0.1 that takes a few bytes of each upload and then reads nothing:
// what a client sees from a peer that stops reading.

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <memory>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace testing_support {

// Accepts connections, reads the first `quota` bytes of each (head included) and then
// nothing more, and never answers: the client sees the quota, the socket's own buffer and
// the kernel's receive buffer acknowledged and then nothing, however long it sends. The
// kernel's buffer is the smallest the system allows without a quota, and small
// (kernelBuffer) with one.
class DeafServer
{
public:
    static constexpr qint64 ownBuffer = 16 * 1024;
    static constexpr int kernelBuffer = 64 * 1024;

    explicit DeafServer(qint64 quota = 0) : m_receiveBuffer(quota > 0 ? kernelBuffer : 1)
    {
#ifdef Q_OS_WIN
        const SOCKET fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const char *receiveBuffer = reinterpret_cast<const char *>(&m_receiveBuffer);
#else
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int *receiveBuffer = &m_receiveBuffer;
#endif
        // Set on the listener before listen, so the window offered in the handshake and
        // every accepted connection get it.
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, receiveBuffer, sizeof m_receiveBuffer);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool listening = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
                               && ::listen(fd, 16) == 0;
        m_ok = listening && m_server.setSocketDescriptor(qintptr(fd));
        if (!listening) {
            // Never handed to the server: the socket is still ours to close.
#ifdef Q_OS_WIN
            ::closesocket(fd);
#else
            ::close(fd);
#endif
        }
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this, quota] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(&m_server);
                // Unbounded, Qt would read whatever arrives into its own buffer.
                socket->setReadBufferSize(quota > 0 ? ownBuffer : 1);
                ++m_connections;
                auto taken = std::make_shared<qint64>(0);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, taken, quota] {
                    if (*taken < quota)
                        *taken += socket->read(quota - *taken).size();
                });
            }
        });
    }
    bool ok() const { return m_ok; }
    int connections() const { return m_connections; }
    QUrl url(const QString &path) const
    {
        QUrl u;
        u.setScheme(QStringLiteral("http"));
        u.setHost(QStringLiteral("127.0.0.1"));
        u.setPort(m_server.serverPort());
        u.setPath(path);
        return u;
    }

private:
    int m_receiveBuffer;
    QTcpServer m_server;
    bool m_ok = false;
    int m_connections = 0;
};

} // namespace testing_support
