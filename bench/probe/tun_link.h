#pragma once

#include <QString>

#include <atomic>
#include <thread>

// Two network namespaces joined by a userspace relay that delays every packet by a fixed
// time each way: a link with a known round trip, which the kernel here cannot make (no
// netem). The calling thread is moved into namespace A by enterA(); a TCP listener that
// accepts and closes runs in namespace B at addressB():port(). Everything is torn down by
// the destructor, and the relay stops by itself after `maxSeconds`.
class TunLink
{
public:
    TunLink(int delayMs, int maxSeconds);
    ~TunLink();
    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    bool enterA();
    bool leave();
    QString addressB() const { return QStringLiteral("10.213.0.2"); }
    int port() const { return m_port; }

private:
    void relay();
    void acceptLoop();
    bool fail(const QString &why);

    QString m_nsA, m_nsB;
    int m_origin = -1;
    int m_tunA = -1, m_tunB = -1, m_listener = -1;
    int m_port = 0;
    int m_delayMs;
    int m_maxSeconds;
    std::atomic<bool> m_stop{false};
    std::thread m_relay, m_acceptor;
    bool m_ok = false;
    QString m_error;
};
