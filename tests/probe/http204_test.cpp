#include "net/probe/http204.h"

#include "coro_wait.h"
#include "http_test_server.h"
#include "scripted_http_server.h"
#include "silent_listener.h"

#include <QElapsedTimer>
#include <QTest>

using testing_support::awaitTask;
using namespace std::chrono_literals;
using Behaviour = HttpTestServer::Behaviour;

// Columns of a data table are stored by meta-type, which is what lets addColumn and QFETCH carry
// the enum.
Q_DECLARE_METATYPE(HttpCheck)

class TestHttp204 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        using Route = HttpTestServer::Route;
        m_server.route(QStringLiteral("/generate_204"), Route{204, {}, {}, Behaviour::answer});
        m_server.route(QStringLiteral("/portal"),
                       Route{302, {{"Location", m_server.url(QStringLiteral("/login")).toEncoded()}}, {}, Behaviour::answer});
        m_server.route(QStringLiteral("/login"), Route{204, {}, {}, Behaviour::answer});
        m_server.route(QStringLiteral("/portal-elsewhere"),
                       Route{302, {{"Location", "http://portal.test/login?from=check"}}, {}, Behaviour::answer});
        m_server.route(QStringLiteral("/portal-relative"), Route{303, {{"Location", "/welcome"}}, {}, Behaviour::answer});
        m_server.route(QStringLiteral("/portal-password"),
                       Route{302, {{"Location", "https://guest:secret@portal.test/login"}}, {}, Behaviour::answer});
        m_server.route(QStringLiteral("/signin"), Route{200, {}, "<html>Please sign in</html>", Behaviour::answer});
        m_server.route(QStringLiteral("/broken"), Route{500, {}, "oops", Behaviour::answer});
        m_server.route(QStringLiteral("/missing"), Route{404, {}, "no", Behaviour::answer});
        m_server.route(QStringLiteral("/teapot"), Route{418, {}, {}, Behaviour::answer});
        m_server.route(QStringLiteral("/bad"), Route{400, {}, "bad", Behaviour::answer});
        m_server.route(QStringLiteral("/proxy-auth"), Route{407, {}, {}, Behaviour::answer});
        m_server.route(QStringLiteral("/silent"), Route{204, {}, {}, Behaviour::neverAnswer});
        m_server.route(QStringLiteral("/stall"), Route{200, {}, QByteArray(4000, 'x'), Behaviour::stallInBody});
        m_server.route(QStringLiteral("/cut"), Route{200, {}, QByteArray(4000, 'x'), Behaviour::closeInBody});
    }

    void statusDecidesTheOutcome_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<HttpCheck>("expected");
        QTest::newRow("204 is ok") << "/generate_204" << HttpCheck::ok;
        QTest::newRow("302 is a portal, not followed") << "/portal" << HttpCheck::captivePortal;
        QTest::newRow("200 sign-in page") << "/signin" << HttpCheck::captivePortal;
        QTest::newRow("500") << "/broken" << HttpCheck::captivePortal;
        QTest::newRow("404") << "/missing" << HttpCheck::captivePortal;
        QTest::newRow("unusual status 418") << "/teapot" << HttpCheck::captivePortal;
        QTest::newRow("400") << "/bad" << HttpCheck::captivePortal;
        QTest::newRow("407 from the server itself") << "/proxy-auth" << HttpCheck::captivePortal;
        // The status 200 has already arrived here, yet the outcome is failed and not
        // captivePortal: a reply counts only once its body is complete.
        QTest::newRow("connection cut inside the body") << "/cut" << HttpCheck::failed;
    }
    void statusDecidesTheOutcome()
    {
        QFETCH(QString, path);
        QFETCH(HttpCheck, expected);
        QCOMPARE(awaitTask(http204(m_server.url(path), 2s)), expected);
        // No row asks for this path itself, so a single hit could only come from a followed
        // redirect.
        QCOMPARE(m_server.hits(QStringLiteral("/login")), 0);
    }

    // A portal's redirect gives its address, made whole and without a name or password;
    // other answers give none.
    void portalAddress_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("location");
        QTest::newRow("absolute") << "/portal-elsewhere" << "http://portal.test/login?from=check";
        QTest::newRow("relative") << "/portal-relative" << m_server.url(QStringLiteral("/welcome")).toString();
        QTest::newRow("name and password dropped") << "/portal-password" << "https://portal.test/login";
        QTest::newRow("sign-in page without redirect") << "/signin" << "";
        QTest::newRow("204") << "/generate_204" << "";
    }
    void portalAddress()
    {
        QFETCH(QString, path);
        QFETCH(QString, location);
        const HttpCheckResult result = awaitTask(httpCheck(m_server.url(path), 2s));
        QCOMPARE(result.location.toString(), location);
        QCOMPARE(result.outcome, path == QLatin1String("/generate_204") ? HttpCheck::ok : HttpCheck::captivePortal);
        QCOMPARE(m_server.hits(QStringLiteral("/welcome")), 0);
    }

    // Each wait has its own limit; a server stuck at one stage fails the check at that limit.
    void stuckServerFailsAtTheLimit_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("never sends headers") << "/silent";
        QTest::newRow("body never ends") << "/stall";
    }
    void stuckServerFailsAtTheLimit()
    {
        QFETCH(QString, path);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(awaitTask(http204(m_server.url(path), 400ms)), HttpCheck::failed);
        const qint64 took = clock.elapsed();
        // The lower bound gives the timer 5 ms of rounding below the 400 ms limit; the upper one
        // leaves room for a loaded machine.
        QVERIFY2(took >= 395 && took < 1500, qPrintable(QString::number(took)));
    }

    void handshakeThatNeverCompletesFailsAtTheLimit()
    {
        SilentListener silent;
        if (!silent.silent())
            QSKIP("the kernel kept accepting handshakes; no silent target");
        QElapsedTimer clock;
        clock.start();
        const QUrl url(QStringLiteral("http://127.0.0.1:%1/generate_204").arg(silent.port()));
        // The connect stays pending, so this covers the stage before the two in the stuck server
        // rows.
        QCOMPARE(awaitTask(http204(url, 400ms)), HttpCheck::failed);
        QVERIFY2(clock.elapsed() >= 395 && clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
    }

    void noServerFails_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::newRow("closed port") << QUrl(QStringLiteral("http://127.0.0.1:1/generate_204"));
        QTest::newRow("not a URL") << QUrl();
    }
    void noServerFails()
    {
        QFETCH(QUrl, url);
        QCOMPARE(awaitTask(http204(url, 2s)), HttpCheck::failed);
    }

    // A server that answers with a body that never ends: the status line decides, the
    // check closes after a few kilobytes instead of taking in whatever is sent.
    void floodingBodyIsCutShort_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<HttpCheck>("expected");
        QTest::newRow("endless chunk")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nfffffffffff\r\n")
            << HttpCheck::captivePortal;
        QTest::newRow("endless chunks")
            << QByteArray("HTTP/1.1 302 Found\r\nLocation: /x\r\nTransfer-Encoding: chunked\r\n\r\n")
            << HttpCheck::captivePortal;
        QTest::newRow("huge length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 1000000000000\r\n\r\n")
                                     << HttpCheck::captivePortal;
        QTest::newRow("204 with a stray chunked body")
            << QByteArray("HTTP/1.1 204 No Content\r\nTransfer-Encoding: chunked\r\n\r\nfffffffffff\r\n")
            << HttpCheck::ok;
    }
    void floodingBodyIsCutShort()
    {
        QFETCH(QByteArray, head);
        QFETCH(HttpCheck, expected);
        // The head is followed by 64 KB pieces for as long as the client takes them (each
        // piece is a whole chunk where the head left no chunk open), for at most 8 s.
        const bool wholeChunks = head.endsWith("\r\n\r\n") && head.contains("chunked");
        QByteArray piece(64 * 1024, 'x');
        if (wholeChunks)
            piece = "ffec\r\n" + piece.left(0xffec) + "\r\n";
        qint64 sent = 0;
        QElapsedTimer serving;
        serving.start();
        testing_support::ScriptedServer server([&](QTcpSocket *socket, const QByteArray &) {
            socket->write(head);
            const auto feed = [&, socket] {
                while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 256 * 1024
                       && serving.elapsed() < 8000) {
                    socket->write(piece);
                    sent += piece.size();
                }
            };
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket, feed);
            feed();
        });
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(awaitTask(http204(server.url(QStringLiteral("/generate_204")), 2s)), expected);
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        // What the server got rid of includes what the kernel buffers on both ends of the
        // loopback connection; a client that kept reading takes in hundreds of MB.
        QVERIFY2(sent < 32 * 1024 * 1024, qPrintable(QString::number(sent)));
    }

    void defaultUrlIsPlainHttpGenerate204()
    {
        const QUrl url = defaultCheckUrl();
        // Plain http matters because a portal can answer such a request in the host's place, while
        // over https its answer would end as a certificate error.
        QCOMPARE(url.scheme(), QStringLiteral("http"));
        QCOMPARE(url.path(), QStringLiteral("/generate_204"));
        QVERIFY(!url.host().isEmpty());
    }

private:
    HttpTestServer m_server;
};

QTEST_GUILESS_MAIN(TestHttp204)
#include "http204_test.moc"
