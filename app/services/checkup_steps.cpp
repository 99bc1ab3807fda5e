/*
 * Assembles the connection checkup from its single checks. checkupSteps lists them in order, and
 * makeCheckup puts a list of steps into a Checkup and passes the bytes they count on to the
 * engine. Most steps gather what they need from the engine, run a network check and turn the
 * answer into a finding; the one for latency under load judges speed tests already made. The steps
 * that ask the engine hold it through a QPointer, since it can be destroyed while a coroutine
 * waits. The last functions tie a checkup to the history and do nothing useful without one.
 */
#include "services/checkup_steps.h"

#include "net/checkup/checkup_keeping.h"
#include "net/checkup/dns_check.h"
#include <QCoreApplication>
#include "net/checkup/ipv6_check.h"
#include "net/checkup/link_check.h"
#include "net/checkup/mtu_check.h"
#include "net/checkup/path_check.h"
#include "net/checkup/router_check.h"
#include "net/checkup/under_load_check.h"
#include "core/stats/load_grade.h"
#include "net/dns/dns_benchmark.h"
#include "net/probe/http204.h"

#ifdef PELINOR_HISTORY
#include "core/history/history_store.h"
#endif

#include <QCoreApplication>
#include <QHostAddress>
#include <QPointer>

using namespace std::chrono_literals;

namespace {

constexpr qint64 httpCheckBytes = 900;
// No round of the path trace starts later: the tenth starts at 9 s.
constexpr std::chrono::milliseconds pathTraceTime{9200};

// Picks by address family, not by position alone: an IPv6 server followed by an IPv4 one gives the
// second. Text that is not an address is skipped.
std::optional<QString> firstIpv4(const QStringList &servers)
{
    for (const QString &server : servers) {
        QHostAddress address;
        if (address.setAddress(server) && address.protocol() == QAbstractSocket::IPv4Protocol)
            return server;
    }
    return std::nullopt;
}

QCoro::Task<CheckFinding> routerStep(QPointer<NetworkEngine> engine, std::shared_ptr<CheckCounter> counter)
{
    if (!engine)
        co_return couldNotCheck(CheckKind::router, QCoreApplication::translate("Services", "The program is closing."));
    const auto ping = co_await engine->runGatewayPing();
    // The engine may have been destroyed while the ping was awaited, so the pointer is tested
    // again before use.
    if (!engine)
        co_return couldNotCheck(CheckKind::router, QCoreApplication::translate("Services", "The program is closing."));
    // A copy, so the DNS query below can be awaited without touching the engine again.
    const NetworkInfo info = engine->info();
    // Stays absent when the gateway is not one of the DNS servers and so was not asked; otherwise
    // it tells whether an answer came within two seconds.
    std::optional<bool> dnsAnswers;
    if (info.gateway && info.dnsServers.contains(*info.gateway)) {
        const QString gateway = *info.gateway;
        const QString name = testDomains().first();
        dnsAnswers = (co_await askResolver(gateway, 53, name, 2s, counter)).has_value();
    }
    co_return routerFinding(ping, dnsAnswers);
}

// The caller must have made sure that a median exists, as it is read without a test. A median of
// 12.4 and an uncached time of 30.6 give "12 ms cached, 31 ms uncached"; without the uncached time
// the text ends in "12 ms".
QString alternativeText(const DnsResult &best)
{
    const QString cached = QString::number(qRound(*best.medianMs()));
    if (!best.uncachedMs)
        return QCoreApplication::translate("Services", "%1 (%2), %3 ms").arg(best.label, best.server, cached);
    return QCoreApplication::translate("Checkup", "%1 (%2): %3 ms cached, %4 ms uncached")
        .arg(best.label, best.server, cached, QString::number(qRound(*best.uncachedMs)));
}

// The benchmark's recommendation, then the other fully answering alternatives behind it,
// fastest first: the DNS check names the first of them that answers honestly.
QList<DnsAlternative> alternativeCandidates(const std::optional<QList<DnsResult>> &results)
{
    QList<DnsAlternative> candidates;
    if (!results)
        return candidates;
    const auto best = dnsRecommendation(*results);
    if (!best || !best->medianMs())
        return candidates;
    // Relies on the order of the results: everything before the recommended server is passed over.
    // With results A, B, C, D, where B is recommended and C had a failure, the candidates are B
    // and D.
    bool behindBest = false;
    for (const DnsResult &result : *results) {
        if (result.server == best->server)
            behindBest = true;
        // Passing this filter guarantees the median that alternativeText reads.
        if (!behindBest || result.isCurrent() || result.failures() != 0 || !result.medianMs())
            continue;
        candidates.append(DnsAlternative{result.server, 53, alternativeText(result)});
    }
    return candidates;
}

QCoro::Task<CheckFinding> dnsStep(QPointer<NetworkEngine> engine, std::shared_ptr<CheckCounter> counter)
{
    if (!engine)
        co_return couldNotCheck(CheckKind::dns, QCoreApplication::translate("Services", "The program is closing."));
    // The setup is filled from the engine before the wait, so the check itself does not need the
    // engine.
    DnsCheckSetup setup;
    setup.server = firstIpv4(engine->info().dnsServers).value_or(QString());
    setup.knownName = testDomains().first();
    setup.candidates = alternativeCandidates(engine->dnsResults());
    co_return co_await checkDns(setup, std::move(counter));
}

QCoro::Task<CheckFinding> ipv6Step(std::shared_ptr<CheckCounter> counter)
{
    QList<QHostAddress> targets;
    for (const DnsProvider &provider : dnsProviders6())
        targets.append(QHostAddress(provider.primary));
    // At most the first two providers are tried; a shorter list stays as it is.
    targets = targets.mid(0, 2);
    co_return co_await checkIpv6(targets, 443, hasGlobalIpv6(), std::move(counter));
}

QCoro::Task<CheckFinding> portalStep(QPointer<NetworkEngine> engine, std::shared_ptr<CheckCounter> counter)
{
    // A fixed amount is counted before the request goes out, so a request that fails is counted
    // too.
    counter->sent(httpCheckBytes);
    const HttpCheck check = co_await http204();
    // The engine is needed only after the request. If it is gone by then, the finding is still
    // made, from the HTTP answer alone.
    co_return portalFinding(check, engine ? engine->info().osInternet : std::nullopt);
}

// Nothing is awaited here; the coroutine only gives the immediate result the task type that a step
// returns.
QCoro::Task<CheckFinding> underLoadStep(AppServices services)
{
    co_return underLoadNow(services);
}

} // namespace

CheckFinding underLoadNow(AppServices services)
{
    if (!services.engine)
        return couldNotCheck(CheckKind::underLoad, QCoreApplication::translate("Checkup", "The program is closing."));
    const QDateTime now = services.engine->now();
    QList<SpeedRecord> tests;
#ifdef PELINOR_HISTORY
    // Tests of an earlier run of the program count as well.
    if (services.history)
        tests = services.history->speeds(now.addSecs(-std::chrono::seconds(loadTestFreshness).count()), now.addSecs(60));
#endif
    // This run's last test is added in either build, so a program without history can still judge
    // it.
    if (const std::optional<SpeedResult> &last = services.engine->lastSpeed())
        tests.append(SpeedRecord{last->at, last->downMbps, last->upMbps, last->bytesUsed, {},
                                 latencyRecordOf(last->latency)});
    return underLoadFinding(recentLoadTest(tests, now), now);
}

QList<CheckStep> checkupSteps(AppServices services)
{
    // The steps run after this function has returned, so they capture by value. The bridge is
    // captured as a plain pointer and must outlive them.
    const QPointer<NetworkEngine> engine = services.engine;
    PlatformBridge *bridge = services.bridge;
    // Needs at least one provider in the list; the text is copied into the step that uses it.
    const QString mtuTarget = dnsProviders().first().primary;
    return {
        CheckStep{CheckKind::link, 5s, [bridge](std::shared_ptr<CheckCounter>) { return checkLink(bridge); }},
        CheckStep{CheckKind::router, 12s,
                  [engine](std::shared_ptr<CheckCounter> counter) { return routerStep(engine, std::move(counter)); }},
        // Ten rounds of the trace, one a second, and the answers of the last.
        CheckStep{CheckKind::path, 11s,
                  [engine](std::shared_ptr<CheckCounter> counter) {
                      return checkPath(engine, std::move(counter), pathTraceTime);
                  }},
        CheckStep{CheckKind::dns, 8s,
                  [engine](std::shared_ptr<CheckCounter> counter) { return dnsStep(engine, std::move(counter)); }},
        CheckStep{CheckKind::ipv6, 6s, [](std::shared_ptr<CheckCounter> counter) { return ipv6Step(std::move(counter)); }},
        CheckStep{CheckKind::pathMtu, 10s,
                  [mtuTarget](std::shared_ptr<CheckCounter> counter) {
                      return checkPathMtu(mtuTarget, 53, std::move(counter));
                  }},
        CheckStep{CheckKind::portal, 6s,
                  [engine](std::shared_ptr<CheckCounter> counter) { return portalStep(engine, std::move(counter)); }},
        CheckStep{CheckKind::underLoad, 1s,
                  [services](std::shared_ptr<CheckCounter>) { return underLoadStep(services); }},
    };
}

Checkup *makeCheckup(AppServices services, QObject *parent, QList<CheckStep> steps)
{
    auto *checkup = new Checkup(std::move(steps), parent);
    const QPointer<NetworkEngine> engine = services.engine;
    // The callback may run after the engine is gone; the bytes are then no longer passed on.
    checkup->counter()->setOnSent([engine](qint64 bytes) {
        if (engine)
            engine->countSent(bytes);
    });
    return checkup;
}

// The time comes from the history's own clock. No value means there is no history to keep a
// checkup in.
std::optional<QDateTime> checkupKeepingTime(AppServices services)
{
#ifdef PELINOR_HISTORY
    if (services.history)
        return services.history->now();
#else
    Q_UNUSED(services);
#endif
    return std::nullopt;
}

// The plain QObject type lets callers compile the same way in a build without the history, where
// they get null.
QObject *checkupHistoryObject(AppServices services)
{
#ifdef PELINOR_HISTORY
    return services.history;
#else
    Q_UNUSED(services);
    return nullptr;
#endif
}

// Stores the findings together with the summary drawn from them; without a history they are
// dropped silently.
void keepCheckup(AppServices services, const QDateTime &at, const QList<CheckFinding> &findings)
{
#ifdef PELINOR_HISTORY
    if (services.history)
        services.history->addCheckup(checkupRecord(at, findings, checkupSummary(findings)));
#else
    Q_UNUSED(services);
    Q_UNUSED(at);
    Q_UNUSED(findings);
#endif
}
