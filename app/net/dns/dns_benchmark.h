#pragma once

#include "core/models/dns_provider.h"
#include "core/models/dns_result.h"

#include <QCoroTask>
#include <QStringList>

#include <functional>
#include <optional>

// The four public providers, in table order.
const QList<DnsProvider> &dnsProviders();
// Five popular domain names, looked up in this order against every resolver.
const QStringList &testDomains();

// How one lookup is made; the real dnsQueryMs unless a test gives another.
using DnsLookup = std::function<QCoro::Task<std::optional<double>>(QString server, QString name)>;

// Times the current resolvers and the providers' primaries, fastest median first.
QCoro::Task<QList<DnsResult>> benchmarkDns(QStringList currentServers, DnsLookup lookup = {});

// The result worth switching to, or absent to keep the current resolver.
std::optional<DnsResult> dnsRecommendation(const QList<DnsResult> &results);
