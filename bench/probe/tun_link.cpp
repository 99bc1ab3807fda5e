/*
 * Builds the two-namespace link in the constructor, runs it on two threads and takes it down in
 * the destructor. The constructing thread visits each namespace just long enough to open its
 * descriptors, then returns to where it started. TUN devices and sockets stay in the namespace
 * they were opened in, so the relay and accept threads can serve them from outside. A failed step
 * records its reason and leaves ok() false, with cleanup still left to the destructor.
 */
#include "tun_link.h"

#include "lab_net.h"

#include <QCoreApplication>
#include <QProcess>

#include <chrono>

#include <fcntl.h>
#include <linux/if.h>
#include <linux/if_tun.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

namespace {

bool ip(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("ip"), arguments) == 0;
}

// Moves only the calling thread. Closing the descriptor afterwards does not undo the move.
bool enter(const QString &ns)
{
    const int fd = ::open(("/var/run/netns/" + ns).toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::setns(fd, CLONE_NEWNET) == 0;
    ::close(fd);
    return ok;
}

int openTun(const char *name)
{
    const int fd = ::open("/dev/net/tun", O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return -1;
    ifreq request{};
    // IFF_NO_PI makes each read or write a bare IP packet, without the four-byte header TUN
    // otherwise puts in front.
    request.ifr_flags = IFF_TUN | IFF_NO_PI;
    std::snprintf(request.ifr_name, IFNAMSIZ, "%s", name);
    if (::ioctl(fd, TUNSETIFF, &request) < 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

using Clock = std::chrono::steady_clock;

} // namespace

TunLink::TunLink(int delayMs, int maxSeconds) : m_delayMs(delayMs), m_maxSeconds(maxSeconds)
{
    // The process id keeps concurrent runs apart, but two links alive in one process would ask for
    // the same names.
    const QString suffix = QString::number(QCoreApplication::applicationPid());
    m_nsA = "pelinor-bench-a-" + suffix;
    m_nsB = "pelinor-bench-b-" + suffix;
    // Must be opened before the first enter(), since it is the only way back.
    m_origin = ::open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
    if (!ip({"netns", "add", m_nsA}) || !ip({"netns", "add", m_nsB})) {
        fail("ip netns add failed (needs root)");
        return;
    }
    if (!enter(m_nsA) || (m_tunA = openTun("tunA")) < 0) {
        fail("cannot open the TUN device in namespace A");
        return;
    }
    if (!enter(m_nsB) || (m_tunB = openTun("tunB")) < 0) {
        fail("cannot open the TUN device in namespace B");
        return;
    }
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The zeroed address means any interface and a port picked by the kernel, so binding works
    // before tunB has its address; getsockname() then fetches the port.
    sockaddr_in any{};
    any.sin_family = AF_INET;
    socklen_t length = sizeof(any);
    if (::bind(m_listener, reinterpret_cast<sockaddr *>(&any), sizeof(any)) < 0 || ::listen(m_listener, 512) < 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&any), &length) < 0) {
        fail("cannot listen in namespace B");
        return;
    }
    m_port = ntohs(any.sin_port);
    ::setns(m_origin, CLONE_NEWNET);

    const bool configured = ip({"-n", m_nsA, "link", "set", "lo", "up"}) && ip({"-n", m_nsB, "link", "set", "lo", "up"})
        && ip({"-n", m_nsA, "addr", "add", "10.213.0.1/24", "dev", "tunA"})
        && ip({"-n", m_nsB, "addr", "add", "10.213.0.2/24", "dev", "tunB"})
        && ip({"-n", m_nsA, "link", "set", "tunA", "up"}) && ip({"-n", m_nsB, "link", "set", "tunB", "up"});
    if (!configured) {
        fail("cannot configure the TUN devices");
        return;
    }
    m_relay = std::thread([this] { relay(); });
    m_acceptor = std::thread([this] { acceptLoop(); });
    m_ok = true;
}

TunLink::~TunLink()
{
    // The threads use the descriptors closed below, so both must be joined first.
    m_stop = true;
    if (m_relay.joinable())
        m_relay.join();
    if (m_acceptor.joinable())
        m_acceptor.join();
    for (int fd : {m_tunA, m_tunB, m_listener})
        if (fd >= 0)
            ::close(fd);
    if (m_origin >= 0) {
        ::setns(m_origin, CLONE_NEWNET);
        ::close(m_origin);
    }
    ip({"netns", "del", m_nsA});
    ip({"netns", "del", m_nsB});
}

bool TunLink::fail(const QString &why)
{
    m_error = why;
    if (m_origin >= 0)
        ::setns(m_origin, CLONE_NEWNET);
    return false;
}

// Sockets belong to the namespace they are created in, so create them after this call and before
// leave().
bool TunLink::enterA()
{
    return enter(m_nsA);
}

bool TunLink::leave()
{
    return ::setns(m_origin, CLONE_NEWNET) == 0;
}

void TunLink::relay()
{
    lab::relayDelayed(m_tunA, m_tunB, m_delayMs, m_maxSeconds, m_stop);
}

void TunLink::acceptLoop()
{
    const auto end = Clock::now() + std::chrono::seconds(m_maxSeconds);
    while (!m_stop && Clock::now() < end) {
        pollfd p{m_listener, POLLIN, 0};
        // The 50 ms timeout bounds how long an idle loop takes to notice m_stop or the deadline.
        if (::poll(&p, 1, 50) == 1) {
            const int fd = ::accept(m_listener, nullptr, nullptr);
            if (fd >= 0)
                ::close(fd);
        }
    }
}
