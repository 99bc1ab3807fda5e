/*
 * Serves canned HTTP answers, one request per connection. The constructor ties each accepted
 * socket's readyRead to serve, which gathers bytes until the head is complete, counts the hit,
 * looks up the route and sends a whole answer, half of one or nothing.
 */
#include "http_test_server.h"

#include <QHostAddress>

HttpTestServer::HttpTestServer()
{
    m_server.listen(QHostAddress(QHostAddress::LocalHost), 0);
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            m_open.append(socket);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
        }
    });
}

HttpTestServer::~HttpTestServer()
{
    for (const auto &socket : m_open)
        if (socket)
            socket->abort();
}

void HttpTestServer::route(const QString &path, Route route)
{
    m_routes.insert(path, std::move(route));
}

QUrl HttpTestServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

void HttpTestServer::serve(QTcpSocket *socket)
{
    // Bytes after the first request head are drained and dropped, so a connection adds at most one
    // hit.
    if (socket->property("served").toBool()) {
        socket->readAll();
        return;
    }
    // The head may arrive in pieces; the pending property carries what was read so far.
    QByteArray request = socket->property("pending").toByteArray() + socket->readAll();
    if (!request.contains("\r\n\r\n")) {
        socket->setProperty("pending", request);
        return;
    }
    socket->setProperty("served", true);
    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = requestLine.size() >= 2 ? QString::fromLatin1(requestLine[1]) : QString();
    m_hits[path] += 1;

    const Route route = m_routes.value(path, Route{404, {}, "not found", Behaviour::answer});
    if (route.behaviour == Behaviour::neverAnswer)
        return;

    QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + " Test\r\n";
    for (const auto &[name, value] : route.headers)
        head += name + ": " + value + "\r\n";
    // The length is that of the full body even when half is sent: a 10-byte body cut short
    // promises 10 and delivers 5.
    head += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\nConnection: close\r\n\r\n";
    if (route.behaviour == Behaviour::answer) {
        socket->write(head + route.body);
        socket->disconnectFromHost();
        return;
    }
    socket->write(head + route.body.left(route.body.size() / 2));
    // abort discards unsent data, so the half body is pushed out first.
    socket->flush();
    if (route.behaviour == Behaviour::closeInBody)
        socket->abort();
}
