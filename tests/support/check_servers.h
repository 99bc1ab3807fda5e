#pragma once
// The two servers a monitoring engine talks to, played on a socket a test chooses: a
// probe target and the connectivity check. Both run on the test's event loop; listen()
// on loopback, or setSocketDescriptor() with a socket made inside another namespace.

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QTcpServer>

namespace testing_support {

// Accepts handshakes, counts them and closes each at once: the probe needs nothing more.
class HandshakeServer : public QTcpServer
{
public:
    explicit HandshakeServer(QObject *parent = nullptr);
    int accepted = 0;
};

// Answers every request with 204 No Content, or with 302 to a sign-in page while `portal`
// is set, and remembers each request line. A request head that grows past 16 KiB
// without ending is dropped.
class NoContentServer : public QTcpServer
{
public:
    explicit NoContentServer(QObject *parent = nullptr);
    bool portal = false;
    QStringList requestLines;

private:
    void serve(QTcpSocket *socket);
    QHash<QTcpSocket *, QByteArray> m_pending;
};

} // namespace testing_support
