#include "net/probe/system_ping.h"

#include "coro_wait.h"

#include <QFile>
#include <QStandardPaths>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using testing_support::awaitTask;

using Times = QList<double>;
using OptPing = std::optional<PingResult>;

namespace {

const char windowsReport[] = "\r\nPinging 192.168.1.1 with 32 bytes of data:\r\n"
                             "Reply from 192.168.1.1: bytes=32 time=3ms TTL=64\r\n"
                             "Reply from 192.168.1.1: bytes=32 time<1ms TTL=64\r\n"
                             "Request timed out.\r\n"
                             "Reply from 192.168.1.1: bytes=32 time=15ms TTL=64\r\n\r\n"
                             "Ping statistics for 192.168.1.1:\r\n"
                             "    Packets: Sent = 4, Received = 3, Lost = 1 (25% loss),\r\n"
                             "Approximate round trip times in milli-seconds:\r\n"
                             "    Minimum = 0ms, Maximum = 15ms, Average = 6ms\r\n";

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

} // namespace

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
        QTest::newRow("no replies") << "Request timed out.\nRequest timed out." << Times{} << true;
        QTest::newRow("another language") << "Antwort von 10.0.0.1: Bytes=32 Zeit=4ms TTL=64" << Times{} << true;
        QTest::newRow("unit is case-sensitive") << "TIME=4ms time=5MS" << Times{} << true;
        QTest::newRow("two points in a row fail") << "time=1..2ms" << Times{} << false;
        QTest::newRow("a lone point fails") << "time=3ms time=.ms" << Times{} << false;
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
            << "time=3ms TTL=64\ntime=4ms TTL=64\ntime=5ms TTL=64\n" << 2 << Times{3, 4};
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
        const PingResult result{4, {2, 4, 6}};
        QCOMPARE(result.avgMs(), std::optional<double>(4));
        QCOMPARE(result.lossPct(), 25.0);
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
        QSKIP("the stand-in ping is a shell script found through PATH; Windows starts ping by its full path");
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
        QCOMPARE(awaitTask(systemPing(QStringLiteral("127.0.0.1"), 1, missing)), std::nullopt);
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
        const auto result = awaitTask(systemPing(QStringLiteral("127.0.0.1"), 2), std::chrono::seconds(15));
        QVERIFY(result.has_value());
        QCOMPARE(result->sent, 2);
        QCOMPARE(result->timesMs.size(), 2);
        for (double t : result->timesMs)
            QVERIFY2(t >= 0 && t < 50, qPrintable(QString::number(t)));
    }
};

QTEST_GUILESS_MAIN(TestSystemPing)
#include "system_ping_test.moc"
