#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QUdpSocket>

#include <memory>

// A scripted DNS responder for tests: listens on a loopback address with a port the
// system picks, and answers every query it receives with a list of replies, each after
// its own delay. The replies can be proper answers or the kinds of datagram a lookup
// must ignore. Runs on the thread that made it.
class UdpResponder
{
public:
    enum class Kind {
        answer,           // the query echoed back with the QR bit set
        nxdomain,         // the same with response code 3
        fromOtherAddress, // a proper answer, but sent from another local address
        wrongIdentifier,  // a proper answer to a query with another identifier
        elevenBytes,      // the first 11 bytes of a proper answer
        withoutQrBit,     // the query itself sent back
    };
    struct Reply
    {
        Kind kind = Kind::answer;
        int delayMs = 0;
    };

    // `otherAddress` is where fromOtherAddress replies come from.
    explicit UdpResponder(const QHostAddress &address,
                          const QHostAddress &otherAddress = QHostAddress(QStringLiteral("127.0.0.3")));

    void setReplies(QList<Reply> replies) { m_replies = std::move(replies); }
    quint16 port() const { return m_socket.localPort(); }
    QString address() const { return m_socket.localAddress().toString(); }
    int queries() const { return m_queries; }
    QByteArray lastQuery() const { return m_lastQuery; }

    static QByteArray reply(const QByteArray &query, Kind kind);

private:
    void send(const QByteArray &query, const QHostAddress &to, quint16 port, Kind kind);

    QUdpSocket m_socket;
    QUdpSocket m_otherSocket;
    QList<Reply> m_replies{Reply{}};
    int m_queries = 0;
    QByteArray m_lastQuery;
};
