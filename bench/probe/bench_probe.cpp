// Probe overhead and accuracy: tcpRtt against a raw non-blocking connect to the same
// listener, on loopback and over a link with a known 20 ms round trip.
//   bench_probe           loopback figures
//   bench_probe --link    the link's figures, its first probe the first of the process

#include "net/probe/tcp_rtt.h"

#include "bench_driver.h"
#include "tun_link.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <fstream>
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

// In a process of its own, so that its first probe is the process's first, as after a
// fresh start of the program.
int overTheLink()
{
    if (::geteuid() != 0) {
        std::printf("Probe accuracy over a 2 x 10 ms link: skipped (needs root)\n");
        return 0;
    }
    TunLink link(10, 60);
    if (!link.ok()) {
        std::printf("Probe accuracy over a 2 x 10 ms link: skipped (%s)\n", qPrintable(link.error()));
        return 0;
    }
    if (!link.enterA()) {
        std::printf("Probe accuracy: cannot enter the namespace\n");
        return 1;
    }
    const QByteArray host = link.addressB().toLatin1();
    firstProbe("First probe of a fresh process, over the link", host.constData(), link.port(), 0.3);
    const Figures f = alternate(host.constData(), link.port(), 150);
    link.leave();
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
    return app.arguments().contains(QStringLiteral("--link")) ? overTheLink() : loopback();
}
