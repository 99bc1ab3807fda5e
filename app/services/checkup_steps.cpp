#include "services/checkup_steps.h"

#include "net/checkup/checkup_keeping.h"
#include "net/checkup/dns_check.h"
#include <QCoreApplication>
#include "net/checkup/ipv6_check.h"
#include "net/checkup/link_check.h"
#include "net/checkup/mtu_check.h"
#include "net/checkup/plugin_check.h"
#include "net/checkup/router_check.h"
#include "net/dns/dns_benchmark.h"
#include "net/probe/http204.h"

#ifdef PELINOR_HISTORY
#include "core/history/history_store.h"
#endif

#include <QHostAddress>
#include <QPointer>

using namespace std::chrono_literals;

namespace {

constexpr qint64 httpCheckBytes = 900;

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
    if (!engine)
        co_return couldNotCheck(CheckKind::router, QCoreApplication::translate("Services", "The program is closing."));
    const NetworkInfo info = engine->info();
    std::optional<bool> dnsAnswers;
    if (info.gateway && info.dnsServers.contains(*info.gateway)) {
        const QString gateway = *info.gateway;
        const QString name = testDomains().first();
        dnsAnswers = (co_await askResolver(gateway, 53, name, 2s, counter)).has_value();
    }
    co_return routerFinding(ping, dnsAnswers);
}

QString alternativeText(const std::optional<QList<DnsResult>> &results)
{
    if (!results)
        return {};
    const auto best = dnsRecommendation(*results);
    if (!best || !best->medianMs())
        return {};
    return QCoreApplication::translate("Services", "%1 (%2), %3 ms").arg(best->label, best->server, QString::number(qRound(*best->medianMs())));
}

QCoro::Task<CheckFinding> dnsStep(QPointer<NetworkEngine> engine, std::shared_ptr<CheckCounter> counter)
{
    if (!engine)
        co_return couldNotCheck(CheckKind::dns, QCoreApplication::translate("Services", "The program is closing."));
    DnsCheckSetup setup;
    setup.server = firstIpv4(engine->info().dnsServers).value_or(QString());
    setup.knownName = testDomains().first();
    setup.alternative = alternativeText(engine->dnsResults());
    co_return co_await checkDns(setup, std::move(counter));
}

QCoro::Task<CheckFinding> ipv6Step(std::shared_ptr<CheckCounter> counter)
{
    QList<QHostAddress> targets;
    for (const DnsProvider &provider : dnsProviders6())
        targets.append(QHostAddress(provider.primary));
    targets = targets.mid(0, 2);
    co_return co_await checkIpv6(targets, 443, hasGlobalIpv6(), std::move(counter));
}

QCoro::Task<CheckFinding> portalStep(QPointer<NetworkEngine> engine, std::shared_ptr<CheckCounter> counter)
{
    counter->sent(httpCheckBytes);
    const HttpCheck check = co_await http204();
    co_return portalFinding(check, engine ? engine->info().osInternet : std::nullopt);
}

} // namespace

QList<CheckStep> checkupSteps(AppServices services)
{
    const QPointer<NetworkEngine> engine = services.engine;
    PlatformBridge *bridge = services.bridge;
    const QString mtuTarget = dnsProviders().first().primary;
    return {
        CheckStep{CheckKind::link, 5s, [bridge](std::shared_ptr<CheckCounter>) { return checkLink(bridge); }},
        CheckStep{CheckKind::router, 12s,
                  [engine](std::shared_ptr<CheckCounter> counter) { return routerStep(engine, std::move(counter)); }},
        CheckStep{CheckKind::path, 5s,
                  notAvailableCheck(CheckKind::path, QCoreApplication::translate("Services", "The path trace is not part of this version yet."))},
        CheckStep{CheckKind::dns, 8s,
                  [engine](std::shared_ptr<CheckCounter> counter) { return dnsStep(engine, std::move(counter)); }},
        CheckStep{CheckKind::ipv6, 6s, [](std::shared_ptr<CheckCounter> counter) { return ipv6Step(std::move(counter)); }},
        CheckStep{CheckKind::pathMtu, 10s,
                  [mtuTarget](std::shared_ptr<CheckCounter> counter) {
                      return checkPathMtu(mtuTarget, 53, std::move(counter));
                  }},
        CheckStep{CheckKind::portal, 6s,
                  [engine](std::shared_ptr<CheckCounter> counter) { return portalStep(engine, std::move(counter)); }},
        CheckStep{CheckKind::underLoad, 2s,
                  notAvailableCheck(CheckKind::underLoad,
                                    QCoreApplication::translate("Services", "No speed test measured the line under load in the last hour; run "
                                                   "a speed test, then the checkup again."))},
    };
}

Checkup *makeCheckup(AppServices services, QObject *parent, QList<CheckStep> steps)
{
    auto *checkup = new Checkup(std::move(steps), parent);
    const QPointer<NetworkEngine> engine = services.engine;
    checkup->counter()->setOnSent([engine](qint64 bytes) {
        if (engine)
            engine->countSent(bytes);
    });
#ifdef PELINOR_HISTORY
    // Kept once it has run to its end; a cancelled one examined only part of the line.
    const QPointer<HistoryStore> history = services.history;
    QObject::connect(checkup, &Checkup::finished, checkup, [checkup, history](const QString &summary) {
        if (history && !checkup->cancelled())
            history->addCheckup(checkupRecord(history->now(), checkup->findings(), summary));
    });
#endif
    return checkup;
}
