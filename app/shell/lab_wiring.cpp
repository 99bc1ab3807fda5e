/*
 * Builds an engine wiring whose checks go to one router, from a colon-separated text. The text is
 * split and checked first, and only valid parts reach the builder, which starts from the
 * production wiring and replaces selected members. Members it does not assign keep their
 * production values.
 */
#include "shell/lab_wiring.h"

#include "net/dns/dns_benchmark.h"
#include "net/probe/http204.h"

#include <QHostAddress>
#include <QUrl>

namespace {

// Ends normally with an error in the result instead of throwing, and calls neither callback.
QCoro::Task<SpeedResult> noSpeedTest(qint64, std::function<void(qint64)>, std::function<void(QString)>)
{
    SpeedResult result;
    result.error = QStringLiteral("The lab has no speed-test server.");
    result.at = QDateTime::currentDateTimeUtc();
    co_return result;
}

std::optional<quint16> port(QStringView text)
{
    bool ok = false;
    const uint value = text.toUInt(&ok);
    // Tested before narrowing: a cast alone would turn 65537 into port 1.
    if (!ok || value == 0 || value > 65535)
        return std::nullopt;
    return quint16(value);
}

} // namespace

// `firstTargetPort` must be at most 65533, which gives 65533, 65534 and 65535; a higher one wraps
// to port 0.
EngineWiring labWiring(const QString &router, quint16 firstTargetPort, quint16 checkPort)
{
    EngineWiring wiring = EngineWiring::production();
    wiring.targets = {ProbeTarget{router, firstTargetPort}, ProbeTarget{router, quint16(firstTargetPort + 1)},
                      ProbeTarget{router, quint16(firstTargetPort + 2)}};
    // Never the public IPv6 targets, whatever the bridge reads while the link is down.
    wiring.targets6 = wiring.targets;
    const QUrl checkUrl(QStringLiteral("http://%1:%2/generate_204").arg(router).arg(checkPort));
    // The URL is captured by value because the probe runs after this function has returned.
    wiring.httpProbe = [checkUrl] { return httpCheck(checkUrl); };
    wiring.diagnosisDomain = QStringLiteral("router.test");
    wiring.dnsBenchmark = [](QStringList servers) { return benchmarkDns(std::move(servers), {}, QList<DnsProvider>{}); };
    wiring.dnsBenchmark6 = wiring.dnsBenchmark;
    wiring.speedTest = noSpeedTest;
    return wiring;
}

std::optional<EngineWiring> labWiringFromText(QStringView text)
{
    const QList<QStringView> parts = text.split(QLatin1Char(':'));
    if (parts.size() != 3)
        return std::nullopt;
    QHostAddress address;
    if (!address.setAddress(parts[0].toString()) || address.protocol() != QAbstractSocket::IPv4Protocol)
        return std::nullopt;
    const std::optional<quint16> first = port(parts[1]);
    const std::optional<quint16> check = port(parts[2]);
    // The two fallbacks follow the first target's port.
    if (!first || !check || *first > 65533)
        return std::nullopt;
    return labWiring(address.toString(), *first, *check);
}
