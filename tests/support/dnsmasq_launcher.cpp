/*
 * Runs dnsmasq as a child process and reports it ready once it has replied to a real DNS query
 * over UDP. The constructor writes the hosts text into the launcher's temporary directory; start()
 * builds a command line around that file and then repeats answers() for up to five seconds. An
 * upstream must be set before start(), which reads it while building the arguments. The destructor
 * ends the process in its body, before the temporary directory with the hosts file is removed.
 */
#include "dnsmasq_launcher.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QString dnsmasqProgram()
{
    const QString inPath = QStandardPaths::findExecutable(QStringLiteral("dnsmasq"));
    if (!inPath.isEmpty())
        return inPath;
    // The sbin directories are often absent from an ordinary user's PATH, so they are searched by
    // name when the first lookup finds nothing.
    return QStandardPaths::findExecutable(QStringLiteral("dnsmasq"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
}

} // namespace

DnsmasqLauncher::DnsmasqLauncher(QString address, quint16 port, const QString &hosts)
    : m_address(std::move(address)), m_port(port)
{
    QFile file(m_dir.filePath(QStringLiteral("hosts")));
    if (file.open(QIODevice::WriteOnly))
        file.write(hosts.toUtf8());
}

DnsmasqLauncher::~DnsmasqLauncher()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        // Terminate lets dnsmasq leave in its own way; kill follows after 3 s, so the destructor
        // blocks for about 6 s at worst.
        m_process->terminate();
        if (!m_process->waitForFinished(3000)) {
            m_process->kill();
            m_process->waitForFinished(3000);
        }
    }
}

bool DnsmasqLauncher::available()
{
    return !dnsmasqProgram().isEmpty();
}

bool DnsmasqLauncher::start()
{
    const QString program = dnsmasqProgram();
    if (program.isEmpty()) {
        m_error = QStringLiteral("dnsmasq is not installed");
        return false;
    }
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->setProgram(program);
    m_process->setArguments({QStringLiteral("--keep-in-foreground"), QStringLiteral("--conf-file=/dev/null"),
                             QStringLiteral("--no-resolv"), QStringLiteral("--no-hosts"),
                             QStringLiteral("--addn-hosts=") + m_dir.filePath(QStringLiteral("hosts")),
                             m_upstream.isEmpty() ? QStringLiteral("--local=/test/")
                                                  : QStringLiteral("--server=/test/") + m_upstream,
                             QStringLiteral("--listen-address=") + m_address,
                             QStringLiteral("--bind-interfaces"), QStringLiteral("--port=") + QString::number(m_port),
                             QStringLiteral("--user=root"),
                             QStringLiteral("--pid-file=") + m_dir.filePath(QStringLiteral("pid"))});
    m_process->start();
    if (!m_process->waitForStarted(3000)) {
        m_error = QStringLiteral("dnsmasq did not start: ") + m_process->errorString();
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        if (m_process->state() == QProcess::NotRunning) {
            m_error = QStringLiteral("dnsmasq exited with code %1").arg(m_process->exitCode());
            return false;
        }
        // A silent probe takes 200 ms and the pause 50 ms, so about 20 tries fit into the 5 s.
        if (answers())
            return true;
        QThread::msleep(50);
    }
    m_error = QStringLiteral("dnsmasq did not answer within 5 s");
    return false;
}

bool DnsmasqLauncher::answers() const
{
    // A blocking probe on purpose: the launcher must work before any event loop runs.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(m_port);
    ::inet_pton(AF_INET, m_address.toLatin1().constData(), &to.sin_addr);
    // Query "ready.test" type A with identifier 0x7777.
    const unsigned char query[] = {0x77, 0x77, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                   0x05, 'r',  'e',  'a',  'd',  'y',  0x04, 't',  'e',  's',  't',  0x00,
                                   0x00, 0x01, 0x00, 0x01};
    ::sendto(fd, query, sizeof(query), 0, reinterpret_cast<sockaddr *>(&to), sizeof(to));
    pollfd p{fd, POLLIN, 0};
    bool ok = false;
    // A query that could not be sent also ends here, as a timeout. A reply counts when it holds at
    // least the 12-byte DNS header and repeats the identifier; its response code is not looked at,
    // so NXDOMAIN proves readiness too.
    if (::poll(&p, 1, 200) == 1) {
        unsigned char answer[512];
        ok = ::recv(fd, answer, sizeof(answer), 0) >= 12 && answer[0] == 0x77 && answer[1] == 0x77;
    }
    ::close(fd);
    return ok;
}
