#pragma once

#include "core/models/dns_provider.h"
#include "core/models/dns_result.h"
#include "net/dns/dns_query.h"

#include <QCoroTask>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// The four public providers, in table order.
const QList<DnsProvider> &dnsProviders();
// The same providers at their published IPv6 addresses, for a network without IPv4.
const QList<DnsProvider> &dnsProviders6();
// Five popular domain names, looked up in this order against every resolver.
const QStringList &testDomains();

// The well-known domain under which a fresh random name is timed uncached.
QString uncachedDomain();

// The label of every entry for a resolver the computer uses now.
QString currentDnsLabel();

// How one lookup is made; the real dnsQueryMs unless a test gives another.
using DnsLookup = std::function<QCoro::Task<std::optional<double>>(QString server, QString name)>;

// One resolver to time: its label and the address queried.
struct DnsBenchmarkEntry
{
    QString label;
    QString server;
    bool operator==(const DnsBenchmarkEntry &) const = default;
};

// The resolvers a benchmark times, in order: the first two literals among the current
// servers of the providers' address family, IPv4 for dnsProviders() and IPv6 for
// dnsProviders6() ("Current (system)"), then each provider's primary; duplicates by
// address keep their first entry.
QList<DnsBenchmarkEntry> dnsBenchmarkEntries(const QStringList &currentServers,
                                             const QList<DnsProvider> &providers);

// What a caller can do to a running benchmark: hear how many resolvers are done, and stop
// it. A stopped benchmark sends no further lookup; the program's own lookups out give
// up at once (sockets closed, no answer kept), a lookup the caller gave ends as it
// does, and the benchmark then completes with the samples it has.
struct DnsBenchmarkControl
{
    void cancel() { stop->stop(); }
    bool cancelled() const { return stop->isStopped(); }
    // Ready for another run.
    void reset() { stop->reset(); }

    // Resolvers done (all their lookups answered or failed) of all timed; called as each
    // one is done, and once with 0 at the start.
    std::function<void(int done, int total)> onProgress;
    // What the program's lookups watch; a lookup given to the benchmark may watch it too.
    std::shared_ptr<LookupStop> stop = std::make_shared<LookupStop>();
};

// Times every entry side by side (one lookup per resolver in flight at a time, the five
// test names in order, then a fresh random name under `freshDomain` for the uncached
// figure) and completes with one result per entry, fastest median first, results without
// a median last, ties in entry order; the order and the medians come from the five test
// names alone. `providers` replaces the provider table in tests.
QCoro::Task<QList<DnsResult>> benchmarkDns(QStringList currentServers, DnsLookup lookup = {},
                                           std::optional<QList<DnsProvider>> providers = std::nullopt,
                                           std::shared_ptr<DnsBenchmarkControl> control = nullptr,
                                           QString freshDomain = uncachedDomain());

// The result worth switching to, or absent to keep the current resolver: the fastest
// fully answering result when it is no current one and either beats the best current
// median by at least 10 ms and at least 20%, or every current resolver failed two or more
// lookups (or there is no current resolver).
std::optional<DnsResult> dnsRecommendation(const QList<DnsResult> &results);
