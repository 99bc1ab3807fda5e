/*
 * Times DNS resolvers side by side and decides whether one is worth switching to. benchmarkDns
 * builds the list of servers, starts one timeResolver task for each, collects the results and
 * sorts them by median. The tasks share a control object for cancelling and progress, and a count
 * of finished resolvers. dnsRecommendation relies on that sorted order, as it takes the first
 * reliable result for the fastest.
 */
#include "net/dns/dns_benchmark.h"

#include "net/dns/dns_query.h"
#include <QCoreApplication>

#include <QHostAddress>
#include <QSet>

#include <algorithm>
#include <limits>

// Built on first use and kept until the program ends, so the returned reference stays valid. The
// benchmark reads only the name and the primary address.
const QList<DnsProvider> &dnsProviders()
{
    static const QList<DnsProvider> providers{
        {QStringLiteral("Cloudflare"), QStringLiteral("1.1.1.1"), QStringLiteral("1.0.0.1"),
         QStringLiteral("one.one.one.one")},
        {QStringLiteral("Google"), QStringLiteral("8.8.8.8"), QStringLiteral("8.8.4.4"), QStringLiteral("dns.google")},
        {QStringLiteral("Quad9"), QStringLiteral("9.9.9.9"), QStringLiteral("149.112.112.112"),
         QStringLiteral("dns.quad9.net")},
        {QStringLiteral("OpenDNS"), QStringLiteral("208.67.222.222"), QStringLiteral("208.67.220.220"),
         QStringLiteral("resolver1.opendns.com")},
    };
    return providers;
}

// Passing this list to benchmarkDns moves the whole benchmark to IPv6, since the first provider's
// address decides the family.
const QList<DnsProvider> &dnsProviders6()
{
    static const QList<DnsProvider> providers{
        {QStringLiteral("Cloudflare"), QStringLiteral("2606:4700:4700::1111"), QStringLiteral("2606:4700:4700::1001"),
         QStringLiteral("one.one.one.one")},
        {QStringLiteral("Google"), QStringLiteral("2001:4860:4860::8888"), QStringLiteral("2001:4860:4860::8844"),
         QStringLiteral("dns.google")},
        {QStringLiteral("Quad9"), QStringLiteral("2620:fe::fe"), QStringLiteral("2620:fe::9"),
         QStringLiteral("dns.quad9.net")},
        {QStringLiteral("OpenDNS"), QStringLiteral("2620:119:35::35"), QStringLiteral("2620:119:53::53"),
         QStringLiteral("resolver1.opendns.com")},
    };
    return providers;
}

const QStringList &testDomains()
{
    static const QStringList domains{QStringLiteral("google.com"), QStringLiteral("youtube.com"),
                                     QStringLiteral("wikipedia.org"), QStringLiteral("amazon.com"),
                                     QStringLiteral("microsoft.com")};
    return domains;
}

QString uncachedDomain()
{
    return QStringLiteral("example.com");
}

QString currentDnsLabel()
{
    return QCoreApplication::translate("Engine", "Current (system)");
}

QList<DnsBenchmarkEntry> dnsBenchmarkEntries(const QStringList &currentServers, const QList<DnsProvider> &providers)
{
    // The family every entry can be reached over: the providers' (IPv4 when there are none).
    QAbstractSocket::NetworkLayerProtocol family = QAbstractSocket::IPv4Protocol;
    // Only the first provider is looked at, so a list should hold one family. An address that does
    // not parse leaves IPv4.
    if (QHostAddress first; !providers.isEmpty() && first.setAddress(providers.constFirst().primary))
        family = first.protocol();

    QList<DnsBenchmarkEntry> candidates;
    for (const QString &server : currentServers) {
        if (candidates.size() == 2)
            break;
        QHostAddress address;
        if (address.setAddress(server) && address.protocol() == family)
            candidates.append({currentDnsLabel(), server});
    }
    for (const DnsProvider &provider : providers)
        candidates.append({provider.name, provider.primary});

    QList<DnsBenchmarkEntry> entries;
    QSet<QString> seen;
    for (const auto &entry : candidates) {
        if (seen.contains(entry.server))
            continue;
        seen.insert(entry.server);
        entries.append(entry);
    }
    return entries;
}

namespace {

// A lookup that throws counts as one that failed; the benchmark still completes.
QCoro::Task<std::optional<double>> lookupOnce(DnsLookup lookup, QString server, QString name)
{
    // The lookup is awaited inside the try because an exception from its coroutine comes out at
    // the co_await; handing the task on would let it escape.
    try {
        co_return co_await lookup(std::move(server), std::move(name));
    } catch (...) {
        co_return std::nullopt;
    }
}

// One resolver's five lookups, one after the other so they never overlap, then the
// fresh name.
QCoro::Task<DnsResult> timeResolver(DnsBenchmarkEntry entry, DnsLookup lookup, QStringList names,
                                    QString freshDomain, std::shared_ptr<DnsBenchmarkControl> control,
                                    std::shared_ptr<int> done, int total)
{
    // The arguments are taken by value because this coroutine goes on after the call that started
    // it has returned, when references could dangle.
    DnsResult result{entry.label, entry.server, {}};
    for (const QString &name : names) {
        // Cancelling takes effect between lookups, and the samples gathered so far are kept.
        if (control->cancelled())
            break;
        // A failed lookup is added as an absent value rather than left out, so it can still be
        // counted as a failure.
        result.samplesMs.append(co_await lookupOnce(lookup, entry.server, name));
    }
    if (!control->cancelled() && !freshDomain.isEmpty()) {
        // Tells a fresh lookup that failed from one that was never made, as uncachedMs is absent
        // in both cases.
        result.freshAsked = true;
        // The random label makes a name the resolver is unlikely to have cached. Its time stays
        // out of samplesMs, which holds the common names.
        result.uncachedMs = co_await lookupOnce(lookup, entry.server, randomDnsLabel() + u'.' + freshDomain);
    }
    // Counted even after a cancel; only the callback is held back then.
    ++*done;
    if (control->onProgress && !control->cancelled())
        control->onProgress(*done, total);
    co_return result;
}

// A resolver without a median sorts behind those that have one.
double sortKey(const DnsResult &result)
{
    return result.medianMs().value_or(std::numeric_limits<double>::infinity());
}

} // namespace

QCoro::Task<QList<DnsResult>> benchmarkDns(QStringList currentServers, DnsLookup lookup,
                                           std::optional<QList<DnsProvider>> providers,
                                           std::shared_ptr<DnsBenchmarkControl> control, QString freshDomain)
{
    // From here on a control exists, so the tasks use it without a null test.
    if (!control)
        control = std::make_shared<DnsBenchmarkControl>();
    if (!lookup) {
        // The default lookup allows 2 seconds on port 53, so a silent resolver takes about 5 x 2 +
        // 2 = 12 seconds when a fresh name is asked too.
        lookup = [stop = control->stop](QString server, QString name) {
            return dnsQueryMs(std::move(server), std::move(name), std::chrono::seconds(2), 53, stop);
        };
    }
    // An absent list means the IPv4 providers; an empty one stays empty and leaves just the
    // system's servers.
    const QList<DnsBenchmarkEntry> entries = dnsBenchmarkEntries(currentServers, providers.value_or(dnsProviders()));
    const int total = int(entries.size());
    const auto done = std::make_shared<int>(0);
    if (control->onProgress)
        control->onProgress(0, total);

    // Tasks start running when created, so every resolver is timed at the same time.
    std::vector<QCoro::Task<DnsResult>> tasks;
    tasks.reserve(entries.size());
    for (const auto &entry : entries)
        tasks.push_back(timeResolver(entry, lookup, testDomains(), freshDomain, control, done, total));

    QList<DnsResult> results;
    // Awaited in the order of the entries, whichever finishes first, so the sort below starts from
    // a fixed order.
    for (auto &task : tasks)
        results.append(co_await std::move(task));

    // Stable, so on equal medians a system server stays ahead of a provider.
    std::stable_sort(results.begin(), results.end(),
                     [](const DnsResult &a, const DnsResult &b) { return sortKey(a) < sortKey(b); });
    co_return results;
}

std::optional<DnsResult> dnsRecommendation(const QList<DnsResult> &results)
{
    // A single failure rules a resolver out, however fast it is.
    const auto candidate = std::find_if(results.cbegin(), results.cend(), [](const DnsResult &r) {
        return r.failures() == 0 && r.medianMs().has_value();
    });
    // Nothing to recommend when no resolver is reliable or the fastest reliable one is already in
    // use.
    if (candidate == results.cend() || candidate->isCurrent())
        return std::nullopt;

    QList<DnsResult> current;
    for (const auto &r : results)
        if (r.isCurrent())
            current.append(r);
    if (current.isEmpty())
        return *candidate;

    double currentMs = std::numeric_limits<double>::infinity();
    // The fastest system server is the one to beat. If none has a median this stays infinite, and
    // the test on the gain then passes.
    for (const auto &r : current)
        currentMs = std::min(currentMs, r.medianMs().value_or(std::numeric_limits<double>::infinity()));
    const double gain = currentMs - *candidate->medianMs();
    // The gain must reach both 10 ms and a fifth of the current time: 50 to 38 ms passes (12
    // against 10), 100 to 85 fails (15 against 20), and 20 to 12 fails (8 ms).
    if (gain >= 10 && gain >= 0.2 * currentMs)
        return *candidate;

    // When each system server failed more than once, the candidate wins whatever the gain, even if
    // it is slower. One system server with at most one failure prevents that.
    const bool allUnreliable =
        std::all_of(current.cbegin(), current.cend(), [](const DnsResult &r) { return r.failures() > 1; });
    if (allUnreliable)
        return *candidate;
    return std::nullopt;
}
