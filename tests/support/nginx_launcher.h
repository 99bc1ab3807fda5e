#pragma once
// nginx for one test, in the foreground on 127.0.0.1, over http and https with a
// certificate made for the run; stopped by its own process when the launcher goes.

#include <QProcess>
#include <QSslConfiguration>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

namespace testing_support {

// Where nginx listens: on loopback here by default, or on an address inside another
// network namespace (its certificate then names that address).
struct NginxPlace
{
    QString netns;
    QString address = QStringLiteral("127.0.0.1");
    // 0: a free port the system picks (in this namespace).
    quint16 httpPort = 0;
    quint16 httpsPort = 0;
};

// nginx with its own config, pid, log and temp paths under a temporary directory, on
// ports the system picks unless told.
// Routes: "/__down?bytes=N" serves exactly N zero bytes (sparse files made on demand by
// allowDownload), "/slow/__down?bytes=N" the same at 1 MB/s per connection, "/__up"
// takes any body and answers 200; "/fail/__down" answers 503,
// "/moved/__up" 302 and "/small/__up" refuses bodies over 1 KiB with 413.
class Nginx
{
public:
    explicit Nginx(NginxPlace place = {});
    ~Nginx();
    Nginx(const Nginx &) = delete;
    Nginx &operator=(const Nginx &) = delete;

    // False when openssl or nginx is missing or nginx did not start listening.
    bool ok() const { return m_ok; }

    // Makes "/__down?bytes=N" answer with N bytes.
    void allowDownload(qint64 bytes);
    QUrl url(bool secure, const QString &path) const;
    // The test's trust: the system's anchors plus this run's certificate.
    QSslConfiguration trust() const;

private:
    QTemporaryDir m_dir;
    QString m_address;
    QProcess m_process;
    quint16 m_httpPort = 0;
    quint16 m_httpsPort = 0;
    bool m_ok = false;
};

} // namespace testing_support
