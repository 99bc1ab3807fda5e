/*
 * Checks that the log keeps the 300 newest entries with the newest first, writes every entry to
 * the console as a single line and signals each change. Most tests replace the console writer with
 * a lambda that collects or drops the bytes. The test for a blocked console leaves the built-in
 * writer in place and turns standard output into a small pipe, which needs Unix calls and is
 * skipped elsewhere.
 */
#include "core/models/app_log.h"

#include <QSignalSpy>
#include <QTest>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {
// Standard output becomes the write end of a small pipe for as long as it lives.
class StdoutPipe
{
public:
    // Only the reading end is made non-blocking. The writing end, now standard output, stays
    // blocking, so a log that simply wrote to it would hang once the pipe is full. The spare
    // writing descriptor is closed after dup2, which leaves standard output as this process's one
    // way into the pipe.
    StdoutPipe()
    {
        // Text still buffered by the C library must go to the old output; flushed later, it would
        // land in the pipe and spoil the checks.
        std::fflush(stdout);
        m_saved = ::dup(STDOUT_FILENO);
        if (::pipe(m_ends) == 0) {
            ::fcntl(m_ends[1], F_SETPIPE_SZ, 4096);
            ::fcntl(m_ends[0], F_SETFL, O_NONBLOCK);
            ::dup2(m_ends[1], STDOUT_FILENO);
            ::close(m_ends[1]);
        }
    }
    // Putting the saved descriptor back also closes the writing end that stood in for standard
    // output.
    ~StdoutPipe()
    {
        ::dup2(m_saved, STDOUT_FILENO);
        ::close(m_saved);
        closeReader();
    }
    QByteArray readAll()
    {
        QByteArray all;
        char buffer[4096];
        ssize_t n;
        // Once the pipe is drained, read returns -1 instead of waiting, thanks to O_NONBLOCK; with
        // the writing end still open it would otherwise never return.
        while ((n = ::read(m_ends[0], buffer, sizeof buffer)) > 0)
            all.append(buffer, n);
        return all;
    }
    void closeReader()
    {
        // The test closes the reader early and the destructor calls this again. Storing -1 makes
        // the second call do nothing, so a descriptor number reused in between is not closed by
        // mistake.
        if (m_ends[0] >= 0)
            ::close(std::exchange(m_ends[0], -1));
    }

private:
    int m_saved = -1;
    int m_ends[2] = {-1, -1};
};
} // namespace
#endif

class TestAppLog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keepsThe300Newest()
    {
        AppLog log;
        QByteArrayList console;
        log.setConsoleWriter([&console](const QByteArray &line) { console.append(line); });
        for (int i = 1; i <= 301; ++i)
            log.add(QStringLiteral("line %1").arg(i));
        QCOMPARE(log.entries().size(), 300);
        QCOMPARE(log.entries().first().message, QStringLiteral("line 301"));
        QCOMPARE(log.entries().last().message, QStringLiteral("line 2"));
        QCOMPARE(console.size(), 301); // the console keeps every line
    }

    // A level of -1 stands for calling add without one. Levels travel as int, so LogLevel needs no
    // meta-type declaration.
    void consoleLines_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("default level") << -1 << "Ready." << QByteArray("[info] Ready.\n");
        QTest::newRow("good") << int(LogLevel::good) << "Up." << QByteArray("[good] Up.\n");
        QTest::newRow("warn") << int(LogLevel::warn) << "Slow." << QByteArray("[warn] Slow.\n");
        QTest::newRow("error") << int(LogLevel::error) << "Lost." << QByteArray("[error] Lost.\n");
        // CR and LF are each replaced by one blank, which is why "\r\n" leaves two between b and
        // c.
        QTest::newRow("never wrapped") << int(LogLevel::info) << "a\nb\r\nc" << QByteArray("[info] a b  c\n");
        QTest::newRow("utf-8") << int(LogLevel::info) << QString::fromUtf8("Wi-Fi · 5 GHz")
                               << QByteArray("[info] Wi-Fi \xc2\xb7 5 GHz\n");
    }
    void consoleLines()
    {
        QFETCH(int, level);
        QFETCH(QString, message);
        AppLog log;
        QByteArray written;
        log.setConsoleWriter([&written](const QByteArray &line) { written += line; });
        if (level < 0)
            log.add(message);
        else
            log.add(message, LogLevel(level));
        QTEST(written, "line");
        QCOMPARE(log.entries().first().message, message); // the log keeps the text as given
        if (level < 0)
            QCOMPARE(log.entries().first().level, LogLevel::info);
    }

    // The console copy on standard output never blocks the program (a block would hang
    // this test), whether nobody reads the pipe or the reader went away; what does get
    // through are whole lines.
    void consoleThatCannotTakeALineNeverBlocks()
    {
#ifndef Q_OS_UNIX
        QSKIP("the console copy on Windows is the C runtime's");
#else
        ::signal(SIGPIPE, SIG_IGN); // as the program does
        AppLog log;
        {
            // The inner scope puts standard output back before the last checks, so their messages
            // reach the real console.
            StdoutPipe pipe;
            // Each line takes at least 38 bytes, so the burst comes to over 76000 bytes against a
            // pipe of 4096.
            for (int i = 0; i < 2000; ++i)
                log.add(QStringLiteral("line %1 of a burst nobody reads").arg(i));
            const QByteArray got = pipe.readAll();
            QVERIFY(!got.isEmpty());
            QVERIFY(got.size() <= 4096);
            QVERIFY(got.startsWith("[info] line 0 of"));
            QVERIFY(got.endsWith('\n'));
            // As many line ends as line starts: no line was cut off in the middle when the pipe
            // filled up.
            QCOMPARE(got.count('\n'), got.count("[info] line "));
            // From here on a write fails with EPIPE. Without SIGPIPE ignored above, the signal
            // would end the test process.
            pipe.closeReader();
            log.add(QStringLiteral("after the reader went away"));
        }
        QCOMPARE(log.entries().size(), 300);
        QCOMPARE(log.entries().first().message, QStringLiteral("after the reader went away"));
#endif
    }

    void notifiesOnEveryChange()
    {
        AppLog log;
        log.setConsoleWriter([](const QByteArray &) {});
        QSignalSpy spy(&log, &AppLog::changed);
        log.clear();
        QCOMPARE(spy.count(), 1); // also when already empty
        log.add(QStringLiteral("x"));
        QCOMPARE(spy.count(), 2);
        log.clear();
        QCOMPARE(spy.count(), 3);
        QVERIFY(log.entries().isEmpty());
    }

    void sameInstantKeepsOrder()
    {
        AppLog log;
        log.setConsoleWriter([](const QByteArray &) {});
        const QDateTime instant = QDateTime::currentDateTime();
        // With a frozen clock both entries carry the same time, so their order can only come from
        // the order of the calls.
        log.setClock([instant] { return instant; });
        log.add(QStringLiteral("first"));
        log.add(QStringLiteral("second"));
        QCOMPARE(log.entries().at(0).message, QStringLiteral("second"));
        QCOMPARE(log.entries().at(0).time, instant);
    }
};

QTEST_GUILESS_MAIN(TestAppLog)
#include "app_log_test.moc"
