/*
 * Tries the network checks on real packets: resolvers and a listener run as child processes in a
 * router namespace, the checks run in this process, and the tests compare findings and packet
 * counts with what that network must produce. When not yet inside the lab, main hands the whole
 * run over to it if the tools are there. initTestCase then starts the two resolvers that several
 * tests share. The tests run in the order they are declared, and that matters at the end: the test
 * without IPv6 must come before the one that adds IPv6 addresses, because those stay in place.
 */
#include "net/checkup/dns_check.h"
#include "net/checkup/ipv6_check.h"
#include "net/checkup/mtu_check.h"

#include "coro_wait.h"
#include "lab_net.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

using testing_support::awaitTask;
using namespace std::chrono_literals;

namespace {

// An unset variable gives an empty string and no error, so a missing name would show only when a
// command built from it fails.
QString env(const char *name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

const QString router = QLatin1String(lab::routerAddress);
// Both ends take an address from the documentation prefix and share one /64, so each is on-link
// for the other and no route has to be added.
const QString app6 = QStringLiteral("2001:db8:77::1");
const QString router6 = QStringLiteral("2001:db8:77::2");
constexpr quint16 kIpv6Port = 8443;
// The resolvers share the router's address, so each one besides the ordinary resolver on port 53
// needs a port of its own.
constexpr quint16 kRewritingPort = 5353;
constexpr quint16 kSizePort = 5354;

// Runs `command` (bounded) until it exits 0, at most `limit`.
bool waitFor(const QStringList &command, std::chrono::milliseconds limit)
{
    QElapsedTimer waited;
    waited.start();
    // The time is looked at before each try, so a try begun just inside the limit may still use
    // its own 3 s.
    while (waited.elapsed() < limit.count()) {
        if (lab::run(command, 3s).ok())
            return true;
        // The pause keeps the loop from spinning while a freshly started server opens its port.
        QThread::msleep(50);
    }
    return false;
}

} // namespace

// The checks against the lab's router namespace: its dnsmasq, a copy that rewrites
// every name, a link that drops big packets without a word, and IPv6 with and without.
class CheckupLabTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A skip or a failure here keeps the tests from running at all, so they can rely on both
    // shared resolvers answering.
    void initTestCase()
    {
        if (!lab::insideRoutedLab())
            QSKIP("needs root, iproute2, dnsmasq, iptables and python3 to build the lab");
        m_routerNs = env("PELINOR_LAB_ROUTER_NS");
        m_routerLink = env("PELINOR_LAB_ROUTER_LINK");
        m_appLink = env("PELINOR_LAB_APP_LINK");
        QVERIFY(m_dir.isValid());
        // The hosts line gives this resolver the one name that the DNS tests use as known. The
        // returned text is empty on success and otherwise becomes the failure message.
        const QString dns = lab::startRouterDns(m_dnsmasq, m_routerNs, m_dir.path(), QByteArray(lab::routerAddress) + " router.test\n");
        QVERIFY2(dns.isEmpty(), qPrintable(dns));
        // The packet sizes are tried on a resolver that takes queries as big as a packet
        // (this dnsmasq's default limit is smaller).
        QVERIFY(m_sizeTarget.start({QStringLiteral("ip"), QStringLiteral("netns"), QStringLiteral("exec"), m_routerNs,
                                    QStringLiteral("dnsmasq"), QStringLiteral("--keep-in-foreground"),
                                    QStringLiteral("--conf-file=/dev/null"), QStringLiteral("--no-resolv"),
                                    QStringLiteral("--no-hosts"), QStringLiteral("--local=/test/"),
                                    QStringLiteral("--edns-packet-max=4096"), QStringLiteral("--listen-address=") + router,
                                    QStringLiteral("--bind-interfaces"), QStringLiteral("--port=%1").arg(kSizePort),
                                    QStringLiteral("--user=root"),
                                    QStringLiteral("--pid-file=") + m_dir.path() + QStringLiteral("/size.pid")},
                                   m_dir.path() + QStringLiteral("/size.log")));
        // dig exits 0 for any reply, NXDOMAIN included, so a name that does not exist is enough to
        // show that the resolver listens.
        QVERIFY(waitFor({QStringLiteral("dig"), QStringLiteral("+time=1"), QStringLiteral("+tries=1"), QStringLiteral("-p"),
                         QString::number(kSizePort), QStringLiteral("@") + router, QStringLiteral("nothing.test")},
                        5s));
    }
    // The rewriting resolver and the listener are stopped here too, because a failed comparison
    // returns from a test at once and may skip the stop inside it.
    void cleanupTestCase()
    {
        m_rewriting.stop();
        m_listener.stop();
        m_sizeTarget.stop();
        m_dnsmasq.stop();
    }

    // The known name comes from the hosts line given in initTestCase; the fresh name is made up
    // under the same domain, where an honest resolver has nothing to give.
    void honestResolverIsFine()
    {
        DnsCheckSetup setup;
        setup.server = router;
        setup.knownName = QStringLiteral("router.test");
        setup.freshDomain = QStringLiteral("test");
        const CheckFinding finding = awaitTask(checkDns(setup, std::make_shared<CheckCounter>()), 10s);
        QCOMPARE(finding.status, CheckStatus::fine);
        QVERIFY2(finding.finding.startsWith(QStringLiteral("Your DNS server 10.77.0.2 answers honestly")),
                 qPrintable(finding.finding));
    }

    void rewritingResolverIsNamed()
    {
        // The resolver gives one fixed address for every name, so the fresh name gets an address
        // where an honest server says NXDOMAIN.
        QVERIFY(m_rewriting.start({QStringLiteral("ip"), QStringLiteral("netns"), QStringLiteral("exec"), m_routerNs,
                                   QStringLiteral("dnsmasq"), QStringLiteral("--keep-in-foreground"),
                                   QStringLiteral("--conf-file=/dev/null"), QStringLiteral("--no-resolv"),
                                   QStringLiteral("--no-hosts"), QStringLiteral("--address=/#/10.9.9.9"),
                                   QStringLiteral("--listen-address=") + router, QStringLiteral("--bind-interfaces"),
                                   QStringLiteral("--port=%1").arg(kRewritingPort), QStringLiteral("--user=root"),
                                   QStringLiteral("--pid-file=") + m_dir.path() + QStringLiteral("/rewriting.pid")},
                                  m_dir.path() + QStringLiteral("/rewriting.log")));
        QVERIFY(waitFor({QStringLiteral("dig"), QStringLiteral("+short"), QStringLiteral("+time=1"), QStringLiteral("+tries=1"),
                         QStringLiteral("-p"), QString::number(kRewritingPort), QStringLiteral("@") + router,
                         QStringLiteral("nothing.test")},
                        5s));
        DnsCheckSetup setup;
        setup.server = router;
        setup.port = kRewritingPort;
        setup.knownName = QStringLiteral("router.test");
        setup.freshDomain = QStringLiteral("test");
        // The faster alternative rewrites failures as well: the honest one is named.
        setup.candidates = {DnsAlternative{router, kRewritingPort, QStringLiteral("Rewriting")},
                            DnsAlternative{router, 53, QStringLiteral("Honest")}};
        auto counter = std::make_shared<CheckCounter>();
        const CheckFinding finding = awaitTask(checkDns(setup, counter), 10s);
        // Stopped before the comparisons, since the first one that fails leaves the function.
        m_rewriting.stop();
        QCOMPARE(finding.status, CheckStatus::problem);
        QVERIFY2(finding.finding.contains(QStringLiteral("rewrites failures")), qPrintable(finding.finding));
        QCOMPARE(finding.advice, QStringLiteral("Use an honest DNS server: Honest."));
        // Three packets go to the resolver under test and one to each alternative asked: 3 + 1 + 1
        // = 5.
        QCOMPARE(counter->packets(), 5);
    }

    void fullSizePacketsPassACleanLink()
    {
        auto counter = std::make_shared<CheckCounter>();
        const auto result = awaitTask(probePathMtu(router, kSizePort, 800ms, counter), 15s);
        QVERIFY(result.has_value());
        QCOMPARE(result->linkMtu, 1500);
        QCOMPARE(result->largest, 1500);
        QCOMPARE(mtuFinding(result).status, CheckStatus::fine);
        // An answer to the first full-size packet settles the matter, so no smaller size is tried.
        QCOMPARE(counter->packets(), 1);
        // The count is in whole IP packets: a query of 1472 bytes plus 28 bytes of IPv4 and UDP
        // headers.
        QCOMPARE(counter->bytes(), 1500);
    }

    // A query limit of 1232 bytes means IP packets of up to 1260 with the 28 bytes of headers.
    // Larger probes get no answer although the link carries them, and the check must not blame the
    // path for that.
    void aResolverLimitIsNoBlackHole()
    {
        // The lab's first dnsmasq keeps its default limit on query size.
        const CheckFinding finding = awaitTask(checkPathMtu(router, 53, std::make_shared<CheckCounter>(), 400ms), 20s);
        QCOMPARE(finding.status, CheckStatus::couldNotCheck);
        QVERIFY2(finding.finding.contains(QStringLiteral("1232 bytes")), qPrintable(finding.finding));
    }

    // The rule counts the whole IP packet, so 1000 bytes still pass and 1001 do not. Halving
    // between 576 and 1500 then ends at 994, which is why the texts below are compared only up to
    // "99".
    void aBlackHoleIsFoundAndSized()
    {
        // Big packets vanish at the router's door, and nothing says why.
        const QStringList rule{QStringLiteral("INPUT"), QStringLiteral("-i"), m_routerLink, QStringLiteral("-p"),
                               QStringLiteral("udp"), QStringLiteral("--dport"), QString::number(kSizePort), QStringLiteral("-m"), QStringLiteral("length"), QStringLiteral("--length"),
                               QStringLiteral("1001:65535"), QStringLiteral("-j"), QStringLiteral("DROP")};
        const QString added = lab::runOk(QStringList{QStringLiteral("ip"), QStringLiteral("netns"), QStringLiteral("exec"),
                                                     m_routerNs, QStringLiteral("iptables"), QStringLiteral("-I")}
                                         + rule);
        QVERIFY2(added.isEmpty(), qPrintable(added));
        auto counter = std::make_shared<CheckCounter>();
        QElapsedTimer clock;
        clock.start();
        const CheckFinding finding = awaitTask(checkPathMtu(router, kSizePort, counter, 400ms), 20s);
        // The time is read before the rule is removed, so that running iptables is not charged to
        // the check.
        const qint64 ms = clock.elapsed();
        // Deleting needs exactly the arguments used for inserting, hence the shared list. It
        // happens before the comparisons, so a failing one cannot leave the rule behind for later
        // tests.
        lab::run(QStringList{QStringLiteral("ip"), QStringLiteral("netns"), QStringLiteral("exec"), m_routerNs,
                             QStringLiteral("iptables"), QStringLiteral("-D")}
                 + rule);
        QCOMPARE(finding.status, CheckStatus::problem);
        // The search stops within 8 bytes of the real limit.
        QVERIFY2(finding.finding.startsWith(QStringLiteral("Packets larger than 99")), qPrintable(finding.finding));
        QVERIFY2(finding.advice.startsWith(QStringLiteral("Set this connection's MTU to 99")), qPrintable(finding.advice));
        // Two tries at full size, one at 576 and seven halving steps make ten.
        QVERIFY2(counter->packets() <= 10, qPrintable(QString::number(counter->packets())));
        // Five of those ten go unanswered (1500 twice, 1038, 1009 and 1001), at 400 ms each about
        // 2 s of waiting; the rest is room for a busy machine.
        QVERIFY2(ms < 8000, qPrintable(QString::number(ms)));
    }

    // The same unreachable address is checked twice, and only the flag for having IPv6 differs.
    // Without IPv6 the failure is expected and fine; with it, the failure is worth a look.
    void noIpv6IsAFindingNotAProblem()
    {
        QVERIFY(!hasGlobalIpv6());
        const CheckFinding none = awaitTask(checkIpv6({QHostAddress(router6)}, kIpv6Port, hasGlobalIpv6(),
                                                      std::make_shared<CheckCounter>(), 500ms));
        QCOMPARE(none.status, CheckStatus::fine);
        QCOMPARE(none.finding, QStringLiteral("This network has no IPv6; everything goes over IPv4, which is fine."));
        // An address that leads nowhere is another matter.
        const CheckFinding broken = awaitTask(checkIpv6({QHostAddress(router6)}, kIpv6Port, true,
                                                        std::make_shared<CheckCounter>(), 500ms));
        QCOMPARE(broken.status, CheckStatus::worthALook);
    }

    void routedIpv6Works()
    {
        const auto ip = [](QStringList args) { return lab::runOk(QStringList{QStringLiteral("ip")} + args); };
        // Without nodad the address would stay tentative while the kernel looks for duplicates,
        // and could not be used at once.
        QCOMPARE(ip({QStringLiteral("-6"), QStringLiteral("addr"), QStringLiteral("add"), app6 + QStringLiteral("/64"),
                     QStringLiteral("dev"), m_appLink, QStringLiteral("nodad")}),
                 QString());
        QCOMPARE(ip({QStringLiteral("-n"), m_routerNs, QStringLiteral("-6"), QStringLiteral("addr"), QStringLiteral("add"),
                     router6 + QStringLiteral("/64"), QStringLiteral("dev"), m_routerLink, QStringLiteral("nodad")}),
                 QString());
        // The script never accepts: the kernel completes the handshake for a listening socket, and
        // that is all the check needs. The sleep keeps the socket open and also ends the script by
        // itself.
        const QString listen = QStringLiteral("import socket,time\n"
                                              "s=socket.socket(socket.AF_INET6)\n"
                                              "s.setsockopt(socket.SOL_SOCKET,socket.SO_REUSEADDR,1)\n"
                                              "s.bind(('%1',%2))\n"
                                              "s.listen(16)\n"
                                              "time.sleep(30)\n")
                                   .arg(router6)
                                   .arg(kIpv6Port);
        QVERIFY(m_listener.start({QStringLiteral("ip"), QStringLiteral("netns"), QStringLiteral("exec"), m_routerNs,
                                  QStringLiteral("/usr/bin/python3"), QStringLiteral("-c"), listen}));
        // Python takes a moment to start, so the test waits until ss shows the port listening;
        // connecting earlier would be refused.
        QVERIFY(waitFor({QStringLiteral("sh"), QStringLiteral("-c"),
                         QStringLiteral("ip netns exec %1 ss -Hltn | grep -q ':%2'").arg(m_routerNs).arg(kIpv6Port)},
                        5s));
        QVERIFY(hasGlobalIpv6());
        auto counter = std::make_shared<CheckCounter>();
        const CheckFinding finding =
            awaitTask(checkIpv6({QHostAddress(router6)}, kIpv6Port, hasGlobalIpv6(), counter, 2s));
        m_listener.stop();
        QCOMPARE(finding.status, CheckStatus::fine);
        QVERIFY2(finding.finding.startsWith(QStringLiteral("IPv6 works: a connection to 2001:db8:77::2 took")),
                 qPrintable(finding.finding));
        // The one connection attempt counts as one packet.
        QCOMPARE(counter->packets(), 1);
    }

private:
    QString m_routerNs;
    QString m_routerLink;
    QString m_appLink;
    // Declared before the child processes, so it is destroyed after them: their logs and pid files
    // lie in this directory.
    QTemporaryDir m_dir;
    lab::Child m_dnsmasq;
    lab::Child m_rewriting;
    lab::Child m_listener;
    lab::Child m_sizeTarget;
};

// Outside the lab, and with root and the tools at hand, the run is passed on with its arguments
// and the result is returned. Otherwise the tests run right here, and initTestCase skips them if
// this is not the lab.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool inside = lab::insideRoutedLab();
    const bool canBuild = lab::isRoot() && lab::haveProgram(QStringLiteral("ip"))
                          && lab::haveProgram(QStringLiteral("dnsmasq")) && lab::haveProgram(QStringLiteral("iptables"))
                          && lab::haveProgram(QStringLiteral("dig")) && lab::haveProgram(QStringLiteral("python3"));
    if (!inside && canBuild)
        return lab::runInRoutedLab(argc, argv);
    CheckupLabTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "checkup_lab_test.moc"
