#include "net/speed_test/speed_tester.h"

#include "coro_wait.h"
#include "deaf_server.h"
#include "loopback_ports.h"
#include "nginx_launcher.h"
#include "scripted_http_server.h"

#include <QElapsedTimer>
#include <QTest>

using namespace std::chrono_literals;
using testing_support::DeafServer;
using testing_support::Nginx;
using testing_support::ScriptedServer;
using testing_support::awaitTask;

namespace {

constexpr qint64 MiB = 1048576;

// What a run told its caller, by phase.
struct Observed
{
    QStringList phases;
    QHash<QString, QList<qint64>> counts;
    qint64 total(const QString &phase) const
    {
        qint64 sum = 0;
        for (qint64 n : counts.value(phase))
            sum += n;
        return sum;
    }
};

SpeedResult runObserved(SpeedTester &tester, qint64 budget, Observed *seen,
                        std::chrono::milliseconds limit = 30s)
{
    auto onBytes = [seen](qint64 n) { seen->counts[seen->phases.value(seen->phases.size() - 1)].append(n); };
    auto onPhase = [seen](const QString &phase) { seen->phases.append(phase); };
    return awaitTask(tester.run(budget, onBytes, onPhase), limit);
}

SpeedLimits shortLimits(std::chrono::milliseconds timeLimit = 5s)
{
    SpeedLimits limits;
    limits.timeLimit = timeLimit;
    limits.connectTimeout = 2s;
    limits.uploadGrace = 300ms;
    return limits;
}

} // namespace

#ifdef Q_OS_LINUX
namespace {
// Connections of this process, in any state, to the given port on loopback (the kernel's
// own table: a connection left draining its queue would still be listed). A closed one
// waiting out TIME_WAIT carries nothing and is left out when `closedToo` is false.
int clientSocketsTo(int port, bool closedToo = true)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray remote = ':' + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    int count = 0;
    const QList<QByteArray> lines = table.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 3 && fields[2].endsWith(remote) && (closedToo || fields[3] != "06"))
            ++count;
    }
    return count;
}
} // namespace
#endif

class TestSpeedTester : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rate_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<qint64>("micros");  // -1: no stopwatch
        QTest::addColumn<double>("mbps");    // -1: absent
        QTest::newRow("1000000 bytes in 2 s") << qint64(1000000) << qint64(2000000) << 4.0;
        QTest::newRow("exactly the floor") << qint64(204800) << qint64(1000000) << 1.6384;
        QTest::newRow("below the floor") << qint64(200000) << qint64(1) << -1.0;
        QTest::newRow("no stopwatch") << qint64(5000000) << qint64(-1) << -1.0;
        QTest::newRow("zero microseconds") << qint64(5000000) << qint64(0) << -1.0;
    }
    void rate()
    {
        QFETCH(qint64, bytes);
        QFETCH(qint64, micros);
        QFETCH(double, mbps);
        const auto rate = SpeedTester::mbps(bytes, micros < 0 ? std::nullopt : std::optional<qint64>(micros));
        QCOMPARE(rate.has_value(), mbps >= 0);
        if (rate)
            QCOMPARE(*rate, mbps);
    }

    void shortText_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("expected");
        const QString a120(120, QLatin1Char('a'));
        QTest::newRow("short") << "HTTP 503" << "HTTP 503";
        QTest::newRow("exactly 120") << a120 << a120;
        QTest::newRow("200 units") << QString(200, QLatin1Char('b')) << QString(120, QLatin1Char('b')) + "...";
        // A pair split at the cut would be invalid text; the whole pair goes.
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        QTest::newRow("pair across the cut") << QString(119, QLatin1Char('c')) + emoji + "tail"
                                             << QString(119, QLatin1Char('c')) + "...";
    }
    void shortText()
    {
        QFETCH(QString, description);
        QTEST(SpeedTester::shortText(description), "expected");
        QTEST(SpeedTester::shortText(std::runtime_error(description.toStdString())), "expected");
    }

    void shares_data()
    {
        QTest::addColumn<qint64>("budget");
        QTest::addColumn<qint64>("share");
        QTest::newRow("40 MB") << 40 * MiB << qint64(10485760);
        QTest::newRow("metered 1 MB") << 1 * MiB << qint64(262144);
        QTest::newRow("upload half of 40 MB") << 40 * MiB / 2 << qint64(5242880);
        QTest::newRow("500 MB share past 100000000") << 500 * MiB << qint64(131072000);
        QTest::newRow("at least 1 byte") << qint64(3) << qint64(1);
    }
    void shares()
    {
        QFETCH(qint64, budget);
        QTEST(SpeedTester::shareOf(budget), "share");
    }

    void defaultsNameTheHostsPage()
    {
        const SpeedEndpoints endpoints = SpeedEndpoints::defaults();
        QCOMPARE(endpoints.downUrl.scheme(), QStringLiteral("https"));
        QCOMPARE(endpoints.downUrl.path(), QStringLiteral("/__down"));
        QCOMPARE(endpoints.upUrl.path(), QStringLiteral("/__up"));
        QCOMPARE(endpoints.upUrl.host(), endpoints.downUrl.host());
        QCOMPARE(QUrl(QString::fromLatin1(endpoints.referer)).host(), endpoints.downUrl.host());
        QVERIFY(!endpoints.tls);
    }

    // Both directions against a real server, over http and over https.
    void normalRun_data()
    {
        QTest::addColumn<bool>("secure");
        QTest::newRow("http") << false;
        QTest::newRow("https") << true;
    }
    void normalRun()
    {
        QFETCH(bool, secure);
#ifdef Q_OS_WIN
        QSKIP("nginx is a Linux program; the Windows build cannot start it");
#endif
        Nginx nginx;
        QVERIFY(nginx.ok());
        const qint64 budget = 16 * MiB;
        nginx.allowDownload(SpeedTester::shareOf(budget));
        SpeedEndpoints endpoints{nginx.url(secure, "/__down"), nginx.url(secure, "/__up"), "https://example.test/", nginx.trust()};
        SpeedTester tester(endpoints, shortLimits());
        Observed seen;
        const SpeedResult result = runObserved(tester, budget, &seen);

        QCOMPARE(result.error, std::nullopt);
        QVERIFY(result.downMbps && *result.downMbps > 0);
        QVERIFY(result.upMbps && *result.upMbps > 0);
        QCOMPARE(seen.phases, QStringList({"download", "upload"}));
        QCOMPARE(seen.total("download"), budget);
        QCOMPARE(seen.total("upload"), budget / 2);
        QCOMPARE(result.bytesUsed, budget + budget / 2);
        // 2 MiB per upload stream goes in pieces of 64 KiB.
        const QList<qint64> pieces = seen.counts.value("upload");
        QCOMPARE(pieces.size(), 4 * 32);
        QVERIFY(std::all_of(pieces.begin(), pieces.end(), [](qint64 n) { return n == 65536; }));
        QVERIFY(qAbs(result.at.secsTo(QDateTime::currentDateTime())) < 5);
        // On Linux the system says what the server acknowledged.
        QVERIFY(!result.upCountedAsSent);
    }

    // A cancel in the middle of the download closes every connection at once: run()
    // completes within moments with error "cancelled", nothing more is counted and the
    // upload never begins.
    void cancelStopsTheTrafficAtOnce()
    {
#ifdef Q_OS_WIN
        QSKIP("nginx is a Linux program; the Windows build cannot start it");
#endif
        Nginx nginx;
        QVERIFY(nginx.ok());
        const qint64 budget = 32 * MiB;
        nginx.allowDownload(SpeedTester::shareOf(budget));
        SpeedTester tester({nginx.url(false, "/slow/__down"), nginx.url(false, "/__up"), {}, nginx.trust()},
                           shortLimits(10s));
        Observed seen;
        bool done = false;
        SpeedResult result;
        auto run = [](SpeedTester *t, qint64 b, Observed *o, SpeedResult *out, bool *finished) -> QCoro::Task<> {
            auto onBytes = [o](qint64 n) { o->counts[o->phases.value(o->phases.size() - 1)].append(n); };
            auto onPhase = [o](const QString &phase) { o->phases.append(phase); };
            *out = co_await t->run(b, onBytes, onPhase);
            *finished = true;
        };
        auto task = run(&tester, budget, &seen, &result, &done);
        QTRY_VERIFY_WITH_TIMEOUT(seen.total("download") > 256 * 1024, 5000);
        QElapsedTimer sinceCancel;
        sinceCancel.start();
        tester.cancel();
        const qint64 atCancel = seen.total("download");
        QTRY_VERIFY_WITH_TIMEOUT(done, 2000);
        QVERIFY2(sinceCancel.elapsed() < 500, qPrintable(QString::number(sinceCancel.elapsed())));
        QCOMPARE(result.error, std::optional<QString>(QStringLiteral("cancelled")));
        QCOMPARE(seen.phases, QStringList{QStringLiteral("download")});
        QTest::qWait(300);
        QCOMPARE(seen.total("download"), atCancel);
        QCOMPARE(result.bytesUsed, atCancel);
#ifdef Q_OS_LINUX
        QTRY_COMPARE_WITH_TIMEOUT(clientSocketsTo(nginx.url(false, "/").port(), false), 0, 1000);
#endif
    }

    // The smallest metered budget: 262144 bytes per download stream, two pieces of 64 KiB
    // per upload stream.
    void meteredBudget()
    {
#ifdef Q_OS_WIN
        QSKIP("nginx is a Linux program; the Windows build cannot start it");
#endif
        Nginx nginx;
        QVERIFY(nginx.ok());
        nginx.allowDownload(262144);
        SpeedTester tester({nginx.url(true, "/__down"), nginx.url(true, "/__up"), {}, nginx.trust()}, shortLimits());
        Observed seen;
        const SpeedResult result = runObserved(tester, 1 * MiB, &seen);
        QCOMPARE(result.error, std::nullopt);
        QCOMPARE(seen.total("download"), 4 * 262144);
        QCOMPARE(seen.counts.value("upload"), QList<qint64>(8, 65536));
        QCOMPARE(result.bytesUsed, 1 * MiB + 512 * 1024);
    }

    // How a refusing server shows in the result: the download takes only 200, the upload
    // anything below 400; a failure counts only when there is no rate.
    void refusals_data()
    {
        QTest::addColumn<QString>("downPath");
        QTest::addColumn<QString>("upPath");
        QTest::addColumn<qint64>("budget");
        QTest::addColumn<bool>("down");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("error");
        QTest::newRow("503 on every download stream, upload still runs")
            << "/fail/__down" << "/__up" << 8 * MiB << false << true << "download: HTTP 503";
        QTest::newRow("upload answered 302 is a success")
            << "/__down" << "/moved/__up" << 8 * MiB << true << true << QString();
        // 128 KiB of upload is below the floor, so the refusal is what the result shows.
        QTest::newRow("upload answered 413 fails")
            << "/__down" << "/small/__up" << qint64(256 * 1024) << true << false << "upload: HTTP 413";
        QTest::newRow("both fail, download first")
            << "/fail/__down" << "/small/__up" << qint64(256 * 1024) << false << false << "download: HTTP 503; upload: HTTP 413";
    }
    void refusals()
    {
        QFETCH(QString, downPath);
        QFETCH(QString, upPath);
        QFETCH(qint64, budget);
        QFETCH(bool, down);
        QFETCH(bool, up);
        QFETCH(QString, error);
#ifdef Q_OS_WIN
        QSKIP("nginx is a Linux program; the Windows build cannot start it");
#endif
        Nginx nginx;
        QVERIFY(nginx.ok());
        nginx.allowDownload(SpeedTester::shareOf(budget));
        SpeedTester tester({nginx.url(true, downPath), nginx.url(true, upPath), {}, nginx.trust()}, shortLimits());
        Observed seen;
        const SpeedResult result = runObserved(tester, budget, &seen);
        QCOMPARE(result.downMbps.has_value(), down);
        QCOMPARE(result.upMbps.has_value(), up);
        QCOMPARE(result.error.value_or(QString()), error);
        QCOMPARE(seen.phases, QStringList({"download", "upload"}));
    }

    // A server whose certificate the run does not trust is refused, not measured.
    void untrustedCertificate()
    {
#ifdef Q_OS_WIN
        QSKIP("nginx is a Linux program; the Windows build cannot start it");
#endif
        Nginx nginx;
        QVERIFY(nginx.ok());
        nginx.allowDownload(MiB);
        SpeedTester tester({nginx.url(true, "/__down"), nginx.url(true, "/__up"), {}, std::nullopt}, shortLimits());
        Observed seen;
        const SpeedResult result = runObserved(tester, 4 * MiB, &seen);
        QVERIFY(!result.downMbps && !result.upMbps);
        QCOMPARE(result.bytesUsed, 0);
        QVERIFY2(result.error && result.error->startsWith("download: ") && result.error->contains("; upload: "),
                 qPrintable(result.error.value_or("none")));
    }

    // Every stream gets 1 MiB and then nothing: at the limit the client is closed and the
    // rate comes from what moved, without an error.
    void downloadStallsAfterSomeMegabytes()
    {
        ScriptedServer server([](QTcpSocket *socket, const QByteArray &) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 104857600\r\n\r\n");
            socket->write(QByteArray(int(MiB), '\0'));
        });
        SpeedTester tester({server.url("/__down"), server.url("/__up"), {}, std::nullopt}, shortLimits(1500ms));
        QElapsedTimer clock;
        clock.start();
        qint64 counted = 0;
        const auto rate = awaitTask(tester.download(400 * MiB, [&counted](qint64 n) { counted += n; }), 10s);
        QVERIFY(rate.has_value());
        QCOMPARE(counted, 4 * MiB);
        QCOMPARE(server.connections(), 4);
        QVERIFY(clock.elapsed() >= 1400);
    }

    // A server that takes the head and then stops reading: the upload must not wait for
    // good. After the limit and a short grace it is cut off; the rate is what the server
    // acknowledged by the limit, and the connections are reset, not left sending.
    void uploadToAServerThatStopsReading()
    {
        ScriptedServer server([](QTcpSocket *socket, const QByteArray &) { socket->setReadBufferSize(65536); });
        SpeedTester tester({server.url("/__down"), server.url("/__up"), {}, std::nullopt}, shortLimits(1500ms));
        QElapsedTimer clock;
        clock.start();
        qint64 counted = 0;
        std::optional<double> rate;
        QVERIFY_THROWS_NO_EXCEPTION(
            rate = awaitTask(tester.upload(800 * MiB, [&counted](qint64 n) { counted += n; }), 10s));
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY(counted > 0 && counted < 800 * MiB);
        // What sat in the send queues never arrived: the rate is below what was sent.
        QVERIFY(rate.has_value());
#ifdef Q_OS_LINUX
        // Elsewhere the system does not say what was acknowledged, and the rate counts
        // what was sent.
        QVERIFY2(*rate < double(counted) * 8.0 / 1.5e6, qPrintable(QString::number(*rate)));
        QTRY_COMPARE_WITH_TIMEOUT(clientSocketsTo(server.url("/").port()), 0, 1000);
#endif
    }

    // A server that stops reading: megabytes go into the send queues, and only what the
    // server took in counts. Taking in next to nothing gives no rate rather than one made
    // of what was merely sent. Either way the upload ends within its limit and grace
    // without an error of its own.
    void uploadToAServerThatStopsTakingIn_data()
    {
        QTest::addColumn<qint64>("quota");
        QTest::newRow("never reads") << qint64(0);
        QTest::newRow("reads 1 MiB per stream, then stops") << MiB;
    }
    void uploadToAServerThatStopsTakingIn()
    {
        QFETCH(qint64, quota);
        DeafServer server(quota);
        QVERIFY(server.ok());
        const auto limit = 1500ms;
        SpeedTester tester({server.url("/__down"), server.url("/__up"), {}, std::nullopt}, shortLimits(limit));
        Observed seen;
        QElapsedTimer clock;
        clock.start();
        const SpeedResult result = runObserved(tester, 800 * MiB, &seen, 15s);
        // The download waits for an answer that never comes: it ends at its limit too.
        QVERIFY2(clock.elapsed() < 1500 + 1500 + 300 + 1500, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(server.connections(), 8);
        QCOMPARE(result.downMbps, std::nullopt);
        QVERIFY2(!result.error || !result.error->contains("upload"), qPrintable(result.error.value_or("")));
        QVERIFY(seen.total("upload") > 4 * quota);
#ifdef Q_OS_LINUX
        QVERIFY(!result.upCountedAsSent);
        QTRY_COMPARE_WITH_TIMEOUT(clientSocketsTo(server.url("/").port()), 0, 1000);
#endif
        // Only where the system cannot tell what was acknowledged is a rate of what was
        // sent given, and then it says so.
        if (result.upCountedAsSent) {
            qInfo("The system did not say what was acknowledged: the rate counts what was sent.");
            return;
        }
        if (quota == 0) {
            QVERIFY2(!result.upMbps, qPrintable(QString::number(result.upMbps.value_or(-1))));
            return;
        }
        // The rate over the limit gives back what was acknowledged: the quota, the
        // server socket's own buffer and its kernel buffer (Linux doubles the size asked
        // for), per stream.
        QVERIFY(result.upMbps.has_value());
        const double acknowledged = *result.upMbps * 1e6 / 8.0 * std::chrono::duration<double>(limit).count();
        const double least = 4.0 * double(quota - 1024) * 0.9;
        const double most = 4.0 * double(quota + DeafServer::ownBuffer + 2 * DeafServer::kernelBuffer) * 1.1;
        QVERIFY2(acknowledged >= least && acknowledged <= most,
                 qPrintable(QStringLiteral("%1 not in %2..%3").arg(acknowledged).arg(least).arg(most)));
    }

    // What goes on the wire: the host refuses big shares without its page as Referer.
    void requestsNameTheShareAndTheReferer()
    {
        QByteArrayList heads;
        ScriptedServer server([&heads](QTcpSocket *socket, const QByteArray &head) {
            heads.append(head);
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
            socket->disconnectFromHost();
        });
        SpeedEndpoints endpoints{server.url("/__down"), server.url("/__up"), "https://host.test/", std::nullopt};
        SpeedTester tester(endpoints, shortLimits());
        awaitTask(tester.run(500 * MiB, {}, {}), 10s);
        QCOMPARE(heads.size(), 8);
        const QByteArray host = "Host: 127.0.0.1:" + QByteArray::number(server.url("/").port()) + "\r\n";
        for (int i = 0; i < 8; ++i) {
            const QByteArray &head = heads.at(i);
            QVERIFY2(head.contains("\r\nReferer: https://host.test/\r\n"), head.constData());
            QVERIFY(head.contains(host));
            if (i < 4) {
                QVERIFY2(head.startsWith("GET /__down?bytes=131072000 HTTP/1.1\r\n"), head.constData());
            } else {
                QVERIFY2(head.startsWith("POST /__up HTTP/1.1\r\n"), head.constData());
                QVERIFY(head.contains("\r\nContent-Length: 65536000\r\n"));
                QVERIFY(head.contains("\r\nContent-Type: application/octet-stream\r\n"));
            }
        }
    }

    // Replies no real speed-test host sends: the outcome is clear and stays in budget.
    void hostileReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<qint64>("counted");
        QTest::addColumn<QString>("error");
        QTest::newRow("more than asked for is cut at the share")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 9000000\r\n\r\n") + QByteArray(9000000, 'x')
            << qint64(4 * 1048576) << QString();
        QTest::newRow("chunked body counts its data only")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n40000;x=y\r\n") + QByteArray(0x40000, 'x')
                   + "\r\n0\r\n\r\n"
            << qint64(4 * 0x40000) << QString();
        QTest::newRow("body cut short") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 1048576\r\n\r\nabc")
                                        << qint64(12) << "Connection closed before the body was complete";
        QTest::newRow("not HTTP") << QByteArray("SSH-2.0-OpenSSH\r\n\r\n") << qint64(0)
                                  << "Malformed reply: status line";
        QTest::newRow("conflicting lengths")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\nhello") << qint64(0)
            << "Malformed reply: Content-Length";
        QTest::newRow("endless header line") << QByteArray("HTTP/1.1 200 OK\r\nX: ") + QByteArray(100000, 'a')
                                             << qint64(0) << "Malformed reply: line too long";
    }
    void hostileReplies()
    {
        QFETCH(QByteArray, reply);
        ScriptedServer server([reply](QTcpSocket *socket, const QByteArray &) {
            socket->write(reply);
            socket->disconnectFromHost();
        });
        SpeedTester tester({server.url("/__down"), server.url("/__up"), {}, std::nullopt}, shortLimits());
        qint64 counted = 0;
        QString error;
        try {
            awaitTask(tester.download(4 * MiB, [&counted](qint64 n) { counted += n; }), 10s);
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
        QTEST(counted, "counted");
        QTEST(error, "error");
    }

    // No answer to the handshake within the connection limit; nothing listening at all.
    void connectionFailures()
    {
        ScriptedServer silent([](QTcpSocket *, const QByteArray &) {}, false);
        SpeedLimits limits = shortLimits();
        limits.connectTimeout = 400ms;
        SpeedTester tls({silent.url("/__down", "https"), silent.url("/__up", "https"), {}, std::nullopt}, limits);
        const SpeedResult result = awaitTask(tls.run(4 * MiB, {}, {}), 10s);
        QCOMPARE(result.error, QStringLiteral("download: No connection within 0.4 s; upload: No connection within 0.4 s"));

        const quint16 closed = testing_support::freePort();
        QUrl nowhere(QStringLiteral("http://127.0.0.1/__down"));
        nowhere.setPort(closed);
        SpeedTester refused({nowhere, nowhere, {}, std::nullopt}, shortLimits());
        const SpeedResult none = awaitTask(refused.run(4 * MiB, {}, {}), 10s);
        QVERIFY2(none.error && none.error->startsWith("download: Connection refused"), qPrintable(none.error.value_or("")));
        QCOMPARE(none.bytesUsed, 0);
    }
};

QTEST_GUILESS_MAIN(TestSpeedTester)
#include "speed_tester_test.moc"
