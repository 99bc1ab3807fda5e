/*
 * Builds throwaway networks out of Linux network namespaces, and starts processes and opens
 * sockets inside them. Host commands go through run() and runOk(), mostly to the ip tool;
 * Namespace owns one namespace, while runInRoutedLab() and RouterChain join several with veth
 * pairs or with a DelayRelay. Names end in the process id of their maker, which is how
 * removeStaleNamespaces() tells leftovers from networks still in use. Code gets into a namespace
 * through "ip netns exec", through a short-lived thread that calls setns, or through enterApp(),
 * which moves the calling thread until leave().
 */
#include "lab_net.h"

#include "privileges.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <linux/if.h>
#include <linux/if_tun.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <deque>
#include <thread>
#include <vector>

namespace lab {

// The limit applies to starting and to finishing separately, so a call can take about twice as
// long. A command that is empty, does not start, times out or crashes leaves exitCode at
// RunResult's initial value. On a timeout the output collected so far is dropped.
RunResult run(const QStringList &command, std::chrono::milliseconds limit)
{
    RunResult result;
    if (command.isEmpty())
        return result;
    QProcess process;
    process.start(command.first(), command.mid(1));
    if (!process.waitForStarted(int(limit.count())))
        return result;
    if (!process.waitForFinished(int(limit.count()))) {
        process.kill();
        process.waitForFinished(2000);
        result.standardError = "timed out";
        return result;
    }
    result.standardOutput = process.readAllStandardOutput();
    result.standardError += process.readAllStandardError();
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    return result;
}

// An empty string means success, so callers can keep the result as their error text and test it
// with isEmpty().
QString runOk(const QStringList &command, std::chrono::milliseconds limit)
{
    const RunResult r = run(command, limit);
    if (r.ok())
        return {};
    return QStringLiteral("'%1' failed (%2): %3")
        .arg(command.join(QLatin1Char(' ')))
        .arg(r.exitCode)
        .arg(QString::fromLocal8Bit(r.standardError).trimmed());
}

bool isRoot()
{
    return testing_support::runningAsRoot();
}

bool haveProgram(const QString &name)
{
    return !QStandardPaths::findExecutable(name).isEmpty()
           || !QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")}).isEmpty();
}

// For process 4321 the prefix "plabA" gives "plabA4321". Prefixes used for links must stay short,
// because Linux allows an interface name 15 characters.
QString uniqueName(const QString &prefix)
{
    return prefix + QString::number(getpid());
}

void removeStaleNamespaces(const QString &prefix)
{
    const QStringList names = QDir(QStringLiteral("/run/netns")).entryList(QDir::Files | QDir::System);
    for (const QString &name : names) {
        if (!name.startsWith(prefix))
            continue;
        bool ok = false;
        // What follows the prefix must be a whole number: "plabA4321" gives 4321, and a name with
        // any other tail is left alone.
        const int pid = name.mid(prefix.size()).toInt(&ok);
        // Signal 0 delivers nothing and just asks whether the process exists. EPERM means that it
        // exists but belongs to someone else, so its namespace is kept as well.
        if (!ok || (kill(pid, 0) == 0 || errno == EPERM))
            continue;
        // Processes go first: deleting the name of a namespace does not end it while a process
        // still runs inside.
        stopProcessesIn(name);
        run({QStringLiteral("ip"), QStringLiteral("netns"), QStringLiteral("del"), name});
        QDir(QStringLiteral("/etc/netns/") + name).removeRecursively();
    }
}

void stopProcessesIn(const QString &netns)
{
    // The tool prints one process id per line. If it fails, for example because the namespace is
    // gone, there is nothing to parse and nothing is killed.
    const RunResult r = run({QStringLiteral("ip"), QStringLiteral("netns"), QStringLiteral("pids"), netns});
    const QStringList pids = QString::fromLatin1(r.standardOutput).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &text : pids) {
        bool ok = false;
        const pid_t pid = text.trimmed().toInt(&ok);
        // The caller may itself be in the namespace after RouterChain::enterApp(), so its own id
        // is skipped.
        if (ok && pid > 1 && pid != getpid())
            kill(pid, SIGKILL);
    }
}

Namespace::Namespace(QString name)
    : m_name(std::move(name))
{
    m_ok = runOk({QStringLiteral("ip"), QStringLiteral("netns"), QStringLiteral("add"), m_name}).isEmpty()
           && runOk({QStringLiteral("ip"), QStringLiteral("-n"), m_name, QStringLiteral("link"), QStringLiteral("set"),
                     QStringLiteral("lo"), QStringLiteral("up")})
                  .isEmpty();
}

Namespace::~Namespace()
{
    run({QStringLiteral("ip"), QStringLiteral("netns"), QStringLiteral("del"), m_name});
    QDir(QStringLiteral("/etc/netns/") + m_name).removeRecursively();
}

// Only builds the command line, for example "ip netns exec NAME dig ..."; the caller passes it to
// run(), runOk() or Child::start().
QStringList Namespace::exec(const QStringList &command) const
{
    return QStringList{QStringLiteral("ip"), QStringLiteral("netns"), QStringLiteral("exec"), m_name} + command;
}

bool Namespace::writeEtcFile(const QString &file, const QByteArray &content) const
{
    // "ip netns exec" mounts the files of this directory over their namesakes in /etc for the
    // command it runs. A file therefore has to be written before the command that should see it
    // starts.
    const QString dir = QStringLiteral("/etc/netns/") + m_name;
    if (!QDir().mkpath(dir))
        return false;
    QFile out(dir + QLatin1Char('/') + file);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(content) == content.size();
}

// Replaces a child that is still held. True means that the fork succeeded, not that the program
// runs: a failed exec shows up later as exit code 127 from wait().
bool Child::start(const QStringList &command, const QString &logFile)
{
    stop();
    const QByteArray log = QFile::encodeName(logFile);
    if (command.isEmpty())
        return false;
    // Resolved before fork: the path search allocates, which a forked child must not.
    QString program = QStandardPaths::findExecutable(command.first());
    if (program.isEmpty())
        program = QStandardPaths::findExecutable(command.first(), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (program.isEmpty())
        return false;
    QByteArray programPath = QFile::encodeName(program);
    QList<QByteArray> args;
    for (const QString &arg : command)
        args.append(arg.toLocal8Bit());
    // These pointers refer to the buffers of `args`, which must stay unchanged until exec. The
    // array is completed before the fork because filling it allocates; execv needs the closing
    // null pointer.
    std::vector<char *> argv;
    for (QByteArray &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        // Child: only async-signal-safe calls until exec.
        const int fd = log.isEmpty() ? -1 : open(log.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        // Without a log file the child goes on writing to the caller's own output.
        if (fd >= 0) {
            dup2(fd, STDOUT_FILENO);
            dup2(fd, STDERR_FILENO);
        }
        // Input comes from /dev/null so that the child cannot take or wait for the input of the
        // test run.
        const int null = open("/dev/null", O_RDONLY);
        if (null >= 0)
            dup2(null, STDIN_FILENO);
        execv(programPath.constData(), argv.data());
        // _exit leaves without running the exit handlers and stdio flushes copied from the parent,
        // which would otherwise happen twice.
        _exit(127);
    }
    m_pid = pid;
    return true;
}

bool Child::running() const
{
    if (m_pid <= 0)
        return false;
    int status = 0;
    // With WNOHANG waitpid returns 0 just while the child is alive; an ended child gives its id
    // and an error gives -1, and both count as not running.
    return waitpid(m_pid, &status, WNOHANG) == 0;
}

// Blocks without a limit. The result is the child's exit code, or 1 when there is no child or a
// signal ended it.
int Child::wait()
{
    if (m_pid <= 0)
        return 1;
    int status = 0;
    // A signal handled by this process can interrupt the wait, which is then simply repeated.
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

void Child::stop()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    // 50 rounds of 20 ms give the child about one second to react to SIGTERM before SIGKILL. A
    // negative result means there is no such child left to wait for, so the id is dropped too.
    for (int i = 0; i < 50; ++i) {
        int status = 0;
        const pid_t r = waitpid(m_pid, &status, WNOHANG);
        if (r == m_pid || r < 0) {
            m_pid = -1;
            return;
        }
        usleep(20000);
    }
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

// Runs this same program a second time inside a two-namespace network and returns its exit code.
// The outer process builds the network and waits; the inner one finds insideRoutedLab() true and
// can go on to the tests. A failure in the set-up or the start leaves the status at 1.
int runInRoutedLab(int argc, char **argv)
{
    removeStaleNamespaces(QStringLiteral("plabA"));
    removeStaleNamespaces(QStringLiteral("plabR"));
    int status = 1;
    Namespace app(uniqueName(QStringLiteral("plabA")));
    Namespace router(uniqueName(QStringLiteral("plabR")));
    const QString appLink = uniqueName(QStringLiteral("plA"));
    const QString routerLink = uniqueName(QStringLiteral("plR"));
    const QString a = app.name();
    const QString r = router.name();
    QString error = app.ok() && router.ok() ? QString() : QStringLiteral("could not create the namespaces");
    // The order matters. The veth pair is created in the current namespace and its ends are moved
    // out; addresses come after the move, because moving an interface clears them. The default
    // route is last, since its gateway must be reachable over a link that is up.
    const QList<QStringList> steps{
        {"link", "add", appLink, "type", "veth", "peer", "name", routerLink},
        {"link", "set", appLink, "netns", a},
        {"link", "set", routerLink, "netns", r},
        {"-n", a, "addr", "add", QStringLiteral("%1/24").arg(QLatin1String(appAddress)), "dev", appLink},
        {"-n", r, "addr", "add", QStringLiteral("%1/24").arg(QLatin1String(routerAddress)), "dev", routerLink},
        {"-n", a, "link", "set", appLink, "up"},
        {"-n", r, "link", "set", routerLink, "up"},
        {"-n", a, "route", "add", "default", "via", QLatin1String(routerAddress)},
    };
    // The first error stops the remaining steps from running and is the one reported.
    for (const QStringList &step : steps) {
        if (error.isEmpty())
            error = runOk(QStringList{QStringLiteral("ip")} + step);
    }
    if (error.isEmpty()
        && !app.writeEtcFile(QStringLiteral("resolv.conf"), QByteArray("nameserver ") + routerAddress + '\n'))
        error = QStringLiteral("could not write the lab's resolv.conf");
    if (!error.isEmpty()) {
        fprintf(stderr, "lab set-up failed: %s\n", qPrintable(error));
    } else {
        // The inner run gets the original arguments from index 1 on, so test selections and
        // options carry over.
        QStringList command = app.exec({QCoreApplication::applicationFilePath()});
        for (int i = 1; i < argc; ++i)
            command.append(QString::fromLocal8Bit(argv[i]));
        // Set before the fork so that the child inherits them. They tell the inner run the names
        // of namespaces and links, and the router's one is what insideRoutedLab() looks for.
        qputenv("PELINOR_LAB_APP_NS", a.toUtf8());
        qputenv("PELINOR_LAB_APP_LINK", appLink.toUtf8());
        qputenv("PELINOR_LAB_ROUTER_NS", r.toUtf8());
        qputenv("PELINOR_LAB_ROUTER_LINK", routerLink.toUtf8());
        Child inner;
        if (inner.start(command)) {
            // The child shares our output; wait for it without a limit of our own,
            // CTest's time limit bounds the whole run.
            status = inner.wait();
        }
    }
    // Whatever the tests left running is killed here, before the Namespace destructors delete the
    // two names on return.
    stopProcessesIn(r);
    stopProcessesIn(a);
    return status;
}

bool insideRoutedLab()
{
    return qEnvironmentVariableIsSet("PELINOR_LAB_ROUTER_NS");
}

// Starts dnsmasq in the router's namespace and returns an empty string once it answers, otherwise
// the reason. The first line of `hosts` doubles as the readiness check, so it must be an address,
// one space and a name.
QString startRouterDns(Child &dnsmasq, const QString &routerNs, const QString &dir, const QByteArray &hosts)
{
    QFile hostsFile(dir + QStringLiteral("/hosts"));
    if (!hostsFile.open(QIODevice::WriteOnly | QIODevice::Truncate) || hostsFile.write(hosts) != hosts.size())
        return QStringLiteral("could not write the hosts file");
    // Closing flushes the buffered text, so that dnsmasq finds the complete file when it starts.
    hostsFile.close();
    const QString router = QLatin1String(routerAddress);
    // "ip netns exec" turns into the command it is given, and --keep-in-foreground stops dnsmasq
    // from detaching. The process held by `dnsmasq` is thus the server itself, and stopping the
    // Child stops the server.
    if (!dnsmasq.start({QStringLiteral("ip"), QStringLiteral("netns"), QStringLiteral("exec"), routerNs,
                        QStringLiteral("dnsmasq"), QStringLiteral("--keep-in-foreground"),
                        QStringLiteral("--conf-file=/dev/null"), QStringLiteral("--no-resolv"),
                        QStringLiteral("--no-hosts"), QStringLiteral("--addn-hosts=") + hostsFile.fileName(),
                        QStringLiteral("--local=/test/"), QStringLiteral("--listen-address=") + router,
                        QStringLiteral("--bind-interfaces"), QStringLiteral("--port=53"), QStringLiteral("--user=root"),
                        QStringLiteral("--pid-file=") + dir + QStringLiteral("/dnsmasq.pid")},
                       dir + QStringLiteral("/dnsmasq.log")))
        return QStringLiteral("dnsmasq did not start");
    // Ready once it answers for the first name, which also proves the resolver path.
    const QString name = QString::fromLatin1(hosts).section(QLatin1Char('\n'), 0, 0).section(QLatin1Char(' '), 1, 1);
    const QByteArray expected = hosts.left(hosts.indexOf(' '));
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 5000) {
        // dig runs in the caller's namespace, not the router's, so the caller needs a route to the
        // router address.
        const RunResult dig = run({QStringLiteral("dig"), QStringLiteral("+short"), QStringLiteral("+time=1"),
                                   QStringLiteral("+tries=1"), QStringLiteral("@") + router, name},
                                  std::chrono::seconds(3));
        if (dig.ok() && dig.standardOutput.trimmed() == expected)
            return {};
        QThread::msleep(50);
    }
    return QStringLiteral("dnsmasq did not answer in the router namespace");
}

namespace {
// setns changes only the calling thread, so the switch happens in a short-lived thread
// and the socket it makes stays in that namespace after the thread is gone.
template <typename Fn>
int inNamespace(const QString &netns, Fn make)
{
    // Stays -1 when the namespace cannot be opened or entered, which callers see the same way as a
    // failed socket.
    int result = -1;
    std::thread worker([&] {
        const QByteArray path = QFile::encodeName(QStringLiteral("/run/netns/") + netns);
        const int nsFd = open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (nsFd < 0)
            return;
        if (setns(nsFd, CLONE_NEWNET) == 0)
            result = make();
        close(nsFd);
    });
    // Joining before the return is what allows the lambda to use the locals by reference and makes
    // `result` safe to read.
    worker.join();
    return result;
}
} // namespace

int socketInNamespace(const QString &netns, int type)
{
    // The caller owns the descriptor and must close it. It is marked close-on-exec so that
    // programs started later do not inherit it.
    return inNamespace(netns, [type] { return ::socket(AF_INET, type | SOCK_CLOEXEC, 0); });
}

int listenInNamespace(const QString &netns, const QString &address, quint16 port)
{
    const QByteArray addr = address.toLatin1();
    return inNamespace(netns, [&addr, port] {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return -1;
        const int one = 1;
        // Lets a test bind the port again while connections of an earlier listener are still in
        // TIME_WAIT.
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(port);
        if (inet_pton(AF_INET, addr.constData(), &sa.sin_addr) != 1
            || bind(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) != 0 || listen(fd, 64) != 0) {
            close(fd);
            return -1;
        }
        return fd;
    });
}

} // namespace lab

namespace lab {

namespace {

// Creates a TUN device in the namespace and returns its descriptor, or -1. The device is not made
// persistent, so it lasts as long as the descriptor stays open.
int openTunIn(const QString &netns, const QString &name)
{
    const QByteArray device = name.toLatin1();
    return inNamespace(netns, [&device] {
        const int fd = ::open("/dev/net/tun", O_RDWR | O_CLOEXEC);
        if (fd < 0)
            return -1;
        ifreq request{};
        // IFF_NO_PI leaves out the extra header in front of each packet. What is read from one
        // device is then a bare IP packet that can be written to the other unchanged.
        request.ifr_flags = IFF_TUN | IFF_NO_PI;
        std::snprintf(request.ifr_name, IFNAMSIZ, "%s", device.constData());
        if (::ioctl(fd, TUNSETIFF, &request) < 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    });
}

} // namespace

DelayRelay::DelayRelay(const QString &nsA, const QString &nameA, const QString &nsB, const QString &nameB, int delayMs,
                       int maxSeconds)
    : m_delayMs(delayMs)
    , m_maxSeconds(maxSeconds)
{
    m_a = openTunIn(nsA, nameA);
    m_b = openTunIn(nsB, nameB);
    // With one end missing no thread starts and ok() stays false; the destructor still closes the
    // end that was opened.
    if (m_a < 0 || m_b < 0)
        return;
    m_thread = std::thread([this] { relay(); });
    m_ok = true;
}

DelayRelay::~DelayRelay()
{
    // The thread is joined before the descriptors are closed, because the relay could otherwise
    // use a number already given to another file. It notices the flag after its current wait,
    // which is 20 ms when idle and at most about the link delay when packets are queued.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    for (int fd : {m_a, m_b})
        if (fd >= 0)
            ::close(fd);
}

void DelayRelay::relay()
{
    relayDelayed(m_a, m_b, m_delayMs, m_maxSeconds, m_stop);
}

// Carries packets both ways between two descriptors, each held back by delayMs, until `stop` is
// set or maxSeconds have passed. One queue serves both directions: the delay is the same for each
// packet, so the front is the next one due. With a delay of 50 ms, packets read at 0 and 10 ms
// leave at 50 and 60 ms.
void relayDelayed(int fdA, int fdB, int delayMs, int maxSeconds, const std::atomic<bool> &stop)
{
    using Clock = std::chrono::steady_clock;
    struct Packet
    {
        Clock::time_point due;
        int to;
        std::vector<char> data;
    };
    // Timer slack would add up to 50 us to every wake-up; the delay is the figure under test.
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
    const auto delay = std::chrono::milliseconds(delayMs);
    const auto end = Clock::now() + std::chrono::seconds(maxSeconds);
    std::deque<Packet> queue;
    // Each queued packet keeps only its own bytes: a link with a long delay holds
    // thousands of them at a time.
    std::vector<char> buffer(65536);
    pollfd fds[2] = {{fdA, POLLIN, 0}, {fdB, POLLIN, 0}};
    while (!stop && Clock::now() < end) {
        // An idle relay still wakes every 20 ms to look at the stop flag and the end time.
        auto wait = std::chrono::nanoseconds(std::chrono::milliseconds(20));
        // With packets waiting, sleep until the front one is due. An overdue packet would give a
        // negative time, which ppoll rejects, hence the lower bound of 0.
        if (!queue.empty())
            wait = std::max(std::chrono::nanoseconds(0), queue.front().due - Clock::now());
        // Splits the wait into seconds and nanoseconds: 50 ms becomes 0 s and 50000000 ns. ppoll
        // takes this directly, where poll would round to whole milliseconds.
        const timespec timeout{time_t(wait.count() / 1000000000), long(wait.count() % 1000000000)};
        if (::ppoll(fds, 2, &timeout, nullptr) > 0) {
            for (int i = 0; i < 2; ++i) {
                if (!(fds[i].revents & POLLIN))
                    continue;
                // A read from a TUN device yields one packet, and the 65536-byte buffer has room
                // for the largest IPv4 packet of 65535 bytes.
                const ssize_t n = ::read(fds[i].fd, buffer.data(), buffer.size());
                if (n > 0)
                    queue.push_back({Clock::now() + delay, i == 0 ? fdB : fdA, {buffer.begin(), buffer.begin() + n}});
            }
        }
        const auto now = Clock::now();
        while (!queue.empty() && queue.front().due <= now) {
            // The result is ignored on purpose: a packet the device does not take is lost, as on a
            // real link, and the relay goes on.
            [[maybe_unused]] const ssize_t written =
                ::write(queue.front().to, queue.front().data.data(), queue.front().data.size());
            queue.pop_front();
        }
    }
}

RouterChain::RouterChain(const QStringList &subnets, int delayedLink, int delayMs)
    : m_subnets(subnets)
{
    const int count = int(subnets.size()) + 1;
    for (int i = 0; i < count; ++i)
        removeStaleNamespaces(QStringLiteral("ptrc%1x").arg(i));
    for (int i = 0; i < count; ++i) {
        // The "x" separates the node index from the process id: node 1 of process 4321 is
        // "ptrc1x4321", which cannot be confused with node 14 of process 321.
        m_nodes.push_back(std::make_unique<Namespace>(uniqueName(QStringLiteral("ptrc%1x").arg(i))));
        if (!m_nodes.back()->ok())
            m_error = QStringLiteral("could not create namespace %1").arg(m_nodes.back()->name());
    }
    // Once m_error is set, this helper and the next one do nothing, so the first failure is kept
    // and later steps need no checks of their own.
    const auto ip = [this](const QStringList &args) {
        if (m_error.isEmpty())
            m_error = runOk(QStringList{QStringLiteral("ip")} + args);
    };
    // Run inside the node because the net.ipv4 settings changed here belong to each namespace
    // separately.
    const auto sysctl = [this](int node, const QString &setting) {
        if (m_error.isEmpty())
            m_error = runOk(m_nodes[size_t(node)]->exec({QStringLiteral("sysctl"), QStringLiteral("-qw"), setting}));
    };
    for (int i = 0; i + 1 < count; ++i) {
        const QString left = m_nodes[size_t(i)]->name(), right = m_nodes[size_t(i + 1)]->name();
        if (i == delayedLink) {
            if (m_error.isEmpty()) {
                // The relay lives as long as the chain, and a little longer than any test.
                m_relay = std::make_unique<DelayRelay>(left, outwardLink(i), right, inwardLink(i + 1), delayMs, 300);
                if (!m_relay->ok())
                    m_error = QStringLiteral("could not open the TUN devices of the delayed link");
            }
        } else {
            ip({"link", "add", outwardLink(i), "type", "veth", "peer", "name", inwardLink(i + 1)});
            ip({"link", "set", outwardLink(i), "netns", left});
            ip({"link", "set", inwardLink(i + 1), "netns", right});
        }
        // Both kinds of link end up with the same interface names, so addressing and bringing up
        // work alike for veth and TUN.
        ip({"-n", left, "addr", "add", subnets[i] + QStringLiteral(".1/24"), "dev", outwardLink(i)});
        ip({"-n", right, "addr", "add", subnets[i] + QStringLiteral(".2/24"), "dev", inwardLink(i + 1)});
        ip({"-n", left, "link", "set", outwardLink(i), "up"});
        ip({"-n", right, "link", "set", inwardLink(i + 1), "up"});
    }
    // Routes wait for this second loop because their gateways must be reachable over links that
    // are already up.
    for (int i = 0; i < count; ++i) {
        const QString name = m_nodes[size_t(i)]->name();
        // Out towards the target by default; the subnets behind, back towards the app.
        if (i + 1 < count)
            ip({"-n", name, "route", "add", "default", "via", subnets[i] + QStringLiteral(".2")});
        // Adds the subnets that are not directly attached on the app's side. Node 3 gets routes to
        // subnets 0 and 1 through .1 of subnet 2; subnet 2 itself is already known from the node's
        // own address.
        for (int back = 0; back + 1 < i; ++back)
            ip({"-n", name, "route", "add", subnets[back] + QStringLiteral(".0/24"), "via",
                subnets[i - 1] + QStringLiteral(".1")});
        // The target has nothing further out, so its default route points back towards the app.
        if (i == count - 1)
            ip({"-n", name, "route", "replace", "default", "via", subnets[i - 1] + QStringLiteral(".1")});
        // Nodes between the two ends must forward packets. The kernel also limits how fast it
        // sends ICMP errors; 0 lifts that limit, so closely spaced probes are not left unanswered
        // for that reason.
        if (i > 0 && i + 1 < count) {
            sysctl(i, QStringLiteral("net.ipv4.ip_forward=1"));
            sysctl(i, QStringLiteral("net.ipv4.icmp_ratelimit=0"));
        }
    }
    sysctl(count - 1, QStringLiteral("net.ipv4.icmp_ratelimit=0"));
}

RouterChain::~RouterChain()
{
    // The calling thread returns to its own namespace first, then the relay closes its devices and
    // the leftover processes are killed. The namespaces themselves are deleted afterwards, when
    // m_nodes is destroyed.
    leave();
    m_relay.reset();
    for (const auto &node : m_nodes)
        stopProcessesIn(node->name());
}

QString RouterChain::hopAddress(int hop) const
{
    // Hops count from 1: hop 1 is .2 of the first subnet, the address of node 1 that faces the
    // app. A hop outside the chain gives a bare ".2", since value() returns an empty string there.
    return m_subnets.value(hop - 1) + QStringLiteral(".2");
}

// The interface of a node that faces the app. Link i connects outwardLink(i) on node i with
// inwardLink(i + 1) on the next node.
QString RouterChain::inwardLink(int index) const
{
    return uniqueName(QStringLiteral("pti%1x").arg(index));
}

QString RouterChain::outwardLink(int index) const
{
    return uniqueName(QStringLiteral("pto%1x").arg(index));
}

// Applies the rule inside the given node and returns an empty string on success, otherwise the
// error text.
QString RouterChain::iptables(int index, const QStringList &args) const
{
    return runOk(node(index).exec(QStringList{QStringLiteral("iptables")} + args));
}

// Moves just the calling thread, so sockets it opens afterwards belong to the app's namespace
// while other existing threads stay where they are. leave() must be called on the same thread.
bool RouterChain::enterApp()
{
    // Opened once, before the first switch. A second enterApp() without leave() in between would
    // otherwise record the app's namespace as the place to return to.
    if (m_origin < 0)
        m_origin = open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
    const QByteArray path = QFile::encodeName(QStringLiteral("/run/netns/") + node(0).name());
    const int fd = open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool entered = setns(fd, CLONE_NEWNET) == 0;
    close(fd);
    return entered;
}

void RouterChain::leave()
{
    // Does nothing unless a switch was prepared. The reset to -1 below lets the destructor call
    // this again after an explicit leave().
    if (m_origin < 0)
        return;
    setns(m_origin, CLONE_NEWNET);
    close(m_origin);
    m_origin = -1;
}

} // namespace lab
