#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// Runs a real dnsmasq in the foreground for one test: it listens only on `address` and
// `port`, answers names under .test from a hosts file (unknown ones with NXDOMAIN) and
// refuses every other name. It is stopped by its own process when the launcher goes.
// Port 53 needs root.
class DnsmasqLauncher
{
public:
    // `hosts` is the text of the hosts file ("10.1.2.3 www.example.test" lines).
    DnsmasqLauncher(QString address, quint16 port, const QString &hosts);
    ~DnsmasqLauncher();

    // False, with the reason in error(), when dnsmasq is missing, did not start or did
    // not answer within a few seconds.
    bool start();
    // Before start(): names under .test missing from the hosts file go to the resolver at
    // address:port (and wait for its answer) instead of getting NXDOMAIN at once. The
    // hosts file should then hold "ready.test", which start() asks before any event
    // loop runs.
    void setUpstream(const QString &address, quint16 port) { m_upstream = address + u'#' + QString::number(port); }
    QString error() const { return m_error; }
    QString address() const { return m_address; }

    static bool available();

private:
    bool answers() const;

    QString m_address;
    quint16 m_port;
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    QString m_error;
    QString m_upstream;
};
