/*
 * Answers each datagram with the scripted list of replies, built by changing a few header bytes of
 * the query itself. The readyRead handler records the query, then sends each reply at once or from
 * a timer; send picks the socket and reply shapes the bytes.
 */
#include "udp_responder.h"

#include <QNetworkDatagram>
#include <QTimer>

UdpResponder::UdpResponder(const QHostAddress &address, const QHostAddress &otherAddress)
{
    m_socket.bind(address, 0);
    m_otherSocket.bind(otherAddress, 0);
    QObject::connect(&m_socket, &QUdpSocket::readyRead, &m_socket, [this] {
        // Drains the queue, because readyRead is not emitted again while a datagram is left
        // unread.
        while (m_socket.hasPendingDatagrams()) {
            const QNetworkDatagram query = m_socket.receiveDatagram();
            ++m_queries;
            m_lastQuery = query.data();
            for (const Reply &r : m_replies) {
                const QByteArray data = query.data();
                const QHostAddress to = query.senderAddress();
                const quint16 port = quint16(query.senderPort());
                const Kind kind = r.kind;
                // Delays all count from the arrival of the query, so with delays of 50 and 0 the
                // second reply leaves first.
                if (r.delayMs == 0)
                    send(data, to, port, kind);
                else
                    QTimer::singleShot(r.delayMs, &m_socket, [this, data, to, port, kind] { send(data, to, port, kind); });
            }
        }
    });
}

QByteArray UdpResponder::reply(const QByteArray &query, Kind kind)
{
    QByteArray data = query;
    // Shorter than a DNS header, so there are no flags to change and the bytes go back as they
    // came.
    if (data.size() < 12)
        return data;
    if (kind != Kind::withoutQrBit)
        data[2] = char(quint8(data[2]) | 0x80);
    // The low four bits hold the response code: 3 here, 0 below. Query flags 01 00 become 81 83 or
    // 81 80.
    if (kind == Kind::nxdomain)
        data[3] = char(0x83);
    else if (kind != Kind::withoutQrBit)
        data[3] = char(0x80);
    if (kind == Kind::wrongIdentifier)
        data[1] = char(quint8(data[1]) ^ 0x01);
    if (kind == Kind::elevenBytes)
        data.truncate(11);
    return data;
}

void UdpResponder::send(const QByteArray &query, const QHostAddress &to, quint16 port, Kind kind)
{
    QUdpSocket &from = kind == Kind::fromOtherAddress ? m_otherSocket : m_socket;
    from.writeDatagram(reply(query, kind), to, port);
}
