// Thirty days of monitoring at the default settings, through the real engine and the
// history recorder on simulated time, into a history file in a temporary folder.
// Printed beside references measured in the same run:
//   - the file's size against the same steps as plain CSV text (what any log would
//     take) and against the 50 MB the history must stay under;
//   - the wall time of one step with the history (its commit included) against the same
//     engine without it, median, 99.9th percentile and worst; the same for the other turns
//     of the event loop between steps (where the store writes its WAL back);
//   - the same two with the history writer process doing the writing (the step hands its
//     batch over; a turn sends and reads acknowledgements), and that file's size;
//   - for each, how many took over a millisecond, and of those how many lost the processor
//     to another process, slept in a system call, or waited for a page read from disk;
//   - the History page opening each range: each slice it reads in a turn of the event
//     loop, against reading the range at once;
//   - the report of 30 days (PDF and CSV) saved as the page saves it: the longest turn of
//     the event loop it takes, against writing it at once;
//   - the worst slice of pruning five days of it.
#include "core/history/history_reading.h"
#include "core/history/history_store.h"
#include "net/engine/network_engine.h"
#include "net/engine/interval.h"
#include "net/engine/time_source.h"
#include "net/history/history_recorder.h"
#include "ui/history/history_report.h"
#include "ui/widgets/fonts.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A household line: steady traffic that is neither idle nor busy, so the engine keeps
// its normal pace (a step every 5 s) as on most days.
class SteadyBridge : public PlatformBridge
{
public:
    CounterPair counters{0, 0};
    QCoro::Task<QString> dataDir() override { co_return QString(); }
    QCoro::Task<NetworkInfo> networkInfo() override
    {
        NetworkInfo info = unknownInfo();
        info.type = QStringLiteral("wifi");
        info.gateway = QStringLiteral("192.168.1.1");
        info.dnsServers = QStringList{QStringLiteral("192.168.1.1")};
        co_return info;
    }
    QCoro::Task<> startBackgroundNotification() override { co_return; }
    QCoro::Task<> stopBackgroundNotification() override { co_return; }
    QCoro::Task<std::optional<CounterPair>> trafficCounters() override
    {
        counters.received += 37500;
        counters.sent += 5000;
        co_return std::optional<CounterPair>(counters);
    }
    QCoro::Task<std::optional<QString>> setDns(int, QStringList) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> resetDns(int) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> flushDns() override { co_return std::nullopt; }
    QCoro::Task<> openNetworkSettings() override { co_return; }
};

// Mostly calm, a lost probe now and then, a jittery spell twice a day and a short
// outage every other day.
QCoro::Task<std::optional<double>> probe(quint64 *calls, ProbeTarget target)
{
    const quint64 n = ++*calls;
    if (n % 34560 < 40)
        co_return std::nullopt;
    if (target.host != QLatin1String("1.1.1.1"))
        co_return 30.0;
    if (n % 8640 < 60)
        co_return n % 2 ? 15.0 : 140.0;
    if (n % 97 == 0)
        co_return std::nullopt;
    co_return 18.0 + double(n % 7);
}

struct Run
{
    std::unique_ptr<SteadyBridge> bridge = std::make_unique<SteadyBridge>();
    std::unique_ptr<AppLog> log = std::make_unique<AppLog>();
    std::shared_ptr<SimulatedTimeSource> time = std::make_shared<SimulatedTimeSource>();
    quint64 calls = 0;
    std::unique_ptr<NetworkEngine> engine;

    Run()
    {
        log->setConsoleWriter([](const QByteArray &) {});
        EngineWiring wiring;
        quint64 *counter = &calls;
        wiring.tcpProbe = [counter](ProbeTarget target, std::chrono::milliseconds) { return probe(counter, target); };
        wiring.targets = {{QStringLiteral("1.1.1.1"), 443}, {QStringLiteral("8.8.8.8"), 443}};
        wiring.httpProbe = []() -> QCoro::Task<HttpCheckResult> { co_return HttpCheck::ok; };
        wiring.ping = [](QString, int count) -> QCoro::Task<std::optional<PingResult>> {
            co_return PingResult{count, QList<double>(count, 3.0)};
        };
        wiring.dnsLookup = [](QString, QString) -> QCoro::Task<std::optional<double>> { co_return 21.0; };
        wiring.diagnosisDomain = QStringLiteral("probe.test");
        wiring.dnsBenchmark = [](QStringList) -> QCoro::Task<QList<DnsResult>> { co_return QList<DnsResult>{}; };
        wiring.speedTest = [](qint64, std::function<void(qint64)>,
                              std::function<void(QString)>) -> QCoro::Task<SpeedResult> { co_return SpeedResult{}; };
        wiring.time = time;
        engine = std::make_unique<NetworkEngine>(bridge.get(), log.get(), Settings(), wiring);
        auto started = engine->start();
        Q_UNUSED(started);
    }

    // Each step's wall time in µs, and each turn of the event loop between steps.
    std::vector<double> steps;
    std::vector<double> turns;
    // When set and true, the run waits (unmeasured) before the next step: simulated time
    // runs thousands of times faster than a real month, far ahead of any disk.
    std::function<bool()> behind;

    // Runs until `span` of simulated time has passed.
    void runFor(std::chrono::hours span)
    {
        const QDateTime end = time->now().addSecs(std::chrono::duration_cast<std::chrono::seconds>(span).count());
        QElapsedTimer clock;
        while (time->now() < end) {
            while (behind && behind())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            Usage before = usage();
            clock.start();
            time->advance(engine->nextInterval());
            steps.push_back(double(clock.nsecsElapsed()) / 1000.0);
            stepWaits.note(steps.back(), before);
            before = usage();
            clock.start();
            QCoreApplication::processEvents();
            turns.push_back(double(clock.nsecsElapsed()) / 1000.0);
            turnWaits.note(turns.back(), before);
        }
    }

    // What the system's counters say of this thread at one moment.
    struct Usage
    {
        long preempted = 0; // involuntary context switches
        long slept = 0;     // voluntary ones: a wait in a system call
        long faulted = 0;   // page faults that read from the disk
    };
    static Usage usage()
    {
        rusage now{};
        ::getrusage(RUSAGE_THREAD, &now);
        return {now.ru_nivcsw, now.ru_nvcsw, now.ru_majflt};
    }
    // Of the steps or turns over a millisecond, how many lost the processor to another
    // process, how many slept in the system (a disk write, a lock) and how many waited for
    // a page to be read back: what each long one spent its time on.
    struct Waits
    {
        size_t preempted = 0;
        size_t slept = 0;
        size_t faulted = 0;
        void note(double us, const Usage &before)
        {
            if (us <= 1000.0)
                return;
            const Usage after = usage();
            preempted += after.preempted > before.preempted ? 1 : 0;
            slept += after.slept > before.slept ? 1 : 0;
            faulted += after.faulted > before.faulted ? 1 : 0;
        }
    };
    Waits stepWaits;
    Waits turnWaits;
};

struct Spread
{
    double median = 0;
    double p999 = 0;
    double worst = 0;
    // How many took longer than a millisecond.
    size_t overMs = 0;
};

Spread spreadOf(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    const auto at = [&values](double q) { return values[std::min(values.size() - 1, size_t(q * values.size()))]; };
    const size_t overMs = size_t(values.end() - std::upper_bound(values.begin(), values.end(), 1000.0));
    return {at(0.5), at(0.999), values.back(), overMs};
}

// The first three fields of /proc/loadavg: the timings move with other work on the machine.
QByteArray loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return "unknown";
    return file.readAll().split(' ').mid(0, 3).join(' ');
}

QCoro::Task<> saveReport(ReportFiles files, QPointer<HistoryStore> store, QDateTime from, QDateTime to, QString *error,
                         bool *done)
{
    const std::function<bool()> always = [] { return true; };
    *error = co_await saveHistoryReport(files, store, from, to, HistoryRange::month, always);
    *done = true;
}

qint64 filesSize(const QString &dir)
{
    qint64 total = 0;
    for (const QFileInfo &info : QDir(dir).entryInfoList({QStringLiteral("history.db*")}, QDir::Files))
        total += info.size();
    return total;
}

} // namespace

int main(int argc, char **argv)
{
    // The report paints a PDF: fonts need a GUI application, which needs no screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerFonts();
    constexpr auto month = std::chrono::hours(24 * 30);
    QTemporaryDir dir;
    const QByteArray loadBefore = loadAverage();

    // The reference: the same engine and the same probes without a history.
    Run plain;
    plain.runFor(month);

    Run kept;
    auto store = std::make_unique<HistoryStore>(dir.path(), kept.log.get(), [&kept] { return kept.time->now(); });
    HistoryRecorder recorder(kept.engine.get(), store.get());
    kept.runFor(month);
    store->flush();

    // The same month again with the writer process doing the writing, into a file of its own.
    QTemporaryDir writerDir;
    Run handed;
    auto viaWriter = std::make_unique<HistoryStore>(writerDir.path(), QStringLiteral(HISTORY_WRITER),
                                                    handed.log.get(), [&handed] { return handed.time->now(); });
    if (!viaWriter->usesWriter())
        std::printf("history: the writer %s is missing!\n", HISTORY_WRITER);
    HistoryRecorder handedRecorder(handed.engine.get(), viaWriter.get());
    // A few seconds' worth of simulated steps ahead of the writer at most, well below what
    // the store keeps for it.
    handed.behind = [&viaWriter] { return viaWriter->unacknowledged() > 2000; };
    // The log keeps its last lines only: a line of the store's is caught as it is written.
    bool storeSaidSomething = false;
    handed.log->setConsoleWriter([&storeSaidSomething](const QByteArray &line) {
        storeSaidSomething = storeSaidSomething || line.contains("History");
    });
    handed.runFor(month);
    viaWriter->flush();
    double drainMs = 0;
    {
        // What the writer still has to commit when the month ends (it is behind by this).
        QElapsedTimer clock;
        clock.start();
        while (viaWriter->unacknowledged() > 0 && clock.elapsed() < 120'000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        drainMs = double(clock.nsecsElapsed()) / 1e6;
    }
    const qint64 handedSteps =
        viaWriter->lightSteps(handed.time->now().addDays(-31), handed.time->now().addSecs(1)).size();
    viaWriter.reset();
    const qint64 handedBytes = filesSize(writerDir.path());

    // The same steps as CSV text: time, state, sample, sent, answered, median, jitter.
    QFile csv(QDir(dir.path()).filePath(QStringLiteral("steps.csv")));
    qint64 stepCount = 0;
    if (csv.open(QIODevice::WriteOnly)) {
        const QDateTime start = kept.time->now().addDays(-31);
        for (const StepRecord &step : store->steps(start, kept.time->now().addSecs(1))) {
            ++stepCount;
            const auto ms = [](const std::optional<double> &v) { return v ? QByteArray::number(*v, 'f', 3) : QByteArray(); };
            csv.write(step.at.toString(Qt::ISODateWithMs).toLatin1() + ',' + label(step.state).toLatin1() + ','
                      + ms(step.sampleMs) + ',' + QByteArray::number(step.stats.sent) + ','
                      + QByteArray::number(step.stats.answered) + ',' + ms(step.stats.medianMs) + ','
                      + ms(step.stats.jitterMs) + '\n');
        }
        csv.close();
    }
    const qint64 outages = store->outages(kept.time->now().addDays(-31), kept.time->now()).size();
    // The History page opening each range: a thousand steps per turn into the digest,
    // then a few buckets sorted per turn (as the page does), beside the reference of
    // reading the range at once and summing it up.
    double onceMs[3] = {0, 0, 0};
    Spread slices[3];
    double readTotalMs[3] = {0, 0, 0};
    const int readDays[3] = {1, 7, 30};
    const HistoryRange ranges[3] = {HistoryRange::day, HistoryRange::week, HistoryRange::month};
    for (int i = 0; i < 3; ++i) {
        const QDateTime to = kept.time->now();
        const QDateTime from = to.addDays(-readDays[i]);
        QElapsedTimer clock;
        clock.start();
        const HistoryData data = store->range(from, to);
        const HistorySummary summary = summarize(data);
        const QList<LatencyBucket> buckets = latencyBuckets(data, rangeBuckets(ranges[i]));
        onceMs[i] = double(clock.nsecsElapsed()) / 1e6;
        Q_UNUSED(summary);
        Q_UNUSED(buckets);

        std::vector<double> turns;
        QElapsedTimer total;
        total.start();
        StepDigest digest(from, to, rangeBuckets(ranges[i]));
        QDateTime next = from;
        for (;;) {
            clock.start();
            const QList<StepRecord> slice = store->lightSteps(next, to, 1000);
            for (const StepRecord &step : slice)
                digest.add(step);
            turns.push_back(double(clock.nsecsElapsed()) / 1000.0);
            if (slice.size() < 1000)
                break;
            next = slice.last().at.addMSecs(1);
            QCoreApplication::processEvents();
        }
        for (int b = 0; b < digest.bucketCount(); b += 4) {
            clock.start();
            for (int k = b; k < std::min(b + 4, digest.bucketCount()); ++k)
                digest.finishBucket(k);
            turns.push_back(double(clock.nsecsElapsed()) / 1000.0);
            QCoreApplication::processEvents();
        }
        clock.start();
        digest.finish();
        const HistoryData rest = store->rangeWithoutSteps(from, to);
        const HistorySummary sliced = summarize(digest, rest);
        const QList<LatencyBucket> chart = digest.buckets();
        turns.push_back(double(clock.nsecsElapsed()) / 1000.0);
        readTotalMs[i] = double(total.nsecsElapsed()) / 1e6;
        slices[i] = spreadOf(turns);
        if (sliced.medianMs != summary.medianMs || sliced.monitoredSec != summary.monitoredSec)
            std::printf("history: the sliced figures differ from the whole range's!\n");
        Q_UNUSED(chart);
    }
    // The report of 30 days as the page saves it, every turn of the event loop timed
    // (the first one is the call itself), beside the same report written at once.
    Spread reportTurns;
    double reportTotalMs = 0;
    double reportOnceMs = 0;
    qint64 reportCsvBytes = 0;
    {
        const QDateTime to = kept.time->now();
        const QDateTime from = to.addDays(-30);
        QTemporaryDir out;
        QElapsedTimer clock;
        clock.start();
        const QString onceError =
            writeHistoryReport(reportFilesFor(out.filePath(QStringLiteral("once.pdf"))),
                               store->range(from, to.addMSecs(1)), HistoryRange::month);
        reportOnceMs = double(clock.nsecsElapsed()) / 1e6;

        std::vector<double> turns;
        QString error;
        bool done = false;
        const ReportFiles files = reportFilesFor(out.filePath(QStringLiteral("sliced.pdf")));
        QElapsedTimer total;
        total.start();
        clock.start();
        auto saving = saveReport(files, store.get(), from, to, &error, &done);
        turns.push_back(double(clock.nsecsElapsed()) / 1000.0);
        while (!done) {
            clock.start();
            QCoreApplication::processEvents();
            turns.push_back(double(clock.nsecsElapsed()) / 1000.0);
        }
        reportTotalMs = double(total.nsecsElapsed()) / 1e6;
        reportTurns = spreadOf(turns);
        reportCsvBytes = QFileInfo(files.csv).size();
        if (!error.isEmpty() || !onceError.isEmpty())
            std::printf("history: the report failed: %s %s\n", qPrintable(error), qPrintable(onceError));
        QFile sliced(files.csv);
        QFile once(out.filePath(QStringLiteral("once.csv")));
        if (!sliced.open(QIODevice::ReadOnly) || !once.open(QIODevice::ReadOnly) || sliced.readAll() != once.readAll())
            std::printf("history: the report's CSV differs from the one written at once!\n");
    }
    double csvReadMs = 0;
    {
        QElapsedTimer clock;
        clock.start();
        QFile again(csv.fileName());
        qint64 lines = 0;
        if (again.open(QIODevice::ReadOnly))
            while (!again.atEnd())
                lines += again.readLine().split(',').size() > 1 ? 1 : 0;
        csvReadMs = double(clock.nsecsElapsed()) / 1e6;
        Q_UNUSED(lines);
    }
    store.reset();
    const qint64 dbBytes = filesSize(dir.path());

    // Five more days pass with the program closed; the next start prunes them.
    kept.time->jumpTo(kept.time->now().addDays(5));
    std::vector<double> sliceTimes;
    {
        QElapsedTimer clock;
        clock.start();
        HistoryStore reopened(dir.path(), nullptr, [&kept] { return kept.time->now(); });
        const double openUs = double(clock.nsecsElapsed()) / 1000.0;
        bool done = false;
        QObject::connect(&reopened, &HistoryStore::pruned, &reopened, [&done] { done = true; });
        while (!done) {
            clock.start();
            QCoreApplication::processEvents();
            sliceTimes.push_back(double(clock.nsecsElapsed()) / 1000.0);
        }
        std::printf("history: reopening a month's file took %.0f us; pruning 5 days took %zu turns\n", openUs,
                    sliceTimes.size());
    }

    const Spread withHistory = spreadOf(kept.steps);
    const Spread without = spreadOf(plain.steps);
    const Spread keptTurns = spreadOf(kept.turns);
    const Spread plainTurns = spreadOf(plain.turns);
    const Spread prune = spreadOf(sliceTimes);
    std::printf("history: 30 simulated days at the default settings, %lld steps, %lld outages (load average %s "
                "before, %s after)\n",
                stepCount, outages, loadBefore.constData(), loadAverage().constData());
    std::printf("  file size          %8.1f MB  (history.db with its journals; goal < 50 MB)\n", double(dbBytes) / 1e6);
    std::printf("  reference          %8.1f MB  (the same steps as CSV text)\n", double(csv.size()) / 1e6);
    const auto row = [](const char *what, const Spread &spread, const Run::Waits &waits, const char *note) {
        std::printf("  %-18s median %7.1f us, 99.9%% %7.1f us, worst %8.1f us, %5zu over 1 ms (preempted %zu, "
                    "slept %zu, page faults %zu)%s\n",
                    what, spread.median, spread.p999, spread.worst, spread.overMs, waits.preempted, waits.slept,
                    waits.faulted, note);
    };
    row("step with history", withHistory, kept.stepWaits, "");
    row("reference, none", without, plain.stepWaits, "");
    row("turn between steps", keptTurns, kept.turnWaits, "  (WAL written back here)");
    row("reference, none", plainTurns, plain.turnWaits, "");
    const Spread handedSpread = spreadOf(handed.steps);
    const Spread handedTurns = spreadOf(handed.turns);
    std::printf("  with the writer process (same run): %lld steps written, %.1f MB, the writer caught up %.0f ms "
                "after the last step%s\n",
                handedSteps, double(handedBytes) / 1e6, drainMs, storeSaidSomething ? "; THE STORE LOGGED A FAILURE" : "");
    row("step, handed over", handedSpread, handed.stepWaits, "");
    row("turn between steps", handedTurns, handed.turnWaits, "  (acknowledgements read here)");
    for (int i = 0; i < 3; ++i)
        std::printf("  page %-7s slice  median %7.1f us, 99.9%% %7.1f us, worst %8.1f us; all slices %.1f ms; "
                    "reference: at once %.1f ms\n",
                    qPrintable(rangeLabel(ranges[i])), slices[i].median, slices[i].p999, slices[i].worst,
                    readTotalMs[i], onceMs[i]);
    std::printf("  report 30 days     median %7.1f us, 99.9%% %7.1f us, worst %8.1f us a turn; all turns %.1f ms "
                "(CSV %.1f MB); reference: at once %.1f ms\n",
                reportTurns.median, reportTurns.p999, reportTurns.worst, reportTotalMs, double(reportCsvBytes) / 1e6,
                reportOnceMs);
    std::printf("  reference: reading the CSV lines of 30 days %.1f ms\n", csvReadMs);
    std::printf("  prune slice        median %7.1f us, 99.9%% %7.1f us, worst %8.1f us\n", prune.median, prune.p999,
                prune.worst);
    kept.engine->dispose();
    plain.engine->dispose();
    handed.engine->dispose();
    return dbBytes < 50'000'000 ? 0 : 1;
}
