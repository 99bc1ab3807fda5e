// Measures one direction of the speed test against a given server and prints
// "<Mbit/s or NA> <bytes moved> <peak RSS in KiB>". run.sh drives it next to curl.

#include "net/speed_test/speed_tester.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSslCertificate>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

namespace {

QCoro::Task<> measure(SpeedTester tester, bool upload, qint64 budget)
{
    qint64 moved = 0;
    auto count = [&moved](qint64 n) { moved += n; };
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
    if (rate)
        std::printf("%.3f %lld %ld\n", *rate, static_cast<long long>(moved), usage.ru_maxrss);
    else
        std::printf("NA %lld %ld\n", static_cast<long long>(moved), usage.ru_maxrss);
    std::fflush(stdout);
    QCoreApplication::exit(rate ? 0 : 1);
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
                       {"time-limit", "seconds", "s", "10"}});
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

    QCoro::Task<> task;
    QTimer::singleShot(0, [&] { task = measure(SpeedTester(endpoints, limits), upload, budget); });
    return app.exec();
}
