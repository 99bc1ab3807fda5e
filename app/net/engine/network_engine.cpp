#include "net/engine/network_engine.h"

#include "core/stats/load_grade.h"
#include <QCoreApplication>
#include "core/stats/stats.h"
#include "net/dns/dns_benchmark.h"
#include "net/engine/decide_state.h"
#include "net/engine/interval.h"
#include "core/format/number_text.h"
#include "core/tasks/unawaited.h"
#include "net/engine/recommendations.h"
#include "net/engine/traffic.h"

#include <QHostAddress>
#include <QPointer>

#include <cstdlib>
#include <exception>
#include <utility>

namespace {

using namespace std::chrono_literals;

constexpr qint64 probeBytes = 400;
constexpr qint64 httpCheckBytes = 900;
constexpr qint64 routerPingBytes = 592;
constexpr qint64 dnsQueryBytes = 160;
constexpr auto probeTimeout = 2s;

// Whole seconds between two readings of the clock. A clock set back counts by its size,
// so a changed clock cannot hold back a refresh or a diagnosis for the size of the jump.
qint64 wholeSecondsBetween(const QDateTime &earlier, const QDateTime &later)
{
    return std::llabs(earlier.msecsTo(later)) / 1000;
}

// Ends a cancelled speed test's run without a result.
struct SpeedCancelled
{
};
struct DnsCancelled
{
};

bool live(const QPointer<NetworkEngine> &engine, int generation)
{
    return engine && engine->generation() == generation;
}

// Fills each part the caller left empty from the program's wiring, which is built only
// when a part is missing.
EngineWiring completed(EngineWiring wiring)
{
    std::optional<EngineWiring> defaults;
    const auto fill = [&wiring, &defaults](auto EngineWiring::*part) {
        auto &mine = wiring.*part;
        bool missing = false;
        if constexpr (requires { mine.isEmpty(); })
            missing = mine.isEmpty();
        else
            missing = !mine;
        if (!missing)
            return;
        if (!defaults)
            defaults = EngineWiring::production();
        mine = (*defaults).*part;
    };
    // A caller that replaced a measurement but not its IPv6 twin gets its own for both,
    // so a scripted test never reaches the real resolvers on an IPv6-only network.
    if (wiring.targets6.isEmpty())
        wiring.targets6 = wiring.targets;
    if (!wiring.dnsLookup6)
        wiring.dnsLookup6 = wiring.dnsLookup;
    const bool ownBenchmark = bool(wiring.dnsBenchmark);
    if (!wiring.dnsBenchmark6)
        wiring.dnsBenchmark6 = wiring.dnsBenchmark;
    fill(&EngineWiring::tcpProbe);
    fill(&EngineWiring::targets);
    fill(&EngineWiring::httpProbe);
    fill(&EngineWiring::ping);
    fill(&EngineWiring::dnsLookup);
    fill(&EngineWiring::dnsBenchmark);
    fill(&EngineWiring::targets6);
    fill(&EngineWiring::dnsLookup6);
    fill(&EngineWiring::dnsBenchmark6);
    // The program's benchmark reports to the program's control; another gets one that
    // only carries the wish to stop.
    if (!ownBenchmark)
        fill(&EngineWiring::dnsControl);
    if (!wiring.dnsControl)
        wiring.dnsControl = std::make_shared<DnsBenchmarkControl>();
    // A test's own speed test comes with its own way to stop it, or none.
    if (!wiring.speedTest) {
        fill(&EngineWiring::speedTest);
        fill(&EngineWiring::cancelSpeedTest);
    }
    fill(&EngineWiring::time);
    return wiring;
}

} // namespace

NetworkEngine::NetworkEngine(PlatformBridge *bridge, AppLog *log, Settings settings, QObject *parent)
    : NetworkEngine(bridge, log, std::move(settings), EngineWiring::production(), parent)
{
}

NetworkEngine::NetworkEngine(PlatformBridge *bridge, AppLog *log, Settings settings, EngineWiring wiring,
                             QObject *parent)
    : QObject(parent)
    , m_bridge(bridge)
    , m_log(log)
    , m_settings(std::move(settings))
    , m_wiring(completed(std::move(wiring)))
{
}

NetworkEngine::~NetworkEngine()
{
    // A loop still waiting wakes up, sees the new generation and ends before the
    // engine's fields go away.
    ++m_generation;
    cancelTrafficTimer();
    endWait();
}

// ---------------------------------------------------------------- getters

WindowStats NetworkEngine::stats() const
{
    return computeStats(m_window.items());
}

std::optional<int> NetworkEngine::score() const
{
    return stabilityScore(stats());
}

Thresholds NetworkEngine::thresholds() const
{
    return Thresholds::of(m_settings);
}

QStringList NetworkEngine::recommendations() const
{
    const std::optional<DnsResult> dns = m_dnsResults ? dnsRecommendation(*m_dnsResults) : std::nullopt;
    // A verdict speaks for the path only while it is recent.
    const bool fresh = m_pathVerdict && m_lastTraceAt && wholeSecondsBetween(*m_lastTraceAt, now()) < 900;
    return buildRecommendations(dns, m_gatewayPing, m_info, m_state, stats(), thresholds(), m_signInWanted,
                                fresh ? m_pathVerdict : std::nullopt);
}

qint64 NetworkEngine::speedBudgetBytes() const
{
    const int megabytes =
        isMetered(m_info) ? m_settings.meteredBudgetMb : m_settings.speedBudgetMb;
    return qint64(megabytes) * 1048576;
}

std::chrono::seconds NetworkEngine::nextInterval() const
{
    return intervalFor(m_state, m_settings, m_unstableTicks, m_lastCheckLost);
}

std::optional<double> NetworkEngine::trafficNow() const
{
    if (!m_countersAvailable || m_downKbps.isEmpty())
        return std::nullopt;
    return totalThroughput(m_downKbps.last(), m_upKbps.last());
}

// ---------------------------------------------------------------- lifecycle

QCoro::Task<> NetworkEngine::start()
{
    if (m_state != NetState::stopped)
        co_return;
    QPointer<NetworkEngine> self(this);
    const int g = ++m_generation;

    m_window.clear();
    m_consecutiveFailures = 0;
    m_unstableTicks = 0;
    m_lastCheckLost = false;
    m_tick = 0;
    m_lastCounters.reset();
    m_state = NetState::normal;

    const QString mode = m_settings.adaptive ? QCoreApplication::translate("Engine", "Smart Adaptive")
                                             : QCoreApplication::translate("Engine", "Manual %1s").arg(m_settings.manualIntervalSec);
    const QString passive = m_settings.backgroundChecks ? QString() : QCoreApplication::translate("Engine", ", passive: no outbound checks");
    const QString started = QCoreApplication::translate("Engine", "Monitoring started (%1%2).").arg(mode, passive);
    m_log->add(started, LogLevel::good);
    Q_EMIT stateChanged(StateChangeRecord{now(), NetState::stopped, m_state, started});
    Q_EMIT changed();

    followNetworkChanges(true);
    std::exception_ptr failure;
    try {
        co_await m_bridge->startBackgroundNotification();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        m_log->add(QCoreApplication::translate("Engine", "Could not start background notification: %1").arg(errorText(failure)),
                   LogLevel::warn);

    // A failed first read must not leave monitoring switched on with no loop behind it.
    failure = nullptr;
    try {
        co_await refreshInfo();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!live(self, g))
        co_return;
    if (failure)
        logRecovered(errorText(failure));

    startTrafficTimer();
    guarded(loop(g));
}

QCoro::Task<> NetworkEngine::stop()
{
    if (m_state == NetState::stopped)
        co_return;
    ++m_generation;
    cancelTrafficTimer();
    endWait();
    if (m_diagnosisTraceStop)
        *m_diagnosisTraceStop = true;
    const NetState old = std::exchange(m_state, NetState::stopped);
    // Nothing checks any more whether the sign-in is still wanted.
    if (std::exchange(m_signInWanted, false)) {
        m_signInPage.clear();
        Q_EMIT signInChanged(false);
    }
    const QString stopped = QCoreApplication::translate("Engine", "Monitoring stopped. No further requests will be sent.");
    m_log->add(stopped, LogLevel::info);
    Q_EMIT stateChanged(StateChangeRecord{now(), old, NetState::stopped, stopped});
    Q_EMIT changed();
    followNetworkChanges(false);

    try {
        co_await m_bridge->stopBackgroundNotification();
    } catch (...) {
        // Monitoring is already off; nothing the user could act on.
    }
}

void NetworkEngine::dispose()
{
    ++m_generation;
    cancelTrafficTimer();
    endWait();
    if (m_diagnosisTraceStop)
        *m_diagnosisTraceStop = true;
    followNetworkChanges(false);
    disconnect(this, nullptr, nullptr, nullptr);
}

void NetworkEngine::updateSettings(Settings settings)
{
    m_settings = std::move(settings);
    wakeUp();
    Q_EMIT changed();
}

void NetworkEngine::followNetworkChanges(bool follow)
{
    if (!follow) {
        m_bridge->setNetworkChangedHandler({});
        return;
    }
    // The bridge may outlive the engine; a report after that finds no engine.
    const QPointer<NetworkEngine> self(this);
    m_bridge->setNetworkChangedHandler([self] {
        // The step's refresh once a minute stays as the backstop for a system that
        // reports nothing; a report is read at once.
        if (self && self->m_state != NetState::stopped)
            self->guarded(self->followReport());
    });
}

QCoro::Task<> NetworkEngine::followReport()
{
    QPointer<NetworkEngine> self(this);
    const int g = m_generation;
    const int reachedBefore = m_reachedSteps;
    co_await refreshInfo();
    if (!live(self, g) || m_state == NetState::stopped)
        co_return;
    if (m_info.type == QLatin1String("none")) {
        // The system itself says no link is up: three failed steps would only confirm it.
        // A check that got through while the network was read is newer news.
        if (m_state != NetState::offline && m_reachedSteps == reachedBefore) {
            ++m_goneReports;
            changeState(NetState::offline);
        }
    } else if (m_state == NetState::offline && m_info.type != QLatin1String("unknown")) {
        wakeUp();
    }
}

// ---------------------------------------------------------------- the loop

QCoro::Task<> NetworkEngine::loop(int g)
{
    QPointer<NetworkEngine> self(this);
    while (live(self, g)) {
        std::exception_ptr failure;
        try {
            co_await step(g);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        if (failure)
            logRecovered(errorText(failure));
        if (!live(self, g))
            co_return;
        co_await sleep(nextInterval());
    }
}

QCoro::Task<> NetworkEngine::sleep(std::chrono::milliseconds duration)
{
    auto done = std::make_shared<Completion>();
    m_sleeper = done;
    // Held here: after the wait this frame touches neither the engine nor its fields,
    // so a wait ended by the engine's destructor is safe.
    const std::shared_ptr<TimeSource> time = m_wiring.time;
    const TimeSource::TimerId timer = time->start(duration, false, [done] { done->complete(); });
    co_await done->wait();
    time->cancel(timer);
}

void NetworkEngine::endWait()
{
    // The loop sees the new generation and ends without another step, so it may go on
    // inside the caller.
    if (const std::shared_ptr<Completion> sleeper = std::exchange(m_sleeper, nullptr))
        sleeper->complete();
}

void NetworkEngine::wakeUp()
{
    const std::shared_ptr<Completion> sleeper = std::exchange(m_sleeper, nullptr);
    if (!sleeper || sleeper->isComplete())
        return;
    // The loop goes on at the next turn of the event loop, never inside the caller, so
    // what the caller logs after this call comes before what the next step logs.
    QMetaObject::invokeMethod(
        this, [sleeper] { sleeper->complete(); }, Qt::QueuedConnection);
}

void NetworkEngine::count(qint64 bytes)
{
    m_bytesUsed += bytes;
    m_ownBytesSinceSample += bytes;
    ++m_checksSent;
}

QCoro::Task<> NetworkEngine::step(int g)
{
    QPointer<NetworkEngine> self(this);
    ++m_tick;

    if (!m_infoAt || wholeSecondsBetween(*m_infoAt, now()) >= 60) {
        co_await refreshInfo();
        if (!live(self, g))
            co_return;
    }

    m_lastCheckLost = false;
    if (!m_settings.backgroundChecks) {
        const NetState next = m_info.type == QLatin1String("none")
                                  ? NetState::offline
                                  : decideState(std::nullopt, 0, thresholds(), trafficNow(), {});
        changeState(next);
        reportStep(false, std::nullopt);
        co_return;
    }

    if (m_speedTesting)
        co_return;

    const int goneReportsBefore = m_goneReports;
    const QList<ProbeTarget> targets = networkLacksIpv4(m_info) ? m_wiring.targets6 : m_wiring.targets;
    const std::optional<double> sample = co_await m_wiring.tcpProbe(targets.first(), probeTimeout);
    if (!self)
        co_return;
    // Sent is sent: a probe of a run that has ended meanwhile is still counted.
    count(probeBytes);
    if (!live(self, g))
        co_return;

    bool reachable = sample.has_value();
    for (qsizetype i = 1; !reachable && i < targets.size(); ++i) {
        count(probeBytes);
        const std::optional<double> answer = co_await m_wiring.tcpProbe(targets[i], probeTimeout);
        if (!live(self, g))
            co_return;
        // A fallback only proves reachability; its time is not the primary's.
        reachable = answer.has_value();
    }

    // No target answered: a portal that lets nothing through but its own sign-in page
    // looks just like a link gone, so the HTTP check tells the two apart. Its answer
    // means the network is there; the probes are held, not lost.
    bool heldByPortal = false;
    if (!reachable) {
        const std::optional<HttpCheckResult> check = co_await portalCheck(g);
        if (!live(self, g))
            co_return;
        heldByPortal = check && check->outcome == HttpCheck::captivePortal;
    }

    // A step that reaches the network again after an outage is judged on its own: the
    // lost samples of the outage would otherwise make the restored link look unstable
    // (and start a diagnosis) for one step. The chart keeps them in the history. So is
    // a step held by a portal: the probes it holds say nothing of the line.
    if ((reachable && m_state == NetState::offline) || heldByPortal)
        m_window.clear();
    if (!heldByPortal)
        m_window.add(sample);
    m_latencyHistory.add(sample);
    m_consecutiveFailures = reachable || heldByPortal ? 0 : m_consecutiveFailures + 1;
    m_lastCheckLost = !sample && !heldByPortal;
    if (reachable)
        ++m_reachedSteps;

    if (sample && (m_state == NetState::normal || m_state == NetState::idle))
        m_baselineMs = m_baselineMs ? 0.95 * *m_baselineMs + 0.05 * *sample : *sample;

    // While a portal holds the network every step asks again, so its end is seen at once.
    if (reachable && (m_tick % 12 == 1 || m_state == NetState::offline || m_signInWanted)) {
        (void)co_await portalCheck(g);
        if (!live(self, g))
            co_return;
    }

    // A report of the network gone that came while this step waited (on the HTTP
    // check, say) is newer than what the step found: it stands.
    if (m_goneReports != goneReportsBefore) {
        reportStep(true, sample);
        co_return;
    }
    // A network the system reports gone stays offline until a check gets through.
    const bool linkGone = !reachable && !heldByPortal && m_info.type == QLatin1String("none");
    changeState(linkGone ? NetState::offline
                         : decideState(m_baselineMs, m_consecutiveFailures, thresholds(), trafficNow(),
                                       m_window.items()));
    if (!live(self, g))
        co_return;
    reportStep(true, sample);
    if (!live(self, g))
        co_return;

    if (m_state == NetState::unstable) {
        ++m_unstableTicks;
        guarded(diagnose());
    }
}

// ---------------------------------------------------------------- state and diagnosis

void NetworkEngine::changeState(NetState next)
{
    if (next == m_state) {
        Q_EMIT changed();
        return;
    }
    const NetState old = std::exchange(m_state, next);
    if (next != NetState::unstable)
        m_unstableTicks = 0;

    QString reason;
    if (next == NetState::offline) {
        m_offlineSince = now();
        // The pace the loop really keeps: Manual mode stays at its own interval.
        reason = QCoreApplication::translate("Engine", "Connection lost. Pausing checks to every %1s.")
                     .arg(intervalFor(NetState::offline, m_settings, 0).count());
        m_log->add(reason, LogLevel::error);
    } else if (old == NetState::offline) {
        // A clock set back reads as an instant recovery, never as a negative duration.
        const qint64 seconds = m_offlineSince ? std::max<qint64>(0, m_offlineSince->msecsTo(now()) / 1000) : 0;
        reason = QCoreApplication::translate("Engine", "Connection restored after %1s.").arg(seconds);
        m_log->add(reason, LogLevel::good);
        // The lost samples of the outage would otherwise count against the restored link.
        m_window.clear();
        guarded(refreshInfo());
    } else {
        QString detail;
        if (next == NetState::busy || next == NetState::idle) {
            detail = QCoreApplication::translate("Engine", " (traffic %1 kbps)").arg(fixedText(trafficNow(), 0));
        } else if (next == NetState::unstable) {
            const WindowStats now = stats();
            detail = QCoreApplication::translate("Engine", " (loss %1, jitter %2)")
                         .arg(withUnit(fixedText(now.lossPct(), 0), u"%"), withUnit(fixedText(now.jitterMs, 0), u" ms"));
        }
        reason = QCoreApplication::translate("Engine", "State %1 -> %2%3.").arg(label(old), label(next), detail);
        m_log->add(reason, next == NetState::unstable ? LogLevel::warn : LogLevel::info);
    }
    Q_EMIT stateChanged(StateChangeRecord{now(), old, next, reason});
    Q_EMIT changed();
}

QCoro::Task<> NetworkEngine::diagnose()
{
    QPointer<NetworkEngine> self(this);
    const QDateTime startedAt = now();
    if (m_lastDiagnosisAt && wholeSecondsBetween(*m_lastDiagnosisAt, startedAt) < 60)
        co_return;
    // Set before the first wait, so that unstable steps meanwhile do not start another.
    m_lastDiagnosisAt = startedAt;
    m_log->add(QCoreApplication::translate("Engine", "Running diagnostics: router ping + DNS response time."), LogLevel::warn);

    DiagnosisRecord finding;
    finding.at = startedAt;
    if (const std::optional<QString> gateway = m_info.gateway) {
        const std::optional<PingResult> ping = co_await m_wiring.ping(*gateway, 4);
        if (!self)
            co_return;
        count(routerPingBytes);
        m_gatewayPing = ping;
        if (!ping) {
            finding.router = QCoreApplication::translate("Engine", "Router ping unavailable on this device.");
            m_log->add(finding.router, LogLevel::info);
        } else if (ping->timesMs.isEmpty()) {
            finding.router =
                QCoreApplication::translate("Engine", "Router %1 did not answer ping (many routers block it; not proof of a fault).")
                    .arg(*gateway);
            m_log->add(finding.router, LogLevel::info);
        } else {
            const double avg = ping->avgMs().value_or(0);
            const double loss = ping->lossPct();
            // The same bounds as the advice: a router slower or lossier than this is the
            // local network's fault.
            finding.beyondHomeNetwork = loss <= 0 && avg <= 30.0;
            finding.router = QCoreApplication::translate("Engine", "Router %1: %2 ms avg, %3% loss.")
                                 .arg(*gateway, fixedText(avg, 1), fixedText(loss, 0));
            m_log->add(finding.router, finding.beyondHomeNetwork ? LogLevel::info : LogLevel::warn);
        }
    }

    // Without IPv4 only an IPv6 server can answer: the first the network names, else
    // Cloudflare's as on any other network.
    const bool ipv6 = networkLacksIpv4(m_info);
    QString server = m_info.dnsServers.isEmpty() ? QStringLiteral("1.1.1.1") : m_info.dnsServers.first();
    if (ipv6) {
        server = dnsProviders6().constFirst().primary;
        for (const QString &candidate : m_info.dnsServers) {
            if (QHostAddress(candidate).protocol() == QAbstractSocket::IPv6Protocol) {
                server = candidate;
                break;
            }
        }
    }
    const QString domain = m_wiring.diagnosisDomain.isEmpty() ? testDomains().value(0) : m_wiring.diagnosisDomain;
    const EngineWiring::DnsLookup lookup = ipv6 ? m_wiring.dnsLookup6 : m_wiring.dnsLookup;
    const std::optional<double> answerMs = co_await lookup(server, domain);
    if (!self)
        co_return;
    count(dnsQueryBytes);
    if (!answerMs) {
        finding.dns = QCoreApplication::translate("Engine", "DNS %1 did not answer within 2 s.").arg(server);
        m_log->add(finding.dns, LogLevel::warn);
    } else {
        finding.dns = QCoreApplication::translate("Engine", "DNS %1 answered in %2 ms.").arg(server, fixedText(*answerMs, 0));
        m_log->add(finding.dns, *answerMs > 150.0 ? LogLevel::warn : LogLevel::info);
    }
    // The trace follows the checks' own path, at most every 5 minutes, and never in passive
    // mode: it sends a few hundred probes.
    if (m_settings.backgroundChecks && m_wiring.pathTrace && !m_pathTracing
        && (!m_lastTraceAt || wholeSecondsBetween(*m_lastTraceAt, now()) >= 300)) {
        m_diagnosisTraceStop = std::make_shared<bool>(false);
        const std::shared_ptr<bool> stopped = m_diagnosisTraceStop;
        co_await tracePrimary(stopped);
        if (!self || *stopped)
            co_return;
    }
    finding.recommendations = recommendations();
    Q_EMIT diagnosed(finding);
    Q_EMIT changed();
}

QCoro::Task<std::optional<PathTrace>> NetworkEngine::tracePrimary(std::shared_ptr<bool> cancelled)
{
    QPointer<NetworkEngine> self(this);
    const QList<ProbeTarget> &targets = networkLacksIpv4(m_info) ? m_wiring.targets6 : m_wiring.targets;
    if (m_pathTracing || !m_wiring.pathTrace || targets.isEmpty())
        co_return std::nullopt;
    m_pathTracing = true;
    m_lastTraceAt = now();
    Q_EMIT changed();
    std::optional<PathTrace> trace;
    std::exception_ptr error;
    const std::shared_ptr<bool> cancel = cancelled;
    try {
        trace = co_await m_wiring.pathTrace(targets.first(), std::move(cancelled));
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return std::nullopt;
    m_pathTracing = false;
    if (error)
        std::rethrow_exception(error);
    // A trace cut short because monitoring stopped says nothing about the path.
    if (cancel && cancel == m_diagnosisTraceStop && *cancel)
        trace.reset();
    if (!trace) {
        Q_EMIT changed();
        co_return std::nullopt;
    }
    trace->at = m_lastTraceAt.value_or(trace->at);
    const qint64 bytes = trace->bytesSent + trace->bytesReceived;
    m_bytesUsed += bytes;
    m_ownBytesSinceSample += bytes;
    m_checksSent += trace->probesSent;
    const bool wifi = m_info.type == QLatin1String("wifi");
    m_lastTrace = trace;
    m_pathVerdict = judgePath(*trace, m_gatewayPing, wifi ? m_info.signalPct : std::nullopt, stats());
    m_log->add(m_pathVerdict->sentence, m_pathVerdict->part ? LogLevel::warn : LogLevel::info);
    Q_EMIT traced(TraceRecord{trace->at, *trace, m_pathVerdict->sentence});
    Q_EMIT changed();
    co_return trace;
}

QCoro::Task<std::optional<PathTrace>> NetworkEngine::runPathTrace(std::shared_ptr<bool> cancelled)
{
    co_return co_await tracePrimary(std::move(cancelled));
}

// ---------------------------------------------------------------- traffic and network

void NetworkEngine::startTrafficTimer()
{
    cancelTrafficTimer();
    QPointer<NetworkEngine> self(this);
    m_trafficTimer = m_wiring.time->start(m_wiring.trafficPeriod, true, [self] {
        // Not awaited: a slow read must not delay the next tick.
        if (self)
            self->guarded(self->sampleTraffic());
    });
}

void NetworkEngine::cancelTrafficTimer()
{
    if (m_trafficTimer)
        m_wiring.time->cancel(*std::exchange(m_trafficTimer, std::nullopt));
}

QCoro::Task<> NetworkEngine::sampleTraffic()
{
    QPointer<NetworkEngine> self(this);
    const std::optional<CounterPair> counters = co_await m_bridge->trafficCounters();
    if (!self)
        co_return;
    const QDateTime at = now();

    if (!counters) {
        // Said once, and only where the counters were never read: a link that loses its
        // carrier for a moment has none meanwhile, and detection resumes with its return.
        if (!m_countersUnavailableLogged && !m_countersRead) {
            m_countersUnavailableLogged = true;
            m_log->add(QCoreApplication::translate("Engine", "System traffic counters unavailable: busy/idle detection disabled."),
                       LogLevel::warn);
        }
        // A link without carrier has no counters for a while: the reading after it starts
        // a new reference, as the bytes in between belong to no one interval.
        m_lastCounters.reset();
        m_lastCountersAt.reset();
        if (std::exchange(m_countersAvailable, false))
            Q_EMIT changed();
        co_return;
    }
    m_countersRead = true;
    if (!std::exchange(m_countersAvailable, true))
        Q_EMIT changed();

    const std::optional<CounterPair> previous = std::exchange(m_lastCounters, counters);
    const std::optional<QDateTime> previousAt = std::exchange(m_lastCountersAt, at);
    const qint64 ownBytes = std::exchange(m_ownBytesSinceSample, 0);
    const OwnTransfer ownTransfer = std::exchange(m_ownTransferSinceSample, OwnTransfer{});
    if (!previous || !previousAt)
        co_return;

    // A sample that overlaps a speed test, or its tail, cannot tell the test's bytes from
    // other programs' (what arrives after the streams closed, what the upload queue still
    // sends, the encryption's share), so it is not taken: the figure from before the test
    // stands until a sample of the line's own traffic comes.
    if (m_speedTesting || (m_speedTailUntil && *previousAt < *m_speedTailUntil))
        co_return;
    const double seconds = double(previousAt->msecsTo(at)) / 1000.0;
    // A reading long after the one before (a suspended machine, a stalled loop, the clock
    // set forward) is a new reference too: what happened in between has no one rate.
    const double period = std::chrono::duration<double>(m_wiring.trafficPeriod).count();
    if (seconds > 2.0 * period)
        co_return;
    const std::optional<TrafficRates> rates = trafficRates(*previous, *counters, seconds, ownBytes, ownTransfer);
    if (!rates)
        co_return;
    m_downKbps.add(rates->downKbps);
    m_upKbps.add(rates->upKbps);
    Q_EMIT changed();
}

QCoro::Task<> NetworkEngine::refreshInfo()
{
    QPointer<NetworkEngine> self(this);
    // Taken before the wait, so a step meanwhile does not start a second refresh.
    m_infoAt = now();
    NetworkInfo fresh = co_await m_bridge->networkInfo();
    if (!self)
        co_return;
    // Compared with what is known now, not before the wait: a refresh that overlapped
    // this one may already have reported the same change.
    const NetworkInfo old = std::exchange(m_info, std::move(fresh));
    if (old.type != m_info.type && old.type != QLatin1String("unknown"))
        m_log->add(QCoreApplication::translate("Engine", "Network changed: %1 -> %2.").arg(typeLabel(old.type), typeLabel(m_info.type)),
                   LogLevel::info);
    Q_EMIT changed();
}

// ---------------------------------------------------------------- on-demand tests

// The line after the speed line: how much the latency grew while the line was full.
// Nothing for a test that sent no latency probe.
void NetworkEngine::logLatencyUnderLoad(const SpeedLatency &latency)
{
    if (latency.idleSent == 0)
        return;
    QString line = underLoadText(latency);
    if (const QString rpm = responsivenessText(latency); !rpm.isEmpty())
        line += QLatin1Char(' ') + rpm;
    LogLevel level = LogLevel::info;
    if (latency.grade)
        level = gradeIsGood(latency.grade) ? LogLevel::good : LogLevel::warn;
    m_log->add(line, level);
}

QCoro::Task<std::optional<SpeedResult>> NetworkEngine::runSpeedTest()
{
    if (m_speedTesting)
        co_return std::nullopt;
    QPointer<NetworkEngine> self(this);
    m_speedTesting = true;
    m_speedPhase = QStringLiteral("download");
    m_speedBytes = 0;
    m_speedCancelled = false;
    m_speedRecent.clear();
    m_speedShownAt.reset();
    Q_EMIT changed();

    std::optional<SpeedResult> outcome;
    std::exception_ptr failure;
    try {
        const qint64 budget = speedBudgetBytes();
        m_log->add(QCoreApplication::translate("Engine", "Speed test started (budget %1 MB max).")
                       .arg(fixedText(double(budget) * 1.5 / 1048576.0, 0)),
                   LogLevel::info);

        auto onBytes = [self](qint64 bytes) {
            if (!self)
                return;
            self->m_bytesUsed += bytes;
            self->m_speedBytes += bytes;
            self->noteSpeedBytes();
            // The test's own traffic is not other programs' traffic: it must not make the
            // machine look busy.
            if (self->m_speedPhase == QLatin1String("upload"))
                self->m_ownTransferSinceSample.sent += bytes;
            else
                self->m_ownTransferSinceSample.received += bytes;
        };
        auto onPhase = [self](QString phase) {
            if (!self)
                return;
            self->m_speedPhase = std::move(phase);
            self->m_speedRecent.clear();
            Q_EMIT self->changed();
        };
        SpeedResult result = co_await m_wiring.speedTest(budget, onBytes, onPhase);
        if (!self)
            co_return result;
        if (m_speedCancelled) {
            // The bytes it moved are counted; its figures are not a measurement.
            m_log->add(QCoreApplication::translate("Engine", "Speed test cancelled (used %1 MB). No result kept.")
                           .arg(fixedText(double(m_speedBytes) / 1048576.0, 1)),
                       LogLevel::info);
            throw SpeedCancelled();
        }

        m_lastSpeed = result;
        QList<SpeedResult> history = m_speedHistory;
        history.append(result);
        if (history.size() > speedHistoryLimit)
            history = history.mid(history.size() - speedHistoryLimit);
        m_speedHistory = std::move(history);

        const auto rate = [](const std::optional<double> &mbps) {
            return mbps ? fixedText(*mbps, 1) + QStringLiteral(" Mbps") : QStringLiteral("N/A");
        };
        QStringList notes;
        if (result.error)
            notes.append(*result.error);
        if (result.upCountedAsSent && result.upMbps)
            notes.append(QCoreApplication::translate("Engine", "upload counted as sent"));
        const QString note = notes.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(notes.join(QStringLiteral("; ")));
        m_log->add(QCoreApplication::translate("Engine", "Speed: down %1, up %2, used %3 MB%4.")
                       .arg(rate(result.downMbps), rate(result.upMbps),
                            fixedText(double(result.bytesUsed) / 1048576.0, 1), note),
                   result.error ? LogLevel::warn : LogLevel::good);
        logLatencyUnderLoad(result.latency);
        Q_EMIT speedTested(SpeedRecord{result.at.isValid() ? result.at : now(), result.downMbps, result.upMbps,
                                       result.bytesUsed, result.error.value_or(QString()),
                                       latencyRecordOf(result.latency)});
        outcome = std::move(result);
    } catch (const SpeedCancelled &) {
        outcome.reset();
    } catch (...) {
        failure = std::current_exception();
    }

    if (self) {
        m_speedTesting = false;
        m_speedCancelled = false;
        m_speedRecent.clear();
        m_speedPhase.reset();
        m_speedTailUntil = now().addMSecs(std::chrono::milliseconds(speedTestTail).count());
        Q_EMIT changed();
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return outcome;
}

void NetworkEngine::cancelSpeedTest()
{
    if (!m_speedTesting || m_speedCancelled || !m_wiring.cancelSpeedTest)
        return;
    m_speedCancelled = true;
    m_wiring.cancelSpeedTest();
    Q_EMIT changed();
}

void NetworkEngine::cancelDnsTest()
{
    if (!m_dnsTesting || m_dnsCancelled)
        return;
    m_dnsCancelled = true;
    m_wiring.dnsControl->cancel();
    Q_EMIT changed();
}

void NetworkEngine::noteSpeedBytes()
{
    // Counts come a thousand times a second on a fast line: entries are a tenth of a
    // second apart at least, and the screens hear of them four times a second.
    const QDateTime at = now();
    if (m_speedRecent.size() >= 2 && m_speedRecent.at(m_speedRecent.size() - 2).first.msecsTo(at) < 100)
        m_speedRecent.last() = {at, m_speedBytes};
    else
        m_speedRecent.append({at, m_speedBytes});
    // One second back is enough for the rate; one more entry keeps its start.
    while (m_speedRecent.size() > 2 && m_speedRecent.at(1).first.msecsTo(at) > 1000)
        m_speedRecent.removeFirst();
    if (!m_speedShownAt || m_speedShownAt->msecsTo(at) >= 250 || m_speedShownAt->msecsTo(at) < 0) {
        m_speedShownAt = at;
        Q_EMIT changed();
    }
}

std::optional<double> NetworkEngine::speedRateMbps() const
{
    if (!m_speedTesting || m_speedRecent.size() < 2)
        return std::nullopt;
    const auto &[firstAt, firstBytes] = m_speedRecent.constFirst();
    const auto &[lastAt, lastBytes] = m_speedRecent.constLast();
    const qint64 ms = firstAt.msecsTo(lastAt);
    // Under a quarter of a second says little about a rate.
    if (ms < 250)
        return std::nullopt;
    return double(lastBytes - firstBytes) * 8.0 / 1000.0 / double(ms);
}

QCoro::Task<std::optional<QList<DnsResult>>> NetworkEngine::runDnsTest()
{
    if (m_dnsTesting)
        co_return std::nullopt;
    QPointer<NetworkEngine> self(this);
    m_dnsTesting = true;
    Q_EMIT changed();

    std::optional<QList<DnsResult>> outcome;
    std::exception_ptr failure;
    try {
        if (m_info.type == QLatin1String("unknown"))
            co_await refreshInfo();
        if (!self)
            co_return std::nullopt;

        const EngineWiring::DnsBenchmark benchmark =
            networkLacksIpv4(m_info) ? m_wiring.dnsBenchmark6 : m_wiring.dnsBenchmark;
        const std::shared_ptr<DnsBenchmarkControl> control = m_wiring.dnsControl;
        // Cancelled already while the network was read: it sends nothing.
        if (m_dnsCancelled)
            control->cancel();
        else
            control->reset();
        control->onProgress = [self](int done, int total) {
            if (!self)
                return;
            self->m_dnsProgress = {done, total};
            Q_EMIT self->changed();
        };
        QList<DnsResult> results = co_await benchmark(m_info.dnsServers);
        control->onProgress = nullptr;
        if (!self)
            co_return results;

        qint64 lookups = 0;
        for (const DnsResult &result : results)
            lookups += result.samplesMs.size() + (result.freshAsked ? 1 : 0);
        m_bytesUsed += dnsQueryBytes * lookups;
        if (m_dnsCancelled) {
            m_log->add(QCoreApplication::translate("Engine", "DNS test cancelled. No result kept."), LogLevel::info);
            throw DnsCancelled();
        }
        m_dnsResults = results;

        QStringList summary;
        for (const DnsResult &result : results)
            summary << QStringLiteral("%1 %2").arg(result.label, withUnit(fixedText(result.medianMs(), 0), u" ms"));
        const std::optional<DnsResult> better = dnsRecommendation(results);
        const QString verdict = better ? QCoreApplication::translate("Engine", " Faster option: %1.").arg(better->label)
                                       : QCoreApplication::translate("Engine", " Current DNS is fine.");
        m_log->add(QCoreApplication::translate("Engine", "DNS test: %1.%2").arg(summary.join(QStringLiteral(", ")), verdict),
                   LogLevel::good);
        QList<DnsTestRecord> records;
        const QDateTime at = now();
        for (const DnsResult &result : results)
            records.append(DnsTestRecord{at, result.label, result.server, result.medianMs(), result.failures()});
        Q_EMIT dnsTested(records);
        outcome = std::move(results);
    } catch (const DnsCancelled &) {
        outcome.reset();
    } catch (...) {
        failure = std::current_exception();
    }

    if (self) {
        m_dnsProgress.reset();
        m_dnsCancelled = false;
        m_dnsTesting = false;
        Q_EMIT changed();
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return outcome;
}

QCoro::Task<std::optional<PingResult>> NetworkEngine::runGatewayPing()
{
    const std::optional<QString> gateway = m_info.gateway;
    if (!gateway)
        co_return std::nullopt;
    QPointer<NetworkEngine> self(this);
    std::optional<PingResult> result = co_await m_wiring.ping(*gateway, 5);
    if (!self)
        co_return result;
    m_gatewayPing = result;
    Q_EMIT changed();
    // A copy: QCoro 0.8 moves from an lvalue given to co_return, which would empty the field.
    co_return std::optional<PingResult>(m_gatewayPing);
}

// ---------------------------------------------------------------- helpers

void NetworkEngine::reportStep(bool probed, std::optional<double> sample)
{
    Q_EMIT stepFinished(StepRecord{now(), m_state, probed, sample, stats()});
}

QCoro::Task<std::optional<HttpCheckResult>> NetworkEngine::portalCheck(int g)
{
    QPointer<NetworkEngine> self(this);
    const HttpCheckResult check = co_await m_wiring.httpProbe();
    if (!self)
        co_return std::nullopt;
    count(httpCheckBytes);
    if (!live(self, g))
        co_return std::nullopt;
    // Said when the portal appears and then at the usual pace of the check, not at
    // every step that asks while it lasts.
    if (check.outcome == HttpCheck::captivePortal && (!m_signInWanted || m_tick % 12 == 1))
        m_log->add(QCoreApplication::translate("Engine", "Captive portal detected: sign in to this network."), LogLevel::warn);
    notePortal(check);
    co_return check;
}

void NetworkEngine::notePortal(const HttpCheckResult &check)
{
    if (check.outcome == HttpCheck::captivePortal) {
        const QUrl page = isWebAddress(check.location) ? check.location : QUrl();
        if (m_signInWanted && page == m_signInPage)
            return;
        const bool began = !m_signInWanted;
        m_signInWanted = true;
        m_signInPage = page;
        if (began)
            Q_EMIT signInChanged(true);
        Q_EMIT changed();
    } else if (check.outcome == HttpCheck::ok && m_signInWanted) {
        m_signInWanted = false;
        m_signInPage.clear();
        m_log->add(QCoreApplication::translate("Engine", "Sign-in page gone: the network answers the check normally again."), LogLevel::good);
        Q_EMIT signInChanged(false);
        Q_EMIT changed();
    }
}

void NetworkEngine::logRecovered(const QString &error)
{
    m_log->add(QCoreApplication::translate("Engine", "Engine error (recovered): %1").arg(error), LogLevel::error);
}

void NetworkEngine::guarded(QCoro::Task<> task)
{
    runUnawaited(std::move(task), this, m_log, QCoreApplication::translate("Engine", "Engine error (recovered): "));
}

QDateTime NetworkEngine::now() const
{
    return m_wiring.time->now();
}
