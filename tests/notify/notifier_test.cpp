// When the notifier tells the user something, and what: loss, restore with the time the
// connection was down, instability that the diagnosis places beyond the home network,
// at most one notification a minute, nothing when turned off.
#include "notifier_rig.h"

#include "core/format/duration_text.h"

#include <QTest>

using namespace notify_testing;
using namespace std::chrono_literals;

namespace {

// One notification as the sink got it, with the simulated time of arrival, so that a test can tell
// a notice shown at once from one that was held.
struct Shown
{
    QDateTime at;
    QString title;
    QString body;
};

// Stands in for the desktop. Declare it before the rig: a notifier may still show a held restore
// while it is destroyed, and the sink must outlive that.
class RecordingSink : public NotificationSink
{
public:
    // Has to be set before the first notification, because show() calls it unchecked and an empty
    // std::function throws. It reads the rig's time, so the tests assign it right after building
    // the rig.
    std::function<QDateTime()> clock;
    QList<Shown> shown;
    void show(const QString &title, const QString &body) override { shown.append({clock(), title, body}); }
    QStringList titles() const
    {
        QStringList list;
        for (const Shown &s : shown)
            list << s.title;
        return list;
    }
};

} // namespace

class NotifierTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void durationText_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        // A negative span, as a clock set back could give, is written as zero.
        QTest::newRow("negative") << qint64(-5) << "0 s";
        QTest::newRow("seconds") << qint64(59) << "59 s";
        // At most two units are written: 425 s is 7 * 60 + 5. From an hour on the seconds are
        // dropped, from a day on the minutes: 273600 s is 3 * 86400 + 4 * 3600.
        QTest::newRow("minutes") << qint64(425) << "7 min 5 s";
        QTest::newRow("hours") << qint64(7380) << "2 h 3 min";
        QTest::newRow("days") << qint64(273600) << "3 d 4 h";
    }
    void durationText()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        // The leading :: is needed, since inside this class the plain name finds the test slot,
        // which takes no arguments.
        QCOMPARE(::durationText(seconds), text);
    }

    void lossAndRestoreWithTheTimeDown()
    {
        RecordingSink sink;
        NotifierRig rig(&sink);
        sink.clock = [&rig] { return rig.rig.time->now(); };
        QVERIFY(rig.goOffline());
        QCOMPARE(sink.titles(), QStringList{QStringLiteral("Connection lost")});
        // No simulated time passes between the notice and this line, so now() gives the expected
        // clock time. It is written in local time and to the minute, as in the body.
        QCOMPARE(sink.shown[0].body, QStringLiteral("No answer from the internet since %1.")
                                         .arg(rig.rig.time->now().toLocalTime().toString(QStringLiteral("HH:mm"))));
        // Well over the one-minute limit, so the restore below is free to go out whatever the
        // limit does.
        rig.wait(7min);
        QVERIFY(rig.comeBack());
        QCOMPARE(sink.titles(), (QStringList{QStringLiteral("Connection lost"), QStringLiteral("Connection restored")}));
        // The same duration as the log line.
        const QStringList restored = rig.rig.console.filter(QStringLiteral("Connection restored after "));
        QCOMPARE(restored.size(), 1);
        // Takes what stands between "after " and the next 's', so "after 425s" gives 425. Text
        // that is no number gives 0, which the lower bound below rejects.
        const qint64 seconds = restored.first().section(QStringLiteral("after "), 1).section(QLatin1Char('s'), 0, 0).toLongLong();
        // 420 s are the seven minutes waited; the 20 s above that leave room for the steps the
        // engine takes to notice the loss and the return.
        QVERIFY2(seconds >= 420 && seconds < 440, qPrintable(restored.first()));
        QCOMPARE(sink.shown[1].body, QStringLiteral("The connection was down for %1.").arg(::durationText(seconds)));
    }

    // A restore right after a shown loss goes out at once, not when the minute is over;
    // a second loss within the minute is held, and a restore of that one, while it is
    // still held, leaves the true last word ("restored") alone.
    void restoreAfterALossIsNotHeld()
    {
        RecordingSink sink;
        NotifierRig rig(&sink);
        sink.clock = [&rig] { return rig.rig.time->now(); };
        QVERIFY(rig.goOffline());
        const QDateTime lostAt = rig.rig.time->now();
        QVERIFY(rig.comeBack());
        const QDateTime restoredAt = rig.rig.time->now();
        // Makes sure the test means something: with a minute or more between the two, a prompt
        // restore would say nothing about the limit.
        QVERIFY(lostAt.secsTo(restoredAt) < 60);
        QCOMPARE(sink.titles(), (QStringList{QStringLiteral("Connection lost"), QStringLiteral("Connection restored")}));
        QCOMPARE(sink.shown[1].at, restoredAt);
        QVERIFY(sink.shown[1].body.startsWith(QLatin1String("The connection was down for ")));

        QVERIFY(rig.goOffline());
        QVERIFY(rig.comeBack());
        QVERIFY(restoredAt.secsTo(rig.rig.time->now()) < 60);
        // Long enough for anything still held to come out, so a count of 2 shows that the second
        // loss was dropped and not just late.
        rig.wait(10min);
        QCOMPARE(sink.shown.size(), 2);
    }

    // A loss within the minute after a restore is held and shown when the minute is over.
    void secondLossWaitsForTheMinute()
    {
        RecordingSink sink;
        NotifierRig rig(&sink);
        sink.clock = [&rig] { return rig.rig.time->now(); };
        QVERIFY(rig.goOffline());
        QVERIFY(rig.comeBack());
        const QDateTime restoredAt = rig.rig.time->now();
        QVERIFY(rig.goOffline());
        QCOMPARE(sink.shown.size(), 2);
        // The minute runs from the last notification shown, the restore, and part of it went by
        // while the second loss was being detected. So 60 s more reach past its end.
        rig.wait(60s);
        QCOMPARE(sink.titles(), (QStringList{QStringLiteral("Connection lost"), QStringLiteral("Connection restored"),
                                             QStringLiteral("Connection lost")}));
        QCOMPARE(restoredAt.secsTo(sink.shown[2].at), 60);
    }

    // One notification each time the network begins to want a sign-in.
    void signInNeededOnce()
    {
        RecordingSink sink;
        NotifierRig rig(&sink);
        sink.clock = [&rig] { return rig.rig.time->now(); };
        // The probes go on being answered, as the phase stays calm; the HTTP check alone reports
        // the sign-in page.
        rig.rig.httpOutcome = HttpCheck::captivePortal;
        rig.rig.httpLocation = QUrl(QStringLiteral("http://portal.test/login"));
        rig.wait(10min);
        QCOMPARE(sink.titles(), QStringList{QStringLiteral("Sign-in needed")});
        QCOMPARE(sink.shown[0].body, QStringLiteral("This network wants you to sign in before it lets traffic "
                                                    "through. Open the sign-in page from the Pelinor window."));
        // The page has to go away before it can begin again. Five minutes also keep the second
        // notice clear of the one-minute limit.
        rig.rig.httpOutcome = HttpCheck::ok;
        rig.wait(5min);
        rig.rig.httpOutcome = HttpCheck::captivePortal;
        rig.wait(5min);
        QCOMPARE(sink.titles(), (QStringList{QStringLiteral("Sign-in needed"), QStringLiteral("Sign-in needed")}));
    }

    void unstableOnlyWhenTheHomeNetworkIsFine_data()
    {
        QTest::addColumn<QList<double>>("routerTimes");
        QTest::addColumn<int>("shown");
        // The times are the replies to four pings, so three of them mean 25% loss and an empty
        // list a router that does not answer. The slow row averages 50 ms without loss.
        QTest::newRow("router fine") << QList<double>{2, 2, 2, 2} << 1;
        QTest::newRow("router slow") << QList<double>{45, 50, 55, 50} << 0;
        QTest::newRow("router loses pings") << QList<double>{2, 2, 2} << 0;
        QTest::newRow("router silent") << QList<double>{} << 0;
    }
    void unstableOnlyWhenTheHomeNetworkIsFine()
    {
        QFETCH(QList<double>, routerTimes);
        QFETCH(int, shown);
        RecordingSink sink;
        NotifierRig rig(&sink);
        sink.clock = [&rig] { return rig.rig.time->now(); };
        rig.rig.pingResult = PingResult{4, routerTimes};
        // Answers alternate between 10 and 100 ms and none is lost, so the engine calls the line
        // unstable and not offline.
        rig.phase = NotifierRig::Phase::jittery;
        QVERIFY(rig.stepUntil(NetState::unstable));
        // A long spell with a diagnosis every minute tells once.
        rig.wait(10min);
        QCOMPARE(rig.rig.engine->state(), NetState::unstable);
        // More than one diagnosis must have run, or a single notice would not show that repeats
        // are kept quiet.
        QVERIFY(rig.rig.linesContaining(QStringLiteral("Running diagnostics")) > 1);
        QCOMPARE(sink.shown.size(), shown);
        if (shown) {
            QCOMPARE(sink.shown[0].title, QStringLiteral("Connection unstable"));
            QCOMPARE(sink.shown[0].body,
                     QStringLiteral("Your home network is fine (Router 192.168.1.1: 2.0 ms avg, 0% loss.) but the "
                                    "internet is not: the trouble lies with your provider or the route."));
        }
    }

    // A restore held back by the minute (behind an unstable notice) is still the last
    // word when monitoring stops or the program closes inside that minute; a held loss is not.
    void whatIsHeldWhenMonitoringEnds_data()
    {
        QTest::addColumn<bool>("afterUnstable");
        QTest::addColumn<bool>("closeProgram");
        QTest::addColumn<QStringList>("titles");
        const QStringList unstableRestored{QStringLiteral("Connection unstable"), QStringLiteral("Connection restored")};
        const QStringList lostRestored{QStringLiteral("Connection lost"), QStringLiteral("Connection restored")};
        QTest::newRow("restore held, monitoring stopped") << true << false << unstableRestored;
        QTest::newRow("restore held, program closed") << true << true << unstableRestored;
        QTest::newRow("second loss held, monitoring stopped") << false << false << lostRestored;
        QTest::newRow("second loss held, program closed") << false << true << lostRestored;
    }
    void whatIsHeldWhenMonitoringEnds()
    {
        QFETCH(bool, afterUnstable);
        QFETCH(bool, closeProgram);
        QFETCH(QStringList, titles);
        RecordingSink sink;
        NotifierRig rig(&sink);
        sink.clock = [&rig] { return rig.rig.time->now(); };
        if (afterUnstable) {
            rig.phase = NotifierRig::Phase::jittery;
            QVERIFY(rig.stepUntil(NetState::unstable));
            // The notice quotes the router's figures, so it needs the diagnosis and may come later
            // than the change of state.
            QTRY_COMPARE(sink.shown.size(), 1);
            QVERIFY(rig.goOffline());
            QVERIFY(rig.comeBack()); // replaces the held loss
            QCOMPARE(sink.shown.size(), 1);
        } else {
            // Loss and restore are both shown at once here, which leaves the second loss as the
            // one that is held.
            QVERIFY(rig.goOffline());
            QVERIFY(rig.comeBack());
            QVERIFY(rig.goOffline());
            QCOMPARE(sink.shown.size(), 2);
        }
        // Closing destroys the notifier while the engine lives on; stopping ends the monitoring
        // while the notifier lives on. Both ways must deal with what is held.
        if (closeProgram)
            rig.notifier.reset();
        else
            rig.rig.stop();
        // Goes past the end of the minute, so a held loss that was not dropped, or a restore shown
        // twice, would turn up in the titles.
        rig.wait(2min);
        QCOMPARE(sink.titles(), titles);
    }

    void turnedOffShowsNothingAndDropsWhatIsHeld()
    {
        RecordingSink sink;
        NotifierRig rig(&sink);
        sink.clock = [&rig] { return rig.rig.time->now(); };
        QVERIFY(rig.goOffline());
        QVERIFY(rig.comeBack());
        QVERIFY(rig.goOffline());
        QCOMPARE(sink.shown.size(), 2); // the second loss is held
        // Drops the held loss for good: neither the two minutes that follow nor turning
        // notifications on again brings it out, and the restore in between is not made up for
        // either.
        rig.notifier->setEnabled(false);
        rig.wait(2min);
        QVERIFY(rig.comeBack());
        QCOMPARE(sink.shown.size(), 2);
        rig.notifier->setEnabled(true);
        rig.wait(2min);
        QCOMPARE(sink.shown.size(), 2);
    }
};

// A QCoreApplication is enough, as the notices end in a list and no widget is built.
QTEST_GUILESS_MAIN(NotifierTest)
#include "notifier_test.moc"
