/*
 * Checks the activity log's two outputs: the entries in memory, newest first and limited to 300,
 * and the console lines handed to a writer function. Each case replaces that writer, either to
 * collect the lines or to keep them off the test output, then adds entries and looks at the
 * result. The clock can be replaced too, which lets one case give two entries the same time.
 */
#include "core/models/app_log.h"

#include <QSignalSpy>
#include <QTest>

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

    void consoleLines_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("line");
        // -1 is not a level; it tells the test to call add without one.
        QTest::newRow("default level") << -1 << "Ready." << QByteArray("[info] Ready.\n");
        QTest::newRow("good") << int(LogLevel::good) << "Up." << QByteArray("[good] Up.\n");
        QTest::newRow("warn") << int(LogLevel::warn) << "Slow." << QByteArray("[warn] Slow.\n");
        QTest::newRow("error") << int(LogLevel::error) << "Lost." << QByteArray("[error] Lost.\n");
        // Each line break character becomes one space, so "\r\n" leaves two, and the entry stays
        // on one console line.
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
        // Chunks are appended, so a second write for the same entry would spoil the match.
        QTEST(written, "line");
        QCOMPARE(log.entries().first().message, message); // the log keeps the text as given
        if (level < 0)
            QCOMPARE(log.entries().first().level, LogLevel::info);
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
        log.setClock([instant] { return instant; });
        log.add(QStringLiteral("first"));
        log.add(QStringLiteral("second"));
        // Equal times give nothing to sort by, so the order of the add calls has to decide.
        QCOMPARE(log.entries().at(0).message, QStringLiteral("second"));
        QCOMPARE(log.entries().at(0).time, instant);
    }
};

QTEST_GUILESS_MAIN(TestAppLog)
#include "test_app_log.moc"
