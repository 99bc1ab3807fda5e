#pragma once

#include "core/history/history_records.h"
#include "core/models/app_log.h"
#include "core/models/dns_result.h"
#include "core/models/net_state.h"
#include "core/models/network_info.h"
#include "core/models/ping_result.h"
#include "core/models/ring.h"
#include "core/models/settings.h"
#include "core/models/speed_result.h"
#include "core/models/thresholds.h"
#include "core/models/window_stats.h"
#include "core/tasks/completion.h"
#include "net/engine/path_verdict.h"
#include "net/engine/traffic.h"
#include "net/engine/engine_wiring.h"
#include "platform/bridge/platform_bridge.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

// The live model of the connection: state, network description, recent latency and
// throughput samples, the program's own data use and the last test results. While
// monitoring runs it probes once per step, classifies the connection, logs what changed
// and waits for an interval that fits the state; a separate timer samples the system's
// traffic counters. Every change is announced through `changed()`; screens read the
// getters and redraw.
//
// Lifetime: `start`, `stop` and `dispose` each start a new loop generation, so work of an
// earlier run that completes later ends quietly without touching state (bytes of a probe
// already sent are still counted). Waits outside the loop (diagnosis, refresh, tests) are
// not cancelled by `stop`; they finish and store their results.
//
// Errors: nothing escapes the monitoring loop; an error inside a step is logged as
// "Engine error (recovered): {error}" and monitoring goes on.
class NetworkEngine : public QObject
{
    Q_OBJECT
public:
    static constexpr int historyCapacity = 120;
    static constexpr int windowCapacity = 10;
    static constexpr int speedHistoryLimit = 30;

    // The program's engine: real probes, public targets, the local clock.
    NetworkEngine(PlatformBridge *bridge, AppLog *log, Settings settings, QObject *parent = nullptr);
    // The same with other measurement and time wiring (tests and benchmarks).
    NetworkEngine(PlatformBridge *bridge, AppLog *log, Settings settings, EngineWiring wiring,
                  QObject *parent = nullptr);
    ~NetworkEngine() override;

    // --- the monitoring picture ---
    const Settings &settings() const { return m_settings; }
    NetState state() const { return m_state; }
    const NetworkInfo &info() const { return m_info; }
    // One sample per probing step (absent = no answer), oldest first; up to 120.
    const Ring<std::optional<double>> &latencyHistory() const { return m_latencyHistory; }
    // The last 10 probing steps: the basis of every statistic and decision.
    const Ring<std::optional<double>> &window() const { return m_window; }
    // Whole-system throughput in kbit/s, one value per traffic sample; up to 120 each.
    const Ring<double> &downKbps() const { return m_downKbps; }
    const Ring<double> &upKbps() const { return m_upKbps; }
    // False while the system counters cannot be read (a link without carrier has none);
    // true again with the next reading.
    bool countersAvailable() const { return m_countersAvailable; }
    // Smoothed latency of calm periods; absent until the first calm answer.
    std::optional<double> baselineMs() const { return m_baselineMs; }
    int consecutiveFailures() const { return m_consecutiveFailures; }
    // Estimate of the bytes the program itself moved: checks, diagnoses and tests.
    qint64 bytesUsed() const { return m_bytesUsed; }
    // Checks sent: each probe, HTTP check, router ping run, diagnosis DNS query and each
    // probe of a path trace.
    qint64 checksSent() const { return m_checksSent; }
    const std::optional<SpeedResult> &lastSpeed() const { return m_lastSpeed; }
    // Oldest first, at most 30.
    const QList<SpeedResult> &speedHistory() const { return m_speedHistory; }
    const std::optional<QList<DnsResult>> &dnsResults() const { return m_dnsResults; }
    const std::optional<PingResult> &gatewayPing() const { return m_gatewayPing; }
    // The connectivity check was answered by something else than the check server (a
    // captive portal): the network wants a sign-in. Cleared when it answers 204 again.
    bool signInWanted() const { return m_signInWanted; }
    // Where the portal sent the check (an http or https address), or empty when it gave
    // none or another kind.
    const QUrl &signInPage() const { return m_signInPage; }
    // The last path trace and what it says, from the diagnosis or runPathTrace.
    const std::optional<PathTrace> &lastTrace() const { return m_lastTrace; }
    const std::optional<PathVerdict> &pathVerdict() const { return m_pathVerdict; }
    bool pathTracing() const { return m_pathTracing; }
    // When the state last became offline.
    const std::optional<QDateTime> &offlineSince() const { return m_offlineSince; }
    bool speedTesting() const { return m_speedTesting; }
    // "download" or "upload" while a speed test runs.
    const std::optional<QString> &speedPhase() const { return m_speedPhase; }
    // While a speed test runs: the bytes it has moved so far, and the rate of its current
    // direction over the last second in Mbit/s (absent in the first moments of a phase).
    qint64 speedBytesSoFar() const { return m_speedBytes; }
    std::optional<double> speedRateMbps() const;
    // A cancel of the running speed test was asked for and is under way.
    bool speedCancelling() const { return m_speedCancelled; }
    bool dnsTesting() const { return m_dnsTesting; }
    // While a DNS test runs: resolvers done and resolvers timed, once the benchmark says.
    const std::optional<std::pair<int, int>> &dnsProgress() const { return m_dnsProgress; }
    // A cancel of the running DNS test was asked for and is under way.
    bool dnsCancelling() const { return m_dnsCancelled; }
    int generation() const { return m_generation; }
    // True exactly while monitoring runs.
    bool trafficTimerRunning() const { return m_trafficTimer.has_value(); }
    // Steps since the last start.
    int tick() const { return m_tick; }
    // Steps in a row that ended unstable.
    int unstableTicks() const { return m_unstableTicks; }
    // The last step sent a check and the primary target did not answer it.
    bool lastCheckLost() const { return m_lastCheckLost; }
    // The wait the loop takes after the step that ran last.
    std::chrono::seconds nextInterval() const;
    const std::optional<QDateTime> &lastDiagnosisAt() const { return m_lastDiagnosisAt; }
    const std::optional<QDateTime> &infoAt() const { return m_infoAt; }
    const std::optional<CounterPair> &lastCounters() const { return m_lastCounters; }
    const std::optional<QDateTime> &lastCountersAt() const { return m_lastCountersAt; }
    qint64 ownBytesSinceSample() const { return m_ownBytesSinceSample; }
    // How long after a speed test its bytes may still reach the counters: a download's
    // data in flight when its streams close, an upload's queue, late counter updates.
    static constexpr std::chrono::seconds speedTestTail{3};

    // The clock every time stamp of the engine comes from.
    QDateTime now() const;

    // --- computed afresh on every read ---
    WindowStats stats() const;
    // 0 to 100; absent with fewer than 3 samples in the window.
    std::optional<int> score() const;
    Thresholds thresholds() const;
    QStringList recommendations() const;
    // The byte budget of a speed test: the metered budget on mobile data, else the normal one.
    qint64 speedBudgetBytes() const;
    // Total system throughput of roughly the last 6 s in kbit/s; absent without counters.
    std::optional<double> trafficNow() const;

    // --- operations ---
    // Begins monitoring; does nothing unless stopped. Completes once the first network
    // read is done and the loop and the traffic timer run.
    QCoro::Task<> start();
    // Ends monitoring at once; does nothing when stopped.
    QCoro::Task<> stop();
    // Ends everything for good and drops all listeners; logs nothing.
    void dispose();
    // Puts new settings in force; a waiting loop starts its next step at once.
    void updateSettings(Settings settings);
    // Reads the network description again and logs a change of connection type.
    QCoro::Task<> refreshInfo();
    // One sample of the system traffic counters; run by the traffic timer.
    QCoro::Task<> sampleTraffic();
    // A speed test under the current budget; absent when one already runs.
    QCoro::Task<std::optional<SpeedResult>> runSpeedTest();
    // Stops the running speed test at once, where the wiring can: its traffic ends, the
    // log says so and no result is kept (runSpeedTest gives absent). No effect otherwise.
    void cancelSpeedTest();
    // The DNS benchmark; absent when one already runs.
    QCoro::Task<std::optional<QList<DnsResult>>> runDnsTest();
    // Stops the running DNS test: no further lookup is sent, the log says so and no result
    // is kept (runDnsTest gives absent). No effect otherwise.
    void cancelDnsTest();
    // Traces the path to the primary target now (the Diagnostics dialog's action); absent
    // when a trace already runs or the device cannot trace. Setting *cancelled ends it
    // after the round that runs.
    QCoro::Task<std::optional<PathTrace>> runPathTrace(std::shared_ptr<bool> cancelled = {});
    // Pings the current default gateway; absent (and nothing changed) without a gateway.
    QCoro::Task<std::optional<PingResult>> runGatewayPing();
    // One packet the program sent outside the engine (a checkup's), in the traffic figures.
    void countSent(qint64 bytes) { count(bytes); }

Q_SIGNALS:
    void changed();
    // The events the connection history keeps, each as it happens. A step that sent
    // nothing because a speed test runs reports nothing.
    void stepFinished(StepRecord step);
    // Also the start and the stop of monitoring (from and to STOPPED).
    void stateChanged(StateChangeRecord change);
    void diagnosed(DiagnosisRecord diagnosis);
    void traced(TraceRecord trace);
    void speedTested(SpeedRecord result);
    void dnsTested(QList<DnsTestRecord> results);
    // The network began or stopped wanting a sign-in (signInWanted).
    void signInChanged(bool wanted);

private:
    QCoro::Task<> loop(int generation);
    QCoro::Task<> step(int generation);
    QCoro::Task<> sleep(std::chrono::milliseconds duration);
    // Runs the next step at once, at the next turn of the event loop.
    void wakeUp();
    // Ends the wait of a loop whose generation has passed.
    void endWait();
    void count(qint64 bytes);
    // Notes the speed test's count now, for its live rate.
    void noteSpeedBytes();
    void changeState(NetState next);
    void reportStep(bool probed, std::optional<double> sample);
    // The HTTP check of step `g`, counted, logged and noted (notePortal); absent when
    // the run ended meanwhile.
    QCoro::Task<std::optional<HttpCheckResult>> portalCheck(int g);
    // What the HTTP check found: a portal begins or ends the wish for a sign-in.
    void notePortal(const HttpCheckResult &check);
    QCoro::Task<> diagnose();
    // One trace towards the primary target of the current family, counted and judged;
    // absent when one already runs or the device cannot trace.
    QCoro::Task<std::optional<PathTrace>> tracePrimary(std::shared_ptr<bool> cancelled);
    // Reads the network again whenever the bridge reports a change, or no longer.
    void followNetworkChanges(bool follow);
    // A reported change read again: a network that is gone turns the state offline at
    // once, one that is back ends the offline pause so the next step checks at once.
    QCoro::Task<> followReport();
    void startTrafficTimer();
    void cancelTrafficTimer();
    void logRecovered(const QString &error);
    // Runs a task nobody awaits (runUnawaited); its error is logged as a recovered
    // engine error instead of being dropped with the task.
    void guarded(QCoro::Task<> task);

    PlatformBridge *m_bridge;
    AppLog *m_log;
    Settings m_settings;
    EngineWiring m_wiring;

    NetState m_state = NetState::stopped;
    NetworkInfo m_info = unknownInfo();
    Ring<std::optional<double>> m_latencyHistory{historyCapacity};
    Ring<std::optional<double>> m_window{windowCapacity};
    Ring<double> m_downKbps{historyCapacity};
    Ring<double> m_upKbps{historyCapacity};
    bool m_countersAvailable = true;
    bool m_countersUnavailableLogged = false;
    bool m_countersRead = false;
    std::optional<double> m_baselineMs;
    int m_consecutiveFailures = 0;
    qint64 m_bytesUsed = 0;
    qint64 m_checksSent = 0;
    void logLatencyUnderLoad(const SpeedLatency &latency);
    std::optional<SpeedResult> m_lastSpeed;
    QList<SpeedResult> m_speedHistory;
    std::optional<QList<DnsResult>> m_dnsResults;
    std::optional<PingResult> m_gatewayPing;
    std::optional<PathTrace> m_lastTrace;
    std::optional<PathVerdict> m_pathVerdict;
    std::optional<QDateTime> m_lastTraceAt;
    bool m_pathTracing = false;
    // Set when monitoring stops: the diagnosis's trace ends after the round that runs,
    // and what it found is not taken.
    std::shared_ptr<bool> m_diagnosisTraceStop;
    std::optional<QDateTime> m_offlineSince;
    bool m_speedTesting = false;
    std::optional<QString> m_speedPhase;
    qint64 m_speedBytes = 0;
    bool m_speedCancelled = false;
    // (when, bytes so far) of the current phase's recent counts, oldest first.
    QList<std::pair<QDateTime, qint64>> m_speedRecent;
    std::optional<QDateTime> m_speedShownAt;
    bool m_dnsTesting = false;
    bool m_dnsCancelled = false;
    std::optional<std::pair<int, int>> m_dnsProgress;
    int m_generation = 0;
    std::optional<TimeSource::TimerId> m_trafficTimer;
    std::shared_ptr<Completion> m_sleeper;
    int m_tick = 0;
    int m_unstableTicks = 0;
    bool m_lastCheckLost = false;
    bool m_signInWanted = false;
    QUrl m_signInPage;
    // Steps that reached the network, and reports that turned the state offline: each
    // side knows from them whether the other found something newer while it waited.
    int m_reachedSteps = 0;
    int m_goneReports = 0;
    std::optional<QDateTime> m_lastDiagnosisAt;
    std::optional<QDateTime> m_infoAt;
    std::optional<CounterPair> m_lastCounters;
    std::optional<QDateTime> m_lastCountersAt;
    qint64 m_ownBytesSinceSample = 0;
    OwnTransfer m_ownTransferSinceSample;
    // Until when a traffic sample may still hold bytes of the last speed test.
    std::optional<QDateTime> m_speedTailUntil;
};
