// Probe overhead and accuracy: tcpRtt against a raw non-blocking connect to the same
// listener, on loopback and over a link with a known 20 ms round trip.
//   bench_probe           loopback figures
//   bench_probe --link    the link's figures; the first probes are each the first of a
//                         process of its own (bench_probe --first)

#include "net/probe/tcp_rtt.h"

#include "bench_driver.h"
#include "tun_link.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// The reference: socket, non-blocking connect, poll for writable, SO_ERROR, in ms.
std::optional<double> rawConnectMs(const char *host, int port)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(quint16(port));
    ::inet_pton(AF_INET, host, &to.sin_addr);
    QElapsedTimer stopwatch;
    stopwatch.start();
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    std::optional<double> result;
    if (::connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof(to)) == 0) {
        result = stopwatch.nsecsElapsed() / 1e6;
    } else {
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 2000) == 1) {
            const double ms = stopwatch.nsecsElapsed() / 1e6;
            int error = 0;
            socklen_t length = sizeof(error);
            if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)
                result = ms;
        }
    }
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
    return result;
}

// The machine's load beside the figures: other work on the cores shows in every timing.
std::string loadAverage()
{
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

struct Figures
{
    std::vector<double> probe, raw, wall;
    int failures = 0;
};

Figures alternate(const char *host, int port, int rounds)
{
    Figures f;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer wall;
        wall.start();
        const auto probe = runTask(tcpRtt({QString::fromLatin1(host), port}));
        const double wallMs = wall.nsecsElapsed() / 1e6;
        const auto raw = rawConnectMs(host, port);
        if (!probe || !*probe || !raw) {
            ++f.failures;
            continue;
        }
        f.probe.push_back(**probe);
        f.raw.push_back(*raw);
        f.wall.push_back(wallMs);
    }
    return f;
}

void print(const char *title, const Figures &f)
{
    std::printf("%s (%zu pairs, %d failed)\n", title, f.probe.size(), f.failures);
    std::printf("  tcpRtt reported        median %.4f ms  p90 %.4f ms\n", medianOf(f.probe), percentileOf(f.probe, 0.9));
    std::printf("  raw connect reference  median %.4f ms  p90 %.4f ms\n", medianOf(f.raw), percentileOf(f.raw, 0.9));
    std::printf("  tcpRtt call, wall      median %.4f ms\n", medianOf(f.wall));
}

// Accepts and closes connections on a loopback listener until told to stop.
class LoopbackListener
{
public:
    LoopbackListener()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof(address));
        ::listen(m_fd, 512);
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] {
            while (!m_stop) {
                pollfd p{m_fd, POLLIN, 0};
                if (::poll(&p, 1, 50) == 1) {
                    const int c = ::accept(m_fd, nullptr, nullptr);
                    if (c >= 0)
                        ::close(c);
                }
            }
        });
    }
    ~LoopbackListener()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_fd);
    }
    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The first probe of a fresh process (nothing warmed up: socket code, timers, the
// notifier's registration) and the 20 after it, each beside a raw connect.
void firstProbe(const char *title, const char *host, int port, double goalMs)
{
    const auto first = runTask(tcpRtt({QString::fromLatin1(host), port}));
    const auto firstRaw = rawConnectMs(host, port);
    const Figures next = alternate(host, port, 20);
    if (!first || !*first || !firstRaw) {
        std::printf("%s: the first probe failed\n\n", title);
        return;
    }
    std::printf("%s (load average %s)\n", title, loadAverage().c_str());
    std::printf("  first tcpRtt %.4f ms, raw connect beside it %.4f ms\n", **first, *firstRaw);
    std::printf("  next 20: tcpRtt median %.4f ms, raw median %.4f ms\n", medianOf(next.probe), medianOf(next.raw));
    const double firstOff = **first - *firstRaw;
    const double nextOff = medianOf(next.probe) - medianOf(next.raw);
    const bool met = std::abs(firstOff) <= goalMs && std::abs(nextOff) <= goalMs;
    std::printf("  first minus its raw connect %+.4f ms, next 20 minus theirs %+.4f ms (goal within %.2f ms): %s\n\n",
                firstOff, nextOff, goalMs, met ? "met" : "NOT met");
}

// Probes while the event loop does 5 ms of work every 16 ms, as a busy screen would.
void busyLoop(const char *host, int port, int rounds)
{
    QTimer work;
    QObject::connect(&work, &QTimer::timeout, &work, [] {
        QElapsedTimer spin;
        spin.start();
        while (spin.nsecsElapsed() < 5000000) {
        }
    });
    work.start(16);
    const Figures f = alternate(host, port, rounds);
    work.stop();
    print("Probes while the event loop is busy 5 ms in every 16 ms", f);
    const double overhead = medianOf(f.probe) - medianOf(f.raw);
    std::printf("  overhead at the median %.4f ms (goal at most 0.1 ms): %s\n\n", overhead,
                overhead <= 0.1 ? "met" : "NOT met");
}

int loopback()
{
    const int rounds = 400;
    LoopbackListener listener;
    firstProbe("First probe of a fresh process, loopback", "127.0.0.1", listener.port(), 0.05);
    busyLoop("127.0.0.1", listener.port(), 200);
    alternate("127.0.0.1", listener.port(), 30); // warm-up
    const Figures f = alternate("127.0.0.1", listener.port(), rounds);
    print("Probe overhead on loopback", f);
    const double overhead = medianOf(f.probe) - medianOf(f.raw);
    std::printf("  overhead at the median %.4f ms (goal at most 0.05 ms): %s\n\n", overhead,
                overhead <= 0.05 ? "met" : "NOT met");
    return 0;
}

// A link in namespaces of its own, entered by the calling thread; absent (with the reason
// printed) where it cannot be made.
std::unique_ptr<TunLink> enterLink()
{
    if (::geteuid() != 0) {
        std::printf("Probe accuracy over a 2 x 10 ms link: skipped (needs root)\n");
        return nullptr;
    }
    auto link = std::make_unique<TunLink>(10, 60);
    if (!link->ok()) {
        std::printf("Probe accuracy over a 2 x 10 ms link: skipped (%s)\n", qPrintable(link->error()));
        return nullptr;
    }
    if (!link->enterA()) {
        std::printf("Probe accuracy: cannot enter the namespace\n");
        return nullptr;
    }
    return link;
}

// The first probe of this process, and a raw connect right after it: "first <probe ms>
// <raw ms> <link's first ms>". The link's first handshake, a raw connect made before, is
// slow of itself (the relay's first packets, measured: a median 3.5 ms more); a program's
// first probe goes over a link that is already in use.
int firstOverTheLink()
{
    const std::unique_ptr<TunLink> link = enterLink();
    if (!link)
        return 1;
    const QByteArray host = link->addressB().toLatin1();
    const auto linkFirst = rawConnectMs(host.constData(), link->port());
    const auto first = runTask(tcpRtt({QString::fromLatin1(host), link->port()}));
    const auto raw = rawConnectMs(host.constData(), link->port());
    link->leave();
    if (!first || !*first || !raw || !linkFirst)
        return 1;
    std::printf("first %.4f %.4f %.4f\n", **first, *raw, *linkFirst);
    return 0;
}

// The link's one-off delays (a relay thread that waits for a core) are as large as the
// goal, so a single first probe says little: each of several fresh processes takes its
// first probe, and their median is set against the median of the raw connects beside them.
int overTheLink()
{
    constexpr int processes = 7;
    std::vector<double> firsts, raws;
    std::printf("First probe of a fresh process over the link, %d processes (load average %s)\n", processes,
                loadAverage().c_str());
    for (int i = 0; i < processes; ++i) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--first")});
        if (!child.waitForFinished(60000)) {
            child.kill();
            child.waitForFinished(5000);
        }
        const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
        if (child.exitCode() != 0 || fields.size() != 4 || fields[0] != "first") {
            std::printf("  process %d: no first probe\n", i + 1);
            continue;
        }
        firsts.push_back(fields[1].toDouble());
        raws.push_back(fields[2].toDouble());
        std::printf("  process %d: first tcpRtt %.4f ms, raw connect beside it %.4f ms (the link's first "
                    "handshake, before both: %.4f ms)\n",
                    i + 1, firsts.back(), raws.back(), fields[3].toDouble());
    }
    const std::unique_ptr<TunLink> link = enterLink();
    if (!link)
        return 0;
    const QByteArray host = link->addressB().toLatin1();
    const Figures next = alternate(host.constData(), link->port(), 20);
    if (!firsts.empty()) {
        const double firstOff = medianOf(firsts) - medianOf(raws);
        const double nextOff = medianOf(next.probe) - medianOf(next.raw);
        const bool met = std::abs(firstOff) <= 0.3 && std::abs(nextOff) <= 0.3;
        std::printf("  first probes median %.4f ms, raw median %.4f ms; the next 20 of one process: tcpRtt median "
                    "%.4f ms, raw median %.4f ms\n",
                    medianOf(firsts), medianOf(raws), medianOf(next.probe), medianOf(next.raw));
        std::printf("  first minus raw %+.4f ms, next 20 minus raw %+.4f ms (goal within 0.30 ms): %s\n\n", firstOff,
                    nextOff, met ? "met" : "NOT met");
    }
    const Figures f = alternate(host.constData(), link->port(), 150);
    link->leave();
    print("Probe accuracy over a link delaying 10 ms each way", f);
    const double error = medianOf(f.probe) - 20.0;
    std::printf("  tcpRtt median minus 20 ms: %+.4f ms (goal within 0.3 ms): %s\n", error,
                std::abs(error) <= 0.3 ? "met" : "NOT met");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().contains(QStringLiteral("--first")))
        return firstOverTheLink();
    return app.arguments().contains(QStringLiteral("--link")) ? overTheLink() : loopback();
}
