#include "nginx_launcher.h"

#include "loopback_ports.h"

#include <QDir>
#include <QFile>
#include <QSslCertificate>

namespace testing_support {

Nginx::Nginx()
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
    m_ok = m_process.waitForStarted(5000) && waitForPort(m_httpPort, std::chrono::seconds(5))
           && waitForPort(m_httpsPort, std::chrono::seconds(5));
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
    QFile blob(m_dir.path() + QStringLiteral("/www/blobs/") + QString::number(bytes));
    if (blob.open(QIODevice::WriteOnly))
        blob.resize(bytes);
}

QUrl Nginx::url(bool secure, const QString &path) const
{
    QUrl u;
    u.setScheme(secure ? QStringLiteral("https") : QStringLiteral("http"));
    u.setHost(QStringLiteral("127.0.0.1"));
    u.setPort(secure ? m_httpsPort : m_httpPort);
    u.setPath(path);
    return u;
}

QSslConfiguration Nginx::trust() const
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setCaCertificates(QSslCertificate::fromPath(m_dir.path() + QStringLiteral("/cert.pem")));
    return config;
}

} // namespace testing_support
