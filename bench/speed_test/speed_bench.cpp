// Measures one direction of the speed test against a given server and prints
// "<Mbit/s or NA> <bytes moved> <peak RSS in KiB> <bytes the rate counts> <span end>".
// With --latency-target HOST:PORT it runs the whole test instead, with its latency probes
// aimed there, and prints "<idle ms> <download loaded ms> <download added ms> <upload
// loaded ms> <upload added ms> <grade> <round trips a minute> <download answers> <upload
// answers> <download stream round trip ms>" (NA for what is absent); under_load.sh drives it.
// run.sh drives it next to curl. The bytes the rate counts are the rate times its span,
// from the first byte counted to the end of the run or the time limit, whichever came
// first; the span's end is in seconds since the epoch, for comparing with a server's log.

#include "net/speed_test/speed_tester.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSslCertificate>
#include <QStringList>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace {

QCoro::Task<> measure(SpeedTester tester, bool upload, qint64 budget, qint64 limitMs)
{
    qint64 moved = 0;
    QElapsedTimer sinceStart;
    sinceStart.start();
    const qint64 startEpochMs = QDateTime::currentMSecsSinceEpoch();
    // Due with the tester's own limit, of the same (coarse) kind, and fired in the same
    // pass of the event loop (the earlier one first): it reads the moment the measurement
    // is taken, the coarse timer's leeway and a busy machine's lateness included.
    qint64 limitFiredNs = -1;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &limit, [&limitFiredNs, &sinceStart] { limitFiredNs = sinceStart.nsecsElapsed(); });
    limit.start(std::chrono::milliseconds(limitMs));
    qint64 firstCountedNs = -1;
    auto count = [&moved, &firstCountedNs, &sinceStart](qint64 n) {
        if (firstCountedNs < 0)
            firstCountedNs = sinceStart.nsecsElapsed();
        moved += n;
    };
    std::optional<double> rate;
    try {
        // GCC 12 runs both arms of a conditional that holds co_await: plain if/else.
        if (upload)
            rate = co_await tester.upload(budget, count);
        else
            rate = co_await tester.download(budget, count);
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "failed: %s\n", failure.what());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const qint64 endNs = limitFiredNs < 0 ? sinceStart.nsecsElapsed() : limitFiredNs;
    const double spanS = firstCountedNs < 0 ? 0.0 : double(endNs - firstCountedNs) / 1e9;
    const double endEpochS = double(startEpochMs) / 1e3 + double(endNs) / 1e9;
    if (rate)
        std::printf("%.3f %lld %ld %.0f %.3f\n", *rate, static_cast<long long>(moved), usage.ru_maxrss,
                    *rate * 1e6 / 8.0 * spanS, endEpochS);
    else
        std::printf("NA %lld %ld 0 %.3f\n", static_cast<long long>(moved), usage.ru_maxrss, endEpochS);
    std::fflush(stdout);
    QCoreApplication::exit(rate ? 0 : 1);
}

QString figure(const std::optional<double> &value)
{
    return value ? QString::number(*value, 'f', 2) : QStringLiteral("NA");
}

QCoro::Task<> measureUnderLoad(SpeedTester tester, qint64 budget)
{
    const SpeedResult result = co_await tester.run(budget, {}, {});
    const SpeedLatency &l = result.latency;
    std::printf("%s %s %s %s %s %s %s %d %d %s\n", qPrintable(figure(l.idleMedianMs)), qPrintable(figure(l.down.medianMs)),
                qPrintable(figure(l.down.addedMs)), qPrintable(figure(l.up.medianMs)), qPrintable(figure(l.up.addedMs)),
                qPrintable(l.grade.value_or(QStringLiteral("NA"))),
                qPrintable(l.rpm ? QString::number(*l.rpm) : QStringLiteral("NA")), l.down.answered, l.up.answered,
                qPrintable(figure(l.down.streamRttMs)));
    std::fflush(stdout);
    QCoreApplication::exit(l.grade ? 0 : 1);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{"down", "download URL", "url"},
                       {"up", "upload URL", "url"},
                       {"ca", "PEM file of the CA to trust", "file"},
                       {"budget", "bytes for the direction (the upload's own budget)", "bytes"},
                       {"direction", "down or up", "name"},
                       {"time-limit", "seconds", "s", "10"},
                       {"latency-target", "HOST:PORT of the latency probes (runs the whole test)", "target"}});
    parser.process(app);

    SpeedEndpoints endpoints{QUrl(parser.value("down")), QUrl(parser.value("up")), {}, std::nullopt};
    if (parser.isSet("ca")) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(QSslCertificate::fromPath(parser.value("ca")));
        endpoints.tls = tls;
    }
    SpeedLimits limits;
    limits.timeLimit = std::chrono::milliseconds(qint64(parser.value("time-limit").toDouble() * 1000));
    const bool upload = parser.value("direction") == QLatin1String("up");
    const qint64 budget = parser.value("budget").toLongLong();

    const QStringList target = parser.value("latency-target").split(QLatin1Char(':'));
    if (target.size() == 2)
        endpoints.latencyTarget = ProbeTarget{target.at(0), target.at(1).toInt()};

    QCoro::Task<> task;
    QTimer::singleShot(0, [&] {
        if (endpoints.latencyTarget)
            task = measureUnderLoad(SpeedTester(endpoints, limits), budget);
        else
            task = measure(SpeedTester(endpoints, limits), upload, budget, limits.timeLimit.count());
    });
    return app.exec();
}
