// dnsQueryMs against a blocking UDP reference sending the same message to the same
// dnsmasq, alternating.

#include "net/dns/dns_query.h"

#include "bench_driver.h"
#include "dnsmasq_launcher.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <arpa/inet.h>
#include <cstdio>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const char server[] = "127.0.0.77";

// From just before the query is built until the answer is in: what dnsQueryMs times, done
// the plainest way.
std::optional<double> blockingQueryMs(const QString &name)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in any{};
    // Address and port stay zero, so the kernel picks the local port. Socket setup is finished
    // before the stopwatch starts and stays out of the measured time.
    any.sin_family = AF_INET;
    ::bind(fd, reinterpret_cast<sockaddr *>(&any), sizeof(any));
    timeval limit{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(53);
    ::inet_pton(AF_INET, server, &to.sin_addr);

    const int identifier = int(rng().bounded(65535u));
    QElapsedTimer stopwatch;
    stopwatch.start();
    const QByteArray query = buildDnsQuery(identifier, name);
    ::sendto(fd, query.constData(), size_t(query.size()), 0, reinterpret_cast<sockaddr *>(&to), sizeof(to));
    std::optional<double> result;
    char answer[1500];
    for (;;) {
        const ssize_t n = ::recv(fd, answer, sizeof(answer), 0);
        // A timeout or another receive error leaves the result empty, which main counts as a
        // failure.
        if (n < 0)
            break;
        // A datagram that does not match is passed over, and the next recv waits with a fresh
        // two-second limit.
        if (isDnsResponse(QByteArray::fromRawData(answer, int(n)), identifier)) {
            // The integer division cuts to whole microseconds before converting: 1234567 ns
            // becomes 1234 µs, then 1.234 ms.
            result = double(stopwatch.nsecsElapsed() / 1000) / 1000.0;
            break;
        }
    }
    ::close(fd);
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (::geteuid() != 0) {
        std::printf("DNS query timing: skipped (dnsmasq on port 53 needs root)\n");
        // A skipped run exits with 0, so a caller cannot tell it from a completed one by the exit
        // code.
        return 0;
    }
    DnsmasqLauncher dnsmasq(QString::fromLatin1(server), 53, QStringLiteral("10.1.2.3 www.example.test\n"));
    if (!dnsmasq.start()) {
        std::printf("DNS query timing: skipped (%s)\n", qPrintable(dnsmasq.error()));
        return 0;
    }
    const QString name = QStringLiteral("www.example.test");
    const int rounds = 200;
    std::vector<double> lookup, reference;
    int failures = 0;
    for (int i = 0; i < rounds + 20; ++i) {
        const auto a = runTask(dnsQueryMs(QString::fromLatin1(server), name));
        const auto b = blockingQueryMs(name);
        if (i < 20)
            continue; // warm-up
        // Both optional layers around the lookup's time must hold a value. If either side fails,
        // the whole pair is dropped, so the two vectors keep equal lengths.
        if (!a || !*a || !b) {
            ++failures;
            continue;
        }
        lookup.push_back(**a);
        reference.push_back(*b);
    }
    std::printf("DNS query to dnsmasq on %s:53 (%zu pairs, %d failed)\n", server, lookup.size(), failures);
    std::printf("  dnsQueryMs                  median %.4f ms  p90 %.4f ms\n", medianOf(lookup), percentileOf(lookup, 0.9));
    std::printf("  blocking UDP reference      median %.4f ms  p90 %.4f ms\n", medianOf(reference),
                percentileOf(reference, 0.9));
    // This is the difference between two medians, not the median of the paired differences. A
    // negative value, with the lookup faster, also meets the goal, and a missed goal changes only
    // the printed text, not the exit code.
    const double difference = medianOf(lookup) - medianOf(reference);
    std::printf("  difference at the median %.4f ms (goal at most 0.1 ms): %s\n", difference,
                difference <= 0.1 ? "met" : "NOT met");
    return 0;
}
