#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A small HTTP/1.1 server for tests, on 127.0.0.1 with a port the system picks. Each
// path gets a canned answer, or one of the misbehaviours a client must survive. Runs on
// the thread that made it: the test's event loop must be running for it to answer.
class HttpTestServer
{
public:
    enum class Behaviour {
        answer,      // status line, headers, body, then close
        neverAnswer, // reads the request and says nothing
        stallInBody, // headers and part of the body, then silence
        closeInBody, // headers and part of the body, then the connection drops
    };
    struct Route
    {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        Behaviour behaviour = Behaviour::answer;
    };

    HttpTestServer();
    ~HttpTestServer();

    void route(const QString &path, Route route);
    QUrl url(const QString &path) const;
    quint16 port() const { return m_server.serverPort(); }
    // How many requests arrived for the path so far.
    int hits(const QString &path) const { return m_hits.value(path); }

private:
    void serve(QTcpSocket *socket);

    QTcpServer m_server;
    QHash<QString, Route> m_routes;
    QHash<QString, int> m_hits;
    QList<QPointer<QTcpSocket>> m_open;
};
