/*
 * Judges a DNS resolver by sending it UDP queries and looking at how fast and how honestly it
 * replies. checkDns asks its questions one after another, each through askResolver with a socket
 * of its own, and hands the results to dnsFinding, which chooses the finding without touching the
 * network. An absent answer stands for a query with no usable reply, whatever the cause.
 */
#include "net/checkup/dns_check.h"

#include "core/tasks/wakeup.h"
#include <QCoreApplication>
#include "net/dns/dns_query.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <algorithm>

namespace {

constexpr int nxdomain = 3;
// Above these a resolver is slow enough to notice on every new page.
constexpr double slowKnownMs = 100;
// Higher than the limit for a known name, because a name outside the cache makes the resolver ask
// other servers first.
constexpr double slowFreshMs = 400;

QString msText(double ms)
{
    return QString::number(qRound(ms));
}

} // namespace

// A response shorter than the 12-byte header keeps its time but reports code 0 and no answers.
DnsAnswer readDnsAnswer(const QByteArray &response, double ms)
{
    DnsAnswer answer;
    answer.ms = ms;
    if (response.size() < 12)
        return answer;
    answer.rcode = quint8(response[3]) & 0x0F;
    // The answer count is big-endian: bytes 0x01 0x02 give 258. The casts keep a byte of 0x80 or
    // more from turning negative where char is signed.
    answer.answers = (quint8(response[6]) << 8) | quint8(response[7]);
    return answer;
}

// The arguments are taken by value because the coroutine suspends, and references to a caller's
// temporaries could dangle by the time it resumes.
QCoro::Task<std::optional<DnsAnswer>> askResolver(QString server, quint16 port, QString name,
                                                  std::chrono::milliseconds timeout,
                                                  std::shared_ptr<CheckCounter> counter)
{
    QHostAddress serverAddress;
    // setAddress only parses literals, so a host name ends here without a lookup. IPv6 is turned
    // away because the socket below is bound for IPv4.
    if (!serverAddress.setAddress(server) || serverAddress.protocol() != QAbstractSocket::IPv4Protocol)
        co_return std::nullopt;
    QUdpSocket socket;
    if (!socket.bind(QHostAddress(QHostAddress::AnyIPv4), 0))
        co_return std::nullopt;
    const int identifier = int(rng().bounded(65535u));
    std::optional<DnsAnswer> answer;
    Wakeup answered;
    QElapsedTimer stopwatch;
    QObject::connect(&socket, &QUdpSocket::readyRead, &socket, [&] {
        // Reads until nothing is pending, since Qt may not emit readyRead again while a datagram
        // is left unread.
        while (socket.hasPendingDatagrams()) {
            const QNetworkDatagram datagram = socket.receiveDatagram();
            // Datagrams from another address, with another identifier or after the first match are
            // read and dropped, so a stray one does not end the wait. The conversion lets an IPv4
            // sender reported in IPv6-mapped form still compare equal.
            if (answer || !datagram.isValid()
                || !datagram.senderAddress().isEqual(serverAddress, QHostAddress::ConvertV4MappedToIPv4)
                || !isDnsResponse(datagram.data(), identifier))
                continue;
            // Cut to whole microseconds, then turned into milliseconds: 12345678 ns becomes 12345
            // and then 12.345 ms.
            answer = readDnsAnswer(datagram.data(), double(stopwatch.nsecsElapsed() / 1000) / 1000.0);
            answered.wake();
        }
    });
    const QByteArray query = buildDnsQuery(identifier, name);
    // Started after the query is built and before it is written, so the time covers the exchange
    // and not the preparation.
    stopwatch.start();
    if (socket.writeDatagram(query, serverAddress, port) < 0)
        co_return std::nullopt;
    // Counted only once the write succeeded; a query that gets no reply still counts, as it was
    // sent.
    counter->sent(query.size() + udpOverheadBytes);
    const bool inTime = co_await answered.wait(timeout);
    co_return inTime ? answer : std::nullopt;
}

QCoro::Task<CheckFinding> checkDns(DnsCheckSetup setup, std::shared_ptr<CheckCounter> counter)
{
    if (setup.server.isEmpty())
        co_return couldNotCheck(CheckKind::dns, QCoreApplication::translate("Checkup", "The computer has no DNS server this check can ask."));
    // The first answer puts the known name in the resolver's cache if it was not yet.
    co_await askResolver(setup.server, setup.port, setup.knownName, setup.timeout, counter);
    const auto known = co_await askResolver(setup.server, setup.port, setup.knownName, setup.timeout, counter);
    const QString fresh = randomDnsLabel() + QLatin1Char('.') + setup.freshDomain;
    const auto freshAnswer = co_await askResolver(setup.server, setup.port, fresh, setup.timeout, counter);
    QString alternative = setup.alternative;
    if (!setup.candidates.isEmpty()) {
        // An alternative that rewrites failures is no cure: the first honest one is named.
        alternative.clear();
        // The inner max turns a negative limit into 0. With the default settings a silent network
        // costs 3 × 2000 ms for the resolver plus at most 2 × 800 ms here, 7.6 seconds in all.
        const qsizetype asked = std::min<qsizetype>(setup.candidates.size(), std::max(setup.maxCandidates, 0));
        for (qsizetype i = 0; i < asked; ++i) {
            const DnsAlternative candidate = setup.candidates.at(i);
            // Each candidate gets a new random label, so an earlier answer held in a cache can't
            // stand in for its own behaviour.
            const QString missing = randomDnsLabel() + QLatin1Char('.') + setup.freshDomain;
            const auto answer = co_await askResolver(candidate.server, candidate.port, missing, setup.candidateTimeout, counter);
            if (answersNxdomainHonestly(answer)) {
                alternative = candidate.text;
                break;
            }
        }
    }
    co_return dnsFinding(setup.server, known, freshAnswer, alternative);
}

bool answersNxdomainHonestly(const std::optional<DnsAnswer> &answer)
{
    // Code 0 with no answer records passes; code 0 with one record does not, as that is an address
    // for a name that should have none.
    return answer && (answer->rcode == nxdomain || answer->answers == 0);
}

CheckFinding dnsFinding(const QString &server, const std::optional<DnsAnswer> &known,
                        const std::optional<DnsAnswer> &fresh, const QString &alternative)
{
    // The tests below run in a fixed order. Rewriting is judged before a single missing answer, so
    // it is reported even when the query for the known name was lost.
    CheckFinding finding{CheckKind::dns, CheckStatus::fine, {}, {}};
    const QString instead = alternative.isEmpty()
                                ? QCoreApplication::translate("Checkup", "Switch to another DNS server.")
                                : QCoreApplication::translate("Checkup", "Switch to %1.").arg(alternative);
    if (!known && !fresh) {
        finding.status = CheckStatus::problem;
        finding.finding = QCoreApplication::translate("Checkup", "Your DNS server %1 does not answer.").arg(server);
        finding.advice = instead;
        return finding;
    }
    if (fresh && fresh->rcode != nxdomain && fresh->answers > 0) {
        finding.status = CheckStatus::problem;
        finding.finding = QCoreApplication::translate("Checkup", "Your DNS server %1 gives an address for names that do not exist: it "
                                         "rewrites failures, so mistyped addresses open someone else's page.")
                              .arg(server);
        finding.advice = alternative.isEmpty() ? QCoreApplication::translate("Checkup", "Use a DNS server that answers honestly.")
                                               : QCoreApplication::translate("Checkup", "Use an honest DNS server: %1.").arg(alternative);
        return finding;
    }
    // Past this return both answers are present, which the dereferences below depend on.
    if (!known || !fresh) {
        finding.status = CheckStatus::worthALook;
        finding.finding = QCoreApplication::translate("Checkup", "Your DNS server %1 left a question unanswered.").arg(server);
        finding.advice = instead;
        return finding;
    }
    const QString times = QCoreApplication::translate("Checkup", "%1 ms for a known name and %2 ms for a new one")
                              .arg(msText(known->ms), msText(fresh->ms));
    // Either limit alone is enough: 30 ms and 450 ms is slow, while exactly 100 ms and 400 ms
    // still passes.
    if (known->ms > slowKnownMs || fresh->ms > slowFreshMs) {
        finding.status = CheckStatus::worthALook;
        finding.finding = QCoreApplication::translate("Checkup", "Your DNS server %1 is slow: %2.").arg(server, times);
        finding.advice = instead;
        return finding;
    }
    finding.finding = QCoreApplication::translate("Checkup", "Your DNS server %1 answers honestly, in %2.").arg(server, times);
    return finding;
}
