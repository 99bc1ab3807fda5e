#pragma once

// Building blocks for tests that make their own small networks: bounded runs of system
// programs, network namespaces that are removed however the test ends, child processes
// stopped by PID, and sockets opened inside another namespace.
//
// Everything here needs root and the `ip` program; callers skip themselves otherwise.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <optional>
#include <vector>

namespace lab {

struct RunResult
{
    int exitCode = -1; // -1: could not start, crashed or timed out
    QByteArray standardOutput;
    QByteArray standardError;
    bool ok() const { return exitCode == 0; }
};

// Runs a program (no shell) and waits at most `limit`; a program past its limit is killed.
RunResult run(const QStringList &command, std::chrono::milliseconds limit = std::chrono::seconds(10));
// The same, failing with a message that names the command when it does not exit 0.
QString runOk(const QStringList &command, std::chrono::milliseconds limit = std::chrono::seconds(10));

bool isRoot();
bool haveProgram(const QString &name);

// "<prefix><pid>": unique per test process, short enough for interface names.
QString uniqueName(const QString &prefix);

// Deletes namespaces named "<prefix><pid>" whose process no longer runs, with their
// /etc/netns folders: what a killed earlier run left behind.
void removeStaleNamespaces(const QString &prefix);

// Kills, by PID, every process still running inside the namespace (what a crashed test
// left there); our own process is spared.
void stopProcessesIn(const QString &netns);

// A network namespace with loopback up; deleted (and its /etc/netns/NAME folder) when
// this object goes.
class Namespace
{
public:
    explicit Namespace(QString name);
    ~Namespace();
    Namespace(const Namespace &) = delete;
    Namespace &operator=(const Namespace &) = delete;

    const QString &name() const { return m_name; }
    bool ok() const { return m_ok; }
    // `ip netns exec NAME` followed by the command.
    QStringList exec(const QStringList &command) const;
    // Writes /etc/netns/NAME/<file>, which `ip netns exec` shows as /etc/<file>.
    bool writeEtcFile(const QString &file, const QByteArray &content) const;

private:
    QString m_name;
    bool m_ok = false;
};

// A long-running child process, stopped by its PID (SIGTERM, then SIGKILL) when asked
// or when this object goes.
class Child
{
public:
    Child() = default;
    ~Child() { stop(); }
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;

    // Output goes to `logFile`, or where ours goes when it is empty.
    bool start(const QStringList &command, const QString &logFile = {});
    void stop();
    // Waits for the child to end by itself; its exit code, or 1 when it was killed.
    int wait();
    pid_t pid() const { return m_pid; }
    bool running() const;

private:
    pid_t m_pid = -1;
};

// The routed lab of the namespace tests: an "app" namespace (appAddress/24, its default
// route and resolver at routerAddress) joined by a veth pair to a "router" namespace
// (routerAddress/24). runInRoutedLab builds it, runs this program again inside the app
// namespace with the names in the environment (PELINOR_LAB_APP_NS, PELINOR_LAB_APP_LINK,
// PELINOR_LAB_ROUTER_NS, PELINOR_LAB_ROUTER_LINK), waits for that run, then stops every
// process left in either namespace and removes both, however the run ended. The inner
// run's exit code; 1 when the lab could not be built.
inline constexpr char appAddress[] = "10.77.0.1";
inline constexpr char routerAddress[] = "10.77.0.2";
int runInRoutedLab(int argc, char **argv);
// True inside the run that runInRoutedLab started.
bool insideRoutedLab();

// dnsmasq in the router namespace, the app namespace's resolver: it answers the names
// of `hosts` ("10.77.0.2 router.test" lines) under .test and keeps its log and pid file
// in `dir`. Empty once it answers (asked from the app namespace), else what went wrong.
QString startRouterDns(Child &dnsmasq, const QString &routerNs, const QString &dir, const QByteArray &hosts);

// A socket of `type` (SOCK_STREAM, SOCK_DGRAM) created inside the namespace, usable from
// this process; -1 on failure. The kernel keeps a socket in the namespace it was made in.
int socketInNamespace(const QString &netns, int type);
// A TCP listening socket bound to address:port inside the namespace; -1 on failure.
int listenInNamespace(const QString &netns, const QString &address, quint16 port);

} // namespace lab

namespace lab {

// Passes every packet read from one of two TUN descriptors on to the other after
// `delayMs`, until `stop` is set or `maxSeconds` have gone by. Blocks: run it on a thread.
void relayDelayed(int fdA, int fdB, int delayMs, int maxSeconds, const std::atomic<bool> &stop);

// Two TUN devices, one in each of two namespaces, joined by a relay thread that passes
// every packet on after `delayMs` (each way): a link with a known round trip, which the
// kernel here cannot make (no netem). The relay ends by itself after `maxSeconds`, or
// when this object goes (the devices go with it).
class DelayRelay
{
public:
    DelayRelay(const QString &nsA, const QString &nameA, const QString &nsB, const QString &nameB, int delayMs,
               int maxSeconds);
    ~DelayRelay();
    DelayRelay(const DelayRelay &) = delete;
    DelayRelay &operator=(const DelayRelay &) = delete;
    bool ok() const { return m_ok; }

private:
    void relay();
    int m_a = -1, m_b = -1;
    int m_delayMs;
    int m_maxSeconds;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    bool m_ok = false;
};

// A chain of namespaces routed one to the next for path traces: node 0 is the app, the
// last node the target, the ones between are routers that forward (and answer expired
// probes from their address on the incoming link). Link i joins node i (".1") and node
// i+1 (".2") in the /24 `subnets[i]` ("10.80.1" for 10.80.1.0/24). The routers' ICMP
// rate limit is off so that probes may come faster than once a second. Everything is
// removed when the object goes; enterApp() moves the calling thread into the app node
// until leave() or the end.
class RouterChain
{
public:
    // `delayedLink` (when not negative) is a DelayRelay of `delayMs` each way instead of a
    // veth pair: every hop past it answers that much later.
    explicit RouterChain(const QStringList &subnets, int delayedLink = -1, int delayMs = 0);
    ~RouterChain();
    RouterChain(const RouterChain &) = delete;
    RouterChain &operator=(const RouterChain &) = delete;

    bool ok() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    int nodes() const { return int(m_nodes.size()); }
    const Namespace &node(int index) const { return *m_nodes[size_t(index)]; }
    // The address hop `hop` answers from (1 = the first router); the target's for the last.
    QString hopAddress(int hop) const;
    QString targetAddress() const { return hopAddress(nodes() - 1); }
    // Node `index`'s interface towards the app (index >= 1) or away from it.
    QString inwardLink(int index) const;
    QString outwardLink(int index) const;
    // `ip netns exec NODE iptables ARGS`; empty on success, else what went wrong.
    QString iptables(int index, const QStringList &args) const;
    bool enterApp();
    void leave();

private:
    QStringList m_subnets;
    std::vector<std::unique_ptr<Namespace>> m_nodes;
    QString m_error;
    int m_origin = -1;
    std::unique_ptr<DelayRelay> m_relay;
};

} // namespace lab
