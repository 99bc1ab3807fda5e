#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QRandomGenerator>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

// Gives up lookups in flight: a lookup given one ends its wait as soon as it is stopped,
// without a result and with its socket closed; one started after it sends nothing.
class LookupStop : public QObject
{
    Q_OBJECT
public:
    void stop();
    bool isStopped() const { return m_stopped; }
    // Ready for the next lookups.
    void reset() { m_stopped = false; }

Q_SIGNALS:
    void stopped();

private:
    bool m_stopped = false;
};

// The one pseudo-random generator of the run that supplies query identifiers; created
// on first use. Not for anything secret.
QRandomGenerator &rng();

// 16 random letters and digits: a name label no resolver has seen before.
QString randomDnsLabel();

// A minimal DNS A query for `name` (RFC 1035 wire format, recursion desired): the
// 12-byte header with `identifier`, the name as labels (one length byte, then one byte
// per UTF-16 unit, low 8 bits of each, nothing validated), type A, class IN.
QByteArray buildDnsQuery(int identifier, const QString &name);

// True when the datagram answers the query with that identifier: at least 12 bytes,
// the identifier in the first two, the QR bit set. The response code is not read.
bool isDnsResponse(const QByteArray &data, int identifier);

// Sends one query straight to an IPv4 resolver over UDP from a socket of its own and
// times the answer from the server's address. Absent when the server is not an IPv4
// literal, the send fails, no answer came within the limit, or `stop` stopped it. Never
// throws. `port` is 53 except in tests.
QCoro::Task<std::optional<double>> dnsQueryMs(QString server, QString name,
                                              std::chrono::milliseconds timeout = std::chrono::seconds(2),
                                              quint16 port = 53, std::shared_ptr<LookupStop> stop = nullptr);

// The same lookup of an IPv6 resolver, for a network without IPv4: absent unless the
// server is an IPv6 literal.
QCoro::Task<std::optional<double>> dnsQueryMs6(QString server, QString name,
                                               std::chrono::milliseconds timeout = std::chrono::seconds(2),
                                               quint16 port = 53, std::shared_ptr<LookupStop> stop = nullptr);
