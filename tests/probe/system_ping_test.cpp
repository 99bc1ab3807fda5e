#include "net/probe/system_ping.h"

#include "coro_wait.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using testing_support::awaitTask;

using Times = QList<double>;
using OptPing = std::optional<PingResult>;

namespace {

// Three replies and one timeout. The summary's own average takes the reply under 1 ms as 0, (3 + 0
// + 15) / 3 = 6, while the parser is expected to give 1 for it.
const char windowsReport[] = "\r\nPinging 192.168.1.1 with 32 bytes of data:\r\n"
                             "Reply from 192.168.1.1: bytes=32 time=3ms TTL=64\r\n"
                             "Reply from 192.168.1.1: bytes=32 time<1ms TTL=64\r\n"
                             "Request timed out.\r\n"
                             "Reply from 192.168.1.1: bytes=32 time=15ms TTL=64\r\n\r\n"
                             "Ping statistics for 192.168.1.1:\r\n"
                             "    Packets: Sent = 4, Received = 3, Lost = 1 (25% loss),\r\n"
                             "Approximate round trip times in milli-seconds:\r\n"
                             "    Minimum = 0ms, Maximum = 15ms, Average = 6ms\r\n";

// The summary holds "time 1001ms" with a blank in place of the equals sign, so it must not be
// taken for a third reply.
const char iputilsReport[] = "PING 127.0.0.1 (127.0.0.1) 56(84) bytes of data.\n"
                             "64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=0.045 ms\n"
                             "64 bytes from 127.0.0.1: icmp_seq=2 ttl=64 time=20.7 ms\n\n"
                             "--- 127.0.0.1 ping statistics ---\n"
                             "2 packets transmitted, 2 received, 0% packet loss, time 1001ms\n"
                             "rtt min/avg/max/mdev = 0.045/10.372/20.700/10.327 ms\n";

// A stand-in `ping` in `dir` that appends each argument to `log` and prints `report`;
// its path, or empty when it cannot be written.
QString writeStandIn(const QTemporaryDir &dir, const QString &log, const QString &report)
{
    QFile script(dir.filePath(QStringLiteral("ping")));
    if (!script.open(QIODevice::WriteOnly))
        return {};
    script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done\n/bin/cat '%2'\n")
                     .arg(log, report)
                     .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script.fileName();
}

// IP_REQ_TIMED_OUT, IP_DEST_HOST_UNREACHABLE, ERROR_NOT_SUPPORTED, ERROR_ACCESS_DENIED.
constexpr quint32 timedOut = 11010;
constexpr quint32 hostUnreachable = 11003;
constexpr quint32 notSupported = 50;
constexpr quint32 accessDenied = 5;

EchoRecord answered(quint32 roundTripMs, double stopwatchMs)
{
    EchoRecord record;
    record.replied = true;
    record.roundTripMs = roundTripMs;
    record.stopwatchMs = stopwatchMs;
    return record;
}

EchoRecord failed(quint32 error)
{
    EchoRecord record;
    record.error = error;
    return record;
}

// Answers each request with the next recorded record (the last one again when they run
// out) and notes what it was asked.
class RecordedEcho : public EchoApi
{
public:
    explicit RecordedEcho(QList<EchoRecord> records, QStringList *asked)
        : m_records(std::move(records))
        , m_asked(asked)
    {
    }
    QCoro::Task<EchoRecord> echo(QHostAddress address, std::chrono::milliseconds timeout) override
    {
        m_asked->append(QStringLiteral("%1 %2ms").arg(address.toString()).arg(timeout.count()));
        const EchoRecord record = m_records.at(std::min<qsizetype>(m_next++, m_records.size() - 1));
        co_return record;
    }

private:
    QList<EchoRecord> m_records;
    QStringList *m_asked;
    qsizetype m_next = 0;
};

} // namespace

Q_DECLARE_METATYPE(EchoRecord)

class TestSystemPing : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parsePingTimesCases_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<Times>("times");
        QTest::addColumn<bool>("ok");
        QTest::newRow("sub-millisecond counts as 1") << "Reply from 10.0.0.1: bytes=32 time<1ms TTL=64" << Times{1} << true;
        QTest::newRow("two replies in order") << "time=3ms TTL=64\ntime=15ms TTL=64" << Times{3, 15} << true;
        QTest::newRow("blank before unit") << "time=7 ms" << Times{7} << true;
        QTest::newRow("windows report, summary ignored") << QString::fromLatin1(windowsReport) << Times{3, 1, 15} << true;
        QTest::newRow("iputils report, summary ignored") << QString::fromLatin1(iputilsReport) << Times{0.045, 20.7} << true;
        // Finding no reply is not a parse error: the list is empty and the flag stays true.
        QTest::newRow("no replies") << "Request timed out.\nRequest timed out." << Times{} << true;
        QTest::newRow("another language") << "Antwort von 10.0.0.1: Bytes=32 Zeit=4ms TTL=64" << Times{} << true;
        // The first word fails on the name in capitals, the second on the unit.
        QTest::newRow("unit is case-sensitive") << "TIME=4ms time=5MS" << Times{} << true;
        // A malformed number after the right prefix is an error and is not skipped like unknown
        // text.
        QTest::newRow("two points in a row fail") << "time=1..2ms" << Times{} << false;
        // The valid 3 ms before the bad value is dropped as well, so a failed parse never hands
        // back part of a list.
        QTest::newRow("a lone point fails") << "time=3ms time=.ms" << Times{} << false;
        // Four lines answer two requests. Counting the repeats would give more replies than were
        // sent and spoil the loss figure.
        QTest::newRow("duplicate replies count once")
            << "64 bytes from 10.0.0.1: icmp_seq=1 ttl=64 time=0.31 ms\n"
               "64 bytes from 10.0.0.1: icmp_seq=1 ttl=64 time=0.33 ms (DUP!)\n"
               "64 bytes from 10.0.0.1: icmp_seq=2 ttl=64 time=0.29 ms\n"
               "64 bytes from 10.0.0.1: icmp_seq=2 ttl=64 time=0.30 ms (DUP!)\n"
            << Times{0.31, 0.29} << true;
    }
    void parsePingTimesCases()
    {
        QFETCH(QString, output);
        QFETCH(Times, times);
        QFETCH(bool, ok);
        // Starts as the opposite of the expected value, so a parser that never writes the flag
        // fails the row.
        bool parsed = !ok;
        QCOMPARE(parsePingTimes(output, &parsed), times);
        QCOMPARE(parsed, ok);
    }

    // Only replies to the requests that were sent count, each once, and a reply time no
    // network gives is no reply: forged replies must not hide loss or blow up the mean.
    void repliesMatchTheRequests_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("requests");
        QTest::addColumn<Times>("times");
        const auto reply = [](qint64 seq, const char *time) {
            return QStringLiteral("64 bytes from 10.0.0.1: icmp_seq=%1 ttl=64 time=%2 ms\n").arg(seq).arg(QLatin1String(time));
        };
        QTest::newRow("2 sent, 4 received") << reply(1, "1.5") + reply(2, "2.5") + reply(3, "3.5") + reply(4, "4.5")
                                            << 2 << Times{1.5, 2.5};
        QTest::newRow("a request answered twice without a DUP mark")
            << reply(1, "1.5") + reply(1, "0.5") + reply(2, "2.5") << 3 << Times{1.5, 2.5};
        QTest::newRow("sequence numbers never sent") << reply(0, "1") + reply(7, "2") + reply(99999999999, "3") << 5
                                                     << Times{};
        QTest::newRow("forged reply time") << reply(1, "1798986198840.5") + reply(2, "2.0") << 2 << Times{2.0};
        QTest::newRow("a minute is still a reply") << reply(1, "60000") << 1 << Times{60000};
        QTest::newRow("windows lines name no request: no more than were sent")
            << "time=3ms TTL=64\ntime=4ms TTL=64\ntime=5ms TTL=64\n"
            << 2 << Times{3, 4};
        QTest::newRow("requests unknown") << reply(1, "1.5") + reply(9, "9.5") << -1 << Times{1.5, 9.5};
    }
    void repliesMatchTheRequests()
    {
        QFETCH(QString, output);
        QFETCH(int, requests);
        QFETCH(Times, times);
        bool ok = false;
        QCOMPARE(parsePingTimes(output, &ok, requests), times);
        QVERIFY(ok);
    }

    void averageAndLoss()
    {
        // Four sent and three answered: the average is (2 + 4 + 6) / 3 = 4 and the loss is (4 - 3)
        // / 4 = 25 %.
        const PingResult result{4, {2, 4, 6}};
        QCOMPARE(result.avgMs(), std::optional<double>(4));
        QCOMPARE(result.lossPct(), 25.0);
        // Without replies there is nothing to divide by, so the average is absent and not zero.
        QCOMPARE(PingResult{}.avgMs(), std::nullopt);
    }

    // A stand-in ping records its arguments, so the tests see exactly what would reach the
    // real program, and whether anything ran at all.
    void fakePing_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("report");
        QTest::addColumn<OptPing>("expected");
        QTest::addColumn<QStringList>("arguments");
        const QStringList none;
        QTest::newRow("ipv4 literal")
            << "192.168.1.1" << 4 << QString::fromLatin1(windowsReport) << OptPing(PingResult{4, {3, 1, 15}})
            << pingArguments(QStringLiteral("192.168.1.1"), 4);
        QTest::newRow("ipv6 literal runs ping")
            << "fe80::1" << 5 << "" << OptPing(PingResult{5, {}}) << pingArguments(QStringLiteral("fe80::1"), 5);
        QTest::newRow("host name runs nothing") << "router.local" << 4 << "" << OptPing() << none;
        QTest::newRow("options smuggled in the host run nothing") << "-c 100000 127.0.0.1" << 4 << "" << OptPing() << none;
        QTest::newRow("shell text runs nothing") << "127.0.0.1; touch /tmp/x" << 4 << "" << OptPing() << none;
        QTest::newRow("count zero runs nothing") << "127.0.0.1" << 0 << "" << OptPing() << none;
        QTest::newRow("unparsable reply time") << "10.0.0.1" << 2 << "time=1..2ms" << OptPing()
                                               << pingArguments(QStringLiteral("10.0.0.1"), 2);
        QTest::newRow("more replies than requests")
            << "10.0.0.1" << 2
            << "64 bytes from 10.0.0.1: icmp_seq=1 ttl=64 time=1 ms\n64 bytes from 10.0.0.1: icmp_seq=2 ttl=64 time=2 ms\n"
               "64 bytes from 10.0.0.1: icmp_seq=3 ttl=64 time=3 ms\n64 bytes from 10.0.0.1: icmp_seq=4 ttl=64 time=4 ms\n"
            << OptPing(PingResult{2, {1, 2}}) << pingArguments(QStringLiteral("10.0.0.1"), 2);
    }
    void fakePing()
    {
#ifdef Q_OS_WIN
        QSKIP("the stand-in ping is a shell script");
#endif
        QFETCH(QString, host);
        QFETCH(int, count);
        QFETCH(QString, report);
        QFETCH(OptPing, expected);
        QFETCH(QStringList, arguments);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString log = dir.filePath(QStringLiteral("arguments"));
        QFile output(dir.filePath(QStringLiteral("report")));
        QVERIFY(output.open(QIODevice::WriteOnly));
        output.write(report.toUtf8());
        output.close();
        const QString script = writeStandIn(dir, log, output.fileName());
        QVERIFY(!script.isEmpty());
        const auto result = awaitTask(systemPing(host, count, script));

        QCOMPARE(result, expected);
        QFile recorded(log);
        if (arguments.isEmpty()) {
            QVERIFY(!recorded.exists());
        } else {
            QVERIFY(recorded.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(recorded.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts), arguments);
        }
    }

    void argumentListOnThisPlatform()
    {
#ifdef Q_OS_WIN
        const QStringList expected{"-n", "4", "-w", "1000", "10.0.0.1"};
#else
        const QStringList expected{"-n", "-c", "4", "-W", "1", "10.0.0.1"};
#endif
        QCOMPARE(pingArguments(QStringLiteral("10.0.0.1"), 4), expected);
#ifdef Q_OS_WIN
        // Started by its full path under the system folder, never looked up by name.
        QVERIFY(QDir::isAbsolutePath(pingProgram()));
        QVERIFY(pingProgram().endsWith(QLatin1String("\\PING.EXE")));
#else
        if (!pingProgram().isEmpty())
            QVERIFY(QDir::isAbsolutePath(pingProgram()));
#endif
    }

    void missingProgramIsAbsent()
    {
        QTemporaryDir empty;
        const QString missing = empty.filePath(QStringLiteral("ping"));
        QCOMPARE(awaitTask(systemPingWith(nullptr, QStringLiteral("127.0.0.1"), 1, std::chrono::milliseconds(0), missing)),
                 std::nullopt);
    }

    // A ping placed first on PATH (by anything running as the user) is never started: its
    // made-up replies would be believed.
    void pingOnPathIsNotStarted()
    {
#ifdef Q_OS_WIN
        QSKIP("the stand-in ping is a shell script");
#endif
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString log = dir.filePath(QStringLiteral("arguments"));
        QFile output(dir.filePath(QStringLiteral("report")));
        QVERIFY(output.open(QIODevice::WriteOnly));
        output.write("64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=4242 ms\n");
        output.close();
        QVERIFY(!writeStandIn(dir, log, output.fileName()).isEmpty());

        const QByteArray savedPath = qgetenv("PATH");
        qputenv("PATH", dir.path().toLocal8Bit() + ':' + savedPath);
        const QString program = pingProgram();
        const auto result = awaitTask(systemPing(QStringLiteral("127.0.0.1"), 1), std::chrono::seconds(15));
        qputenv("PATH", savedPath);

        QVERIFY2(!QFile::exists(log), "the ping on PATH ran");
        QVERIFY(!program.startsWith(dir.path()));
        if (program.isEmpty())
            QCOMPARE(result, std::nullopt);
        else
            QVERIFY(!result || !result->timesMs.contains(4242));
    }

    void realPingOfLoopback()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("ping")).isEmpty())
            QSKIP("no ping installed");
        // Ping pauses between its two requests, so the run gets a generous limit of its own.
        const auto result = awaitTask(systemPing(QStringLiteral("127.0.0.1"), 2), std::chrono::seconds(15));
        QVERIFY(result.has_value());
        QCOMPARE(result->sent, 2);
        QCOMPARE(result->timesMs.size(), 2);
        for (double t : result->timesMs)
            QVERIFY2(t >= 0 && t < 50, qPrintable(QString::number(t)));
    }

    // What one echo record means, as recorded from iphlpapi's answers.
    void echoRecordsRead_data()
    {
        QTest::addColumn<EchoRecord>("record");
        QTest::addColumn<std::optional<double>>("replyMs");
        QTest::addColumn<bool>("unusable");
        QTest::newRow("below 1 ms keeps its figure") << answered(0, 0.31) << std::optional<double>(0.31) << false;
        QTest::newRow("stopwatch within the API's millisecond") << answered(12, 12.4) << std::optional<double>(12.4) << false;
        QTest::newRow("stopwatch late: the API's figure") << answered(12, 15.2) << std::optional<double>(12.0) << false;
        QTest::newRow("0 ms with a late stopwatch reads 1 ms") << answered(0, 3.0) << std::optional<double>(1.0) << false;
        QTest::newRow("stopwatch short of the API's figure") << answered(7, 6.5) << std::optional<double>(7.0) << false;
        EchoRecord unreachable = answered(0, 0.2);
        unreachable.status = hostUnreachable;
        QTest::newRow("an answer that is an error") << unreachable << std::optional<double>() << false;
        QTest::newRow("timed out") << failed(timedOut) << std::optional<double>() << false;
        QTest::newRow("not supported") << failed(notSupported) << std::optional<double>() << true;
        QTest::newRow("not allowed") << failed(accessDenied) << std::optional<double>() << true;
    }
    void echoRecordsRead()
    {
        QFETCH(EchoRecord, record);
        QFETCH(std::optional<double>, replyMs);
        QFETCH(bool, unusable);
        QCOMPARE(echoReplyMs(record), replyMs);
        QCOMPARE(echoUnusable(record), unusable);
    }

    // A whole ping through recorded answers: the requests sent, the times kept, and the
    // ping program only when the API fails at once.
    void pingThroughTheEchoApi_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<EchoRecord>>("records");
        QTest::addColumn<OptPing>("expected");
        QTest::addColumn<int>("requests");
        QTest::newRow("every request answered")
            << "192.168.1.1" << 3 << QList<EchoRecord>{answered(0, 0.4), answered(3, 3.2), answered(15, 18)}
            << OptPing(PingResult{3, {0.4, 3.2, 15}}) << 3;
        QTest::newRow("one timed out")
            << "192.168.1.1" << 4
            << QList<EchoRecord>{answered(2, 2.5), failed(timedOut), answered(4, 4.1), answered(5, 5.9)}
            << OptPing(PingResult{4, {2.5, 4.1, 5.9}}) << 4;
        QTest::newRow("none answered") << "10.0.0.1" << 2 << QList<EchoRecord>{failed(timedOut)}
                                       << OptPing(PingResult{2, {}}) << 2;
        QTest::newRow("a later failure of the API counts as lost")
            << "10.0.0.1" << 3 << QList<EchoRecord>{answered(1, 1.5), failed(notSupported), answered(1, 1.2)}
            << OptPing(PingResult{3, {1.5, 1.2}}) << 3;
        QTest::newRow("IPv6 literal") << "fe80::1" << 1 << QList<EchoRecord>{answered(1, 1.25)}
                                      << OptPing(PingResult{1, {1.25}}) << 1;
        QTest::newRow("host name asks nothing") << "router.local" << 4 << QList<EchoRecord>{answered(1, 1)}
                                                << OptPing() << 0;
        QTest::newRow("count zero asks nothing") << "10.0.0.1" << 0 << QList<EchoRecord>{answered(1, 1)} << OptPing()
                                                 << 0;
    }
    void pingThroughTheEchoApi()
    {
        QFETCH(QString, host);
        QFETCH(int, count);
        QFETCH(QList<EchoRecord>, records);
        QFETCH(OptPing, expected);
        QFETCH(int, requests);
        QStringList asked;
        const auto result = awaitTask(
            systemPingWith(std::make_unique<RecordedEcho>(records, &asked), host, count, std::chrono::milliseconds(0)));
        QCOMPARE(result, expected);
        QCOMPARE(asked.size(), requests);
        for (const QString &request : asked)
            QCOMPARE(request, QHostAddress(host).toString() + QStringLiteral(" 1000ms"));
    }

    // Requests go out one per pace, as the ping program sends them.
    void echoRequestsArePaced()
    {
        QStringList asked;
        RecordedEcho api({answered(1, 1.0)}, &asked);
        QElapsedTimer clock;
        clock.start();
        const auto result = awaitTask(echoPing(&api, QHostAddress(QStringLiteral("10.0.0.1")), 3,
                                               std::chrono::milliseconds(100)));
        // Two waits of a pace each; a coarse timer may fire 5 % early.
        QVERIFY2(clock.elapsed() >= 190, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(result, OptPing(PingResult{3, {1, 1, 1}}));
    }

    // An API that refuses at once leaves the ping to the ping program.
    void unusableApiLeavesItToThePingProgram()
    {
        if (QStandardPaths::findExecutable(pingProgram()).isEmpty())
            QSKIP("no ping program here");
        QStringList asked;
        const auto result =
            awaitTask(systemPingWith(std::make_unique<RecordedEcho>(QList<EchoRecord>{failed(notSupported)}, &asked),
                                     QStringLiteral("127.0.0.1"), 1, std::chrono::milliseconds(0)),
                      std::chrono::seconds(15));
        QCOMPARE(asked.size(), 1);
        QVERIFY(result.has_value());
        QCOMPARE(result->sent, 1);
        QCOMPARE(result->timesMs.size(), 1);
    }

    // The system's own echo API where it has one: on Windows (and under wine) iphlpapi's.
    void systemEchoApiOfLoopback()
    {
        const std::unique_ptr<EchoApi> api = systemEchoApi();
#ifdef Q_OS_WIN
        QVERIFY(api);
#else
        QVERIFY(!api);
        QSKIP("Linux pings with its ping program");
#endif
        const EchoRecord record =
            awaitTask(api->echo(QHostAddress(QStringLiteral("127.0.0.1")), std::chrono::seconds(1)));
        qInfo("loopback echo: error %u, replied %d, status %u, %u ms, stopwatch %.3f ms", record.error,
              int(record.replied), record.status, record.roundTripMs, record.stopwatchMs);
        QCOMPARE(record.error, 0u);
        const std::optional<double> ms = echoReplyMs(record);
        QVERIFY(ms);
        QVERIFY2(*ms >= 0 && *ms < 50, qPrintable(QString::number(*ms)));
    }
};

QTEST_GUILESS_MAIN(TestSystemPing)
#include "system_ping_test.moc"
