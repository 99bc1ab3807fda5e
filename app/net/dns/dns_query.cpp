/*
 * Builds, sends and times single DNS queries over UDP. Both public lookups run the same coroutine
 * and differ only in the address family they accept. It binds a fresh socket, connects its slots,
 * sends the packet and then sleeps until an answer is accepted, a shared LookupStop fires or the
 * time limit passes. Each failure comes back as an absent value, so a caller cannot tell a timeout
 * from a bad address.
 */
#include "net/dns/dns_query.h"

#include "core/tasks/wakeup.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>

void LookupStop::stop()
{
    // The flag is set before the signal goes out, so a slot that asks isStopped() already sees
    // true. A second call emits nothing until reset() clears the flag.
    if (std::exchange(m_stopped, true))
        return;
    Q_EMIT stopped();
}

QRandomGenerator &rng()
{
    static QRandomGenerator generator(QRandomGenerator::system()->generate());
    return generator;
}

QString randomDnsLabel()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString label;
    // The array also holds a terminating zero at index 36; bounded(36u) gives 0 to 35, so it is
    // never picked.
    for (int i = 0; i < 16; ++i)
        label.append(QLatin1Char(letters[rng().bounded(36u)]));
    return label;
}

QByteArray buildDnsQuery(int identifier, const QString &name)
{
    QByteArray message;
    // Each dot gives way to a length byte and the first label adds one more, so the name takes its
    // size plus 1, and the tail 5. For "example.com" that is 12 + 11 + 6 = 29 bytes.
    message.reserve(12 + name.size() + 6);
    message.append(char((identifier >> 8) & 0xFF));
    message.append(char(identifier & 0xFF));
    const char header[] = {0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    message.append(header, sizeof(header));
    for (const QString &label : name.split(QLatin1Char('.'))) {
        message.append(char(label.size() & 0xFF));
        for (const QChar unit : label)
            message.append(char(unit.unicode() & 0xFF));
    }
    const char tail[] = {0x00, 0x00, 0x01, 0x00, 0x01};
    message.append(tail, sizeof(tail));
    return message;
}

bool isDnsResponse(const QByteArray &data, int identifier)
{
    if (data.size() < 12)
        return false;
    // Without the quint8 casts a byte of 0x80 or more could be sign-extended where char is signed,
    // and the identifier would not match.
    const int id = (quint8(data[0]) << 8) | quint8(data[1]);
    return id == identifier && (quint8(data[2]) & 0x80) != 0;
}

namespace {

QCoro::Task<std::optional<double>> timedQuery(QString server, QString name, std::chrono::milliseconds timeout,
                                              quint16 port, QAbstractSocket::NetworkLayerProtocol family,
                                              std::shared_ptr<LookupStop> stop)
{
    QHostAddress serverAddress;
    if (!serverAddress.setAddress(server) || serverAddress.protocol() != family)
        co_return std::nullopt;
    // Checked before connecting to the signal: a stop that has already happened is not emitted
    // again, so this lookup would wait out its whole limit.
    if (stop && stop->isStopped())
        co_return std::nullopt;
    if (timeout.count() < 0)
        timeout = std::chrono::milliseconds(0);

    // One socket per lookup, on a port of its own, so answers to different lookups can
    // never be confused. It closes with this frame on every path.
    QUdpSocket socket;
    const QHostAddress any = family == QAbstractSocket::IPv4Protocol ? QHostAddress(QHostAddress::AnyIPv4)
                                                                     : QHostAddress(QHostAddress::AnyIPv6);
    if (!socket.bind(any, 0))
        co_return std::nullopt;

    const int identifier = int(rng().bounded(65535u));
    std::optional<double> answerMs;
    Wakeup answered;
    QElapsedTimer stopwatch;
    stopwatch.start();

    // The stopwatch is read in the slot that accepts the answer, so the trip back through
    // the event loop to this coroutine is not counted.
    QObject::connect(&socket, &QUdpSocket::readyRead, &socket, [&] {
        // Every waiting datagram is read, even after an answer was accepted, because Qt does not
        // emit readyRead again while one is left unread. The first accepted answer stands.
        while (socket.hasPendingDatagrams()) {
            const QNetworkDatagram datagram = socket.receiveDatagram();
            if (answerMs || !datagram.isValid())
                continue;
            if (!datagram.senderAddress().isEqual(serverAddress, QHostAddress::ConvertV4MappedToIPv4))
                continue;
            if (!isDnsResponse(datagram.data(), identifier))
                continue;
            // The integer division cuts to whole microseconds: 12345678 ns becomes 12345, then
            // 12.345 ms.
            answerMs = double(stopwatch.nsecsElapsed() / 1000) / 1000.0;
            answered.wake();
        }
    });

    // Given up: whatever may still arrive is not waited for.
    bool givenUp = false;
    if (stop) {
        QObject::connect(stop.get(), &LookupStop::stopped, &socket, [&] {
            givenUp = true;
            answered.wake();
        });
    }

    if (socket.writeDatagram(buildDnsQuery(identifier, name), serverAddress, port) < 0)
        co_return std::nullopt;

    const bool inTime = co_await answered.wait(timeout);
    socket.close();
    // An answer accepted just before a stop is dropped too, since the stop may arrive before this
    // coroutine resumes.
    co_return inTime && !givenUp ? answerMs : std::nullopt;
}

} // namespace

QCoro::Task<std::optional<double>> dnsQueryMs(QString server, QString name, std::chrono::milliseconds timeout,
                                              quint16 port, std::shared_ptr<LookupStop> stop)
{
    co_return co_await timedQuery(std::move(server), std::move(name), timeout, port, QAbstractSocket::IPv4Protocol,
                                  std::move(stop));
}

QCoro::Task<std::optional<double>> dnsQueryMs6(QString server, QString name, std::chrono::milliseconds timeout,
                                               quint16 port, std::shared_ptr<LookupStop> stop)
{
    co_return co_await timedQuery(std::move(server), std::move(name), timeout, port, QAbstractSocket::IPv6Protocol,
                                  std::move(stop));
}
