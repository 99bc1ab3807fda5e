#pragma once

#include "net/checkup/checkup.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

// What a resolver said to one query: how long it took, its response code and how many
// answer records it gave.
struct DnsAnswer
{
    double ms = 0;
    int rcode = 0;
    int answers = 0;
};

// The response code and answer count of a DNS response (at least 12 bytes).
DnsAnswer readDnsAnswer(const QByteArray &response, double ms);

// One A query to an IPv4 resolver, counted in `counter`; absent when nothing answered in time.
QCoro::Task<std::optional<DnsAnswer>> askResolver(QString server, quint16 port, QString name,
                                                  std::chrono::milliseconds timeout,
                                                  std::shared_ptr<CheckCounter> counter);

// An alternative resolver to name in the advice: where it listens and how it is named.
struct DnsAlternative
{
    QString server; // an IPv4 literal
    quint16 port = 53;
    QString text; // "Cloudflare (1.1.1.1): 12 ms cached, 30 ms uncached"
};

// The resolver the DNS check examines and the names it asks.
struct DnsCheckSetup
{
    QString server; // the computer's current resolver, an IPv4 literal
    quint16 port = 53;
    QString knownName = QStringLiteral("www.google.com"); // likely cached
    // A random label under this domain is a fresh name nobody asked before, and one that
    // does not exist.
    QString freshDomain = QStringLiteral("example.com");
    std::chrono::milliseconds timeout{2000};
    // The fastest honest alternative, as "Cloudflare (1.1.1.1): 12 ms cached, 30 ms
    // uncached"; empty when there is none to name. Used as it is when `candidates` is empty.
    QString alternative;
    // Alternatives from the benchmark, fastest first: the check asks at most
    // `maxCandidates` of them, each for a random name that does not exist, and names the
    // first that answers it honestly (none: no alternative is named).
    QList<DnsAlternative> candidates;
    int maxCandidates = 2;
    std::chrono::milliseconds candidateTimeout{800};
};

// Whether a resolver's answer for a name that does not exist is honest: it answered, and
// with NXDOMAIN or no address. No answer is not honest: nothing shows it.
bool answersNxdomainHonestly(const std::optional<DnsAnswer> &answer);

// Times the resolver for a known name (asked twice, the second time counts) and for a
// fresh random name, and reads its answer for that name: a resolver that gives an address
// for a name that does not exist rewrites failures.
QCoro::Task<CheckFinding> checkDns(DnsCheckSetup setup, std::shared_ptr<CheckCounter> counter);

// The finding for the times and answers measured (absent: no answer).
CheckFinding dnsFinding(const QString &server, const std::optional<DnsAnswer> &known,
                        const std::optional<DnsAnswer> &fresh, const QString &alternative);
