/*
 * Runs an nginx that serves HTTP and HTTPS with a self-signed certificate and offers download,
 * upload, slow, failing and redirecting paths. The constructor works in a fixed order: folders,
 * certificate, ports, configuration, process, then a probe of both ports, whose result becomes
 * m_ok; an earlier failure returns before nginx is started. Afterwards allowDownload() creates the
 * files that the download paths serve, and url() and trust() give a client what it needs to
 * connect.
 */
#include "nginx_launcher.h"

#include "loopback_ports.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QSslCertificate>
#include <QTcpSocket>
#include <QThread>

namespace testing_support {

namespace {
// A listener at `address` answers, from this namespace, within `limit`.
bool answers(const QString &address, quint16 port, std::chrono::milliseconds limit)
{
    QElapsedTimer waited;
    waited.start();
    // The limit is checked between tries, so the wait can overrun by about one try and one pause
    // (200 + 50 ms). A refused connection returns at once; the pause keeps the loop from spinning.
    while (waited.elapsed() < limit.count()) {
        QTcpSocket probe;
        probe.connectToHost(address, port);
        if (probe.waitForConnected(200))
            return true;
        QThread::msleep(50);
    }
    return false;
}
} // namespace

Nginx::Nginx(NginxPlace place)
    : m_address(place.address)
{
    const QString d = m_dir.path();
    QDir().mkpath(d + QStringLiteral("/www/blobs"));
    QDir().mkpath(d + QStringLiteral("/tmp"));
    QProcess openssl;
    // url() names the host by m_address, and TLS clients match an address against the
    // certificate's IP entries, so it must be a numeric address listed here.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                   QStringLiteral("2"), QStringLiteral("-keyout"), d + QStringLiteral("/key.pem"),
                   QStringLiteral("-out"), d + QStringLiteral("/cert.pem"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=DNS:localhost,IP:") + m_address});
    // waitForFinished() is also false when openssl could not be started, so a missing program ends
    // here too.
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        return;

    // Picked together, so that the two listeners never ask for the same port.
    const QList<quint16> picked = freePorts(2);
    // A port of 0 in `place` means "pick one": httpPort 8080 with httpsPort 0 gives 8080 and
    // picked[1].
    m_httpPort = place.httpPort ? place.httpPort : picked[0];
    m_httpsPort = place.httpsPort ? place.httpsPort : picked[1];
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
listen %4:%2;
listen %4:%3 ssl;
ssl_certificate %1/cert.pem;
ssl_certificate_key %1/key.pem;
root %1/www;
location = /__down { rewrite ^ /blobs/$arg_bytes last; }
location /blobs/ { internal; default_type application/octet-stream; }
location = /slow/__down { rewrite ^ /slowblobs/$arg_bytes last; }
location /slowblobs/ { internal; alias %1/www/blobs/; limit_rate 1m; default_type application/octet-stream; }
location = /__up { client_max_body_size 0; return 200 "ok"; }
location = /fail/__down { return 503; }
location = /moved/__up { client_max_body_size 0; return 302 /elsewhere; }
location = /small/__up { client_max_body_size 1k; return 200; }
  }
}
)")
                             .arg(d)
                             .arg(m_httpPort)
                             .arg(m_httpsPort)
                             .arg(m_address);
    QFile file(d + QStringLiteral("/nginx.conf"));
    if (!file.open(QIODevice::WriteOnly) || file.write(conf.toUtf8()) < 0)
        return;
    // Closing flushes the buffered text, which nginx must find on disk when it starts.
    file.close();

    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    QStringList command{QStringLiteral("nginx"), QStringLiteral("-c"), d + QStringLiteral("/nginx.conf"),
                        QStringLiteral("-p"), d + QStringLiteral("/")};
    // `ip netns exec` replaces itself with the command, and the configuration keeps nginx a single
    // foreground process, so m_process still holds nginx's own PID and the destructor's signals
    // reach it.
    if (!place.netns.isEmpty())
        command = QStringList{QStringLiteral("ip"), QStringLiteral("netns"), QStringLiteral("exec"), place.netns} + command;
    // start() takes the list by reference and reads it after takeFirst() has removed the program,
    // so only the arguments are left in it.
    m_process.start(command.takeFirst(), command);
    // A started process may still exit over its configuration or a taken port, so both listeners
    // have to accept a connection, each within its own 5 s.
    m_ok = m_process.waitForStarted(5000) && answers(m_address, m_httpPort, std::chrono::seconds(5))
        && answers(m_address, m_httpsPort, std::chrono::seconds(5));
}

Nginx::~Nginx()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
}

void Nginx::allowDownload(qint64 bytes)
{
    // The file is named after its size, which is how a request finds it: allowDownload(1000) makes
    // www/blobs/1000, and /__down?bytes=1000 is rewritten to /blobs/1000. The slow path serves the
    // same file at a limited rate.
    QFile blob(m_dir.path() + QStringLiteral("/www/blobs/") + QString::number(bytes));
    if (blob.open(QIODevice::WriteOnly))
        blob.resize(bytes);
}

QUrl Nginx::url(bool secure, const QString &path) const
{
    QUrl u;
    u.setScheme(secure ? QStringLiteral("https") : QStringLiteral("http"));
    u.setHost(m_address);
    u.setPort(secure ? m_httpsPort : m_httpPort);
    // Takes a path alone: a "?" in it would be encoded as part of the path, so a query such as
    // bytes=1000 has to be set on the returned URL.
    u.setPath(path);
    return u;
}

QSslConfiguration Nginx::trust() const
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    // Being self-signed, the certificate acts as its own authority. It replaces the default list,
    // so this configuration accepts no publicly issued certificates.
    config.setCaCertificates(QSslCertificate::fromPath(m_dir.path() + QStringLiteral("/cert.pem")));
    return config;
}

} // namespace testing_support
