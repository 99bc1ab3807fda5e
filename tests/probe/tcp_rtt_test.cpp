/*
 * Checks that a TCP connect yields a time when the target accepts and nothing when it refuses,
 * stays silent or is no usable address. The targets that are really contacted are on loopback: a
 * server inside the test, a port just released, or a listener with a full queue. Elapsed time
 * tells the two kinds of absence apart, since a refusal must come back early and silence only at
 * the limit.
 */
#include "net/probe/tcp_rtt.h"

#include "coro_wait.h"
#include "silent_listener.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTest>


using testing_support::awaitTask;
using namespace std::chrono_literals;

namespace {

// Port 0 lets the system pick a free port, which is then released. Connects to it are refused as
// long as no other program takes it in the meantime.
int closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const int port = server.serverPort();
    server.close();
    return port;
}

} // namespace

class TestTcpRtt : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listenerAnswersWithHandshakeTime()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        const auto ms = awaitTask(tcpRtt({QStringLiteral("127.0.0.1"), server.serverPort()}));
        QVERIFY(ms.has_value());
        QVERIFY2(*ms > 0 && *ms < 100, qPrintable(QString::number(*ms)));
        // The handshake is the whole exchange: the client is gone before anything is read.
        QTRY_VERIFY(server.hasPendingConnections());
        // The server is the socket's parent. Being declared later, this pointer deletes the socket
        // first, and the server then no longer lists it as a child.
        std::unique_ptr<QTcpSocket> accepted(server.nextPendingConnection());
        QTRY_COMPARE(accepted->state(), QAbstractSocket::UnconnectedState);
        // Read after the peer has closed, so an empty buffer shows that the probe sent no data at
        // all.
        QCOMPARE(accepted->readAll(), QByteArray());
    }

    // The program's own delays are not the network's: a handshake that completes while
    // the event loop is busy (a first paint, a long redraw) reads as the handshake.
    void busyEventLoopIsNotCounted()
    {
#ifndef Q_OS_LINUX
        QSKIP("only Linux hands over the kernel's own handshake time here");
#endif
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        auto probe = tcpRtt({QStringLiteral("127.0.0.1"), server.serverPort()});
        // The loop is held far longer than a loopback handshake takes.
        QElapsedTimer busy;
        busy.start();
        // The empty body is deliberate: processing events here would let the probe finish on time.
        while (busy.elapsed() < 200) {
        }
        const auto ms = awaitTask(std::move(probe));
        QVERIFY(ms.has_value());
        // A figure that included the 200 ms spin could not pass this bound.
        QVERIFY2(*ms < 100, qPrintable(QString::number(*ms)));
    }

    void ipv6LiteralIsProbed()
    {
        QTcpServer server;
        if (!server.listen(QHostAddress::LocalHostIPv6, 0))
            QSKIP("no IPv6 loopback here");
        QVERIFY(awaitTask(tcpRtt({QStringLiteral("::1"), server.serverPort()})).has_value());
    }

    void refusalIsAbsentLongBeforeTheLimit()
    {
        QElapsedTimer clock;
        clock.start();
        const auto ms = awaitTask(tcpRtt({QStringLiteral("127.0.0.1"), closedPort()}));
        QCOMPARE(ms, std::nullopt);
        // The default limit is 2 s, so staying under 1 s shows that the refusal ended the wait.
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    }

    void silentHostIsAbsentAtTheLimit_data()
    {
        QTest::addColumn<int>("limitMs");
        QTest::newRow("short limit") << 300;
        // -1 stands for calling without a limit, which pins the default at 2000 ms.
        QTest::newRow("default limit") << -1;
    }
    void silentHostIsAbsentAtTheLimit()
    {
        QFETCH(int, limitMs);
        SilentListener silent;
        if (!silent.silent())
            QSKIP("the kernel kept accepting handshakes; no silent target");
        QElapsedTimer clock;
        clock.start();
        const ProbeTarget target{QStringLiteral("127.0.0.1"), silent.port()};
        const auto ms = limitMs < 0 ? awaitTask(tcpRtt(target)) : awaitTask(tcpRtt(target, std::chrono::milliseconds(limitMs)));
        const qint64 took = clock.elapsed();
        const qint64 expected = limitMs < 0 ? 2000 : limitMs;
        QCOMPARE(ms, std::nullopt);
        // For the 300 ms row this accepts 295 to 799 ms.
        QVERIFY2(took >= expected - 5 && took < expected + 500, qPrintable(QString::number(took)));
    }

    void targetsThatAreNoAddressAreAbsent_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        // This name would normally resolve to loopback, so its absence shows that names are not
        // looked up.
        QTest::newRow("host name") << QStringLiteral("localhost") << 443;
        QTest::newRow("empty") << QString() << 443;
        QTest::newRow("port zero") << QStringLiteral("127.0.0.1") << 0;
        // Cut to 16 bits, 70000 would become port 4464, so the range has to be checked before any
        // narrowing.
        QTest::newRow("port too large") << QStringLiteral("127.0.0.1") << 70000;
    }
    void targetsThatAreNoAddressAreAbsent()
    {
        QFETCH(QString, host);
        QFETCH(int, port);
        QCOMPARE(awaitTask(tcpRtt({host, port}, 300ms)), std::nullopt);
    }

    void defaultTargets()
    {
        QCOMPARE(primaryTarget().text(), QStringLiteral("1.1.1.1:443"));
        QCOMPARE(fallbackTargets().size(), 2);
        // The comparison by index fixes the order of the fallbacks as well as their addresses.
        QCOMPARE(fallbackTargets()[0].text(), QStringLiteral("8.8.8.8:443"));
        QCOMPARE(fallbackTargets()[1].text(), QStringLiteral("9.9.9.9:443"));
    }
};

QTEST_GUILESS_MAIN(TestTcpRtt)
#include "tcp_rtt_test.moc"
