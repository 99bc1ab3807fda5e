#pragma once
// A plain-HTTP server on 127.0.0.1 whose answers a test scripts connection by connection.

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <functional>

namespace testing_support {

// A plain-HTTP server in the test's own event loop. For each connection it waits for
// the request head, then calls the script with the socket and the head.
class ScriptedServer : public QObject
{
public:
    using Script = std::function<void(QTcpSocket *, const QByteArray &head)>;
    static constexpr qint64 maxHeadBytes = 64 * 1024;

    // `waitForHead` false: the script gets each connection as it is accepted.
    explicit ScriptedServer(Script script, bool waitForHead = true)
        : m_script(std::move(script)), m_waitForHead(waitForHead)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                ++m_connections;
                if (!m_waitForHead) {
                    m_script(socket, {});
                    continue;
                }
                auto head = std::make_shared<QByteArray>();
                auto done = std::make_shared<bool>(false);
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, head, done] {
                    if (*done)
                        return;
                    // Read only up to the end of the head, so a script can leave the
                    // body unread.
                    while (socket->canReadLine()) {
                        const QByteArray line = socket->readLine();
                        *head += line;
                        if (line == "\r\n") {
                            *done = true;
                            m_script(socket, *head);
                            return;
                        }
                    }
                    // A head that never ends is dropped rather than kept growing.
                    if (head->size() + socket->bytesAvailable() > maxHeadBytes) {
                        *done = true;
                        socket->abort();
                    }
                });
            }
        });
    }

    QUrl url(const QString &path, const QString &scheme = QStringLiteral("http")) const
    {
        QUrl u;
        u.setScheme(scheme);
        u.setHost(QStringLiteral("127.0.0.1"));
        u.setPort(m_server.serverPort());
        u.setPath(path);
        return u;
    }
    int connections() const { return m_connections; }

private:
    QTcpServer m_server;
    Script m_script;
    bool m_waitForHead;
    int m_connections = 0;
};

} // namespace testing_support
