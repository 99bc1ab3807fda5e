#pragma once

// Real servers on loopback for the speed-test tests: nginx over http and https with a
// certificate made for the run, and a scripted server that stalls on purpose.

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace speed_testing {

inline quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

inline bool waitForPort(quint16 port, int attempts = 100)
{
    for (int i = 0; i < attempts; ++i) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (socket.waitForConnected(100))
            return true;
        QTest::qWait(30);
    }
    return false;
}

// nginx with its own config, pid, log and temp paths under a temporary directory.
// Routes: "/__down?bytes=N" serves exactly N zero bytes (sparse files made on demand by
// allowDownload), "/__up" takes any body and answers 200; "/fail/__down" answers 503,
// "/moved/__up" 302 and "/small/__up" refuses bodies over 1 KiB with 413.
class Nginx
{
public:
    Nginx()
    {
        const QString d = m_dir.path();
        QDir().mkpath(d + QStringLiteral("/www/blobs"));
        QDir().mkpath(d + QStringLiteral("/tmp"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                       QStringLiteral("2"), QStringLiteral("-keyout"), d + QStringLiteral("/key.pem"),
                       QStringLiteral("-out"), d + QStringLiteral("/cert.pem"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1")});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            return;

        m_httpPort = freePort();
        m_httpsPort = freePort();
        // "user": nginx run as root hands its temporary folders to "nobody", which a
        // root mapped into a user namespace cannot; they stay with the user running it.
        const QString conf = QStringLiteral(R"(master_process off;
daemon off;
user root root;
pid %1/nginx.pid;
error_log %1/error.log crit;
events { worker_connections 256; }
http {
  access_log off;
  client_body_temp_path %1/tmp/body; proxy_temp_path %1/tmp/proxy;
  fastcgi_temp_path %1/tmp/fcgi; uwsgi_temp_path %1/tmp/uwsgi; scgi_temp_path %1/tmp/scgi;
  sendfile on;
  server {
    listen 127.0.0.1:%2;
    listen 127.0.0.1:%3 ssl;
    ssl_certificate %1/cert.pem;
    ssl_certificate_key %1/key.pem;
    root %1/www;
    location = /__down { rewrite ^ /blobs/$arg_bytes last; }
    location /blobs/ { internal; default_type application/octet-stream; }
    location = /__up { client_max_body_size 0; return 200 "ok"; }
    location = /fail/__down { return 503; }
    location = /moved/__up { client_max_body_size 0; return 302 /elsewhere; }
    location = /small/__up { client_max_body_size 1k; return 200; }
  }
}
)")
                                 .arg(d)
                                 .arg(m_httpPort)
                                 .arg(m_httpsPort);
        QFile file(d + QStringLiteral("/nginx.conf"));
        if (!file.open(QIODevice::WriteOnly) || file.write(conf.toUtf8()) < 0)
            return;
        file.close();

        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start(QStringLiteral("nginx"), {QStringLiteral("-c"), d + QStringLiteral("/nginx.conf"),
                                                  QStringLiteral("-p"), d + QStringLiteral("/")});
        m_ok = m_process.waitForStarted(5000) && waitForPort(m_httpPort) && waitForPort(m_httpsPort);
    }

    ~Nginx()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000)) {
                m_process.kill();
                m_process.waitForFinished(5000);
            }
        }
    }

    bool ok() const { return m_ok; }

    // Makes "/__down?bytes=N" answer with N bytes.
    void allowDownload(qint64 bytes)
    {
        QFile blob(m_dir.path() + QStringLiteral("/www/blobs/") + QString::number(bytes));
        if (blob.open(QIODevice::WriteOnly))
            blob.resize(bytes);
    }

    QUrl url(bool secure, const QString &path) const
    {
        QUrl u;
        u.setScheme(secure ? QStringLiteral("https") : QStringLiteral("http"));
        u.setHost(QStringLiteral("127.0.0.1"));
        u.setPort(secure ? m_httpsPort : m_httpPort);
        u.setPath(path);
        return u;
    }

    // The test's trust: the system's anchors plus this run's certificate.
    QSslConfiguration trust() const
    {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setCaCertificates(QSslCertificate::fromPath(m_dir.path() + QStringLiteral("/cert.pem")));
        return config;
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_httpPort = 0;
    quint16 m_httpsPort = 0;
    bool m_ok = false;
};

// A plain-HTTP server in the test's own event loop. For each connection it waits for
// the request head, then calls the script with the socket and the head.
class ScriptedServer : public QObject
{
public:
    using Script = std::function<void(QTcpSocket *, const QByteArray &head)>;

    explicit ScriptedServer(Script script, bool waitForHead = true)
        : m_script(std::move(script)), m_waitForHead(waitForHead)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                ++m_connections;
                if (!m_waitForHead) {
                    m_script(socket, {});
                    continue;
                }
                auto head = std::make_shared<QByteArray>();
                auto done = std::make_shared<bool>(false);
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, head, done] {
                    if (*done)
                        return;
                    // Read only up to the end of the head, so a script can leave the
                    // body unread.
                    while (socket->canReadLine()) {
                        const QByteArray line = socket->readLine();
                        *head += line;
                        if (line == "\r\n") {
                            *done = true;
                            m_script(socket, *head);
                            return;
                        }
                    }
                });
            }
        });
    }

    QUrl url(const QString &path, const QString &scheme = QStringLiteral("http")) const
    {
        QUrl u;
        u.setScheme(scheme);
        u.setHost(QStringLiteral("127.0.0.1"));
        u.setPort(m_server.serverPort());
        u.setPath(path);
        return u;
    }
    int connections() const { return m_connections; }

private:
    QTcpServer m_server;
    Script m_script;
    bool m_waitForHead;
    int m_connections = 0;
};

// Accepts connections, reads the first `quota` bytes of each (head included) and then
// nothing more, and never answers: the client sees the quota, the socket's own buffer and
// the kernel's receive buffer acknowledged and then nothing, however long it sends. The
// kernel's buffer is the smallest the system allows without a quota, and small
// (kernelBuffer) with one.
class DeafServer
{
public:
    static constexpr qint64 ownBuffer = 16 * 1024;
    static constexpr int kernelBuffer = 64 * 1024;

    explicit DeafServer(qint64 quota = 0) : m_receiveBuffer(quota > 0 ? kernelBuffer : 1)
    {
#ifdef Q_OS_WIN
        const SOCKET fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const char *receiveBuffer = reinterpret_cast<const char *>(&m_receiveBuffer);
#else
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int *receiveBuffer = &m_receiveBuffer;
#endif
        // Set on the listener before listen, so the window offered in the handshake and
        // every accepted connection get it.
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, receiveBuffer, sizeof m_receiveBuffer);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool listening = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
                               && ::listen(fd, 16) == 0;
        m_ok = listening && m_server.setSocketDescriptor(qintptr(fd));
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this, quota] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(&m_server);
                // Unbounded, Qt would read whatever arrives into its own buffer.
                socket->setReadBufferSize(quota > 0 ? ownBuffer : 1);
                ++m_connections;
                auto taken = std::make_shared<qint64>(0);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, taken, quota] {
                    if (*taken < quota)
                        *taken += socket->read(quota - *taken).size();
                });
            }
        });
    }
    bool ok() const { return m_ok; }
    int connections() const { return m_connections; }
    QUrl url(const QString &path) const
    {
        QUrl u;
        u.setScheme(QStringLiteral("http"));
        u.setHost(QStringLiteral("127.0.0.1"));
        u.setPort(m_server.serverPort());
        u.setPath(path);
        return u;
    }

private:
    int m_receiveBuffer;
    QTcpServer m_server;
    bool m_ok = false;
    int m_connections = 0;
};

} // namespace speed_testing
