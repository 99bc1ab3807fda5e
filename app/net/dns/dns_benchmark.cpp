#include "net/dns/dns_benchmark.h"

// Placeholder until the real benchmark lands.
const QList<DnsProvider> &dnsProviders() { static const QList<DnsProvider> p; return p; }
const QStringList &testDomains() { static const QStringList d; return d; }
QCoro::Task<QList<DnsResult>> benchmarkDns(QStringList, DnsLookup) { co_return QList<DnsResult>{}; }
std::optional<DnsResult> dnsRecommendation(const QList<DnsResult> &) { return std::nullopt; }
