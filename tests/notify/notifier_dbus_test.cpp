// Notifications as the desktop receives them: python-dbusmock's notification daemon on a
// private session bus that the test starts and stops (the user's own bus is never used).
// The rate limit runs on the engine's simulated clock, the D-Bus traffic in real time.
#include "notifier_rig.h"

#include "platform/notify/freedesktop_notifier.h"

#include "mock_session_bus.h"
#include "settle.h"

#include <QTemporaryDir>
#include <QTest>

using namespace notify_testing;
using testing_support::MockSessionBus;
using namespace std::chrono_literals;

class NotifierDbusTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lossAndRestoreReachTheDesktopAtOnceThenOnceAMinute()
    {
        QTemporaryDir dir;
        MockSessionBus bus(dir.path());
        QVERIFY(bus.start());
        FreedesktopNotifier sink(bus.connection());
        NotifierRig rig(&sink);

        QVERIFY(rig.goOffline());
        QTRY_COMPARE(bus.notifications().size(), 1);
        QCOMPARE(bus.notifications().at(0).first, QStringLiteral("Connection lost"));

        // Back within the minute: told at once.
        QVERIFY(rig.comeBack());
        QTRY_COMPARE(bus.notifications().size(), 2);
        QCOMPARE(bus.notifications().at(1).first, QStringLiteral("Connection restored"));
        QVERIFY(bus.notifications().at(1).second.startsWith(QLatin1String("The connection was down for ")));

        // Lost again within the minute: held.
        QVERIFY(rig.goOffline());
        // A Notify sent by now leaves on this connection ahead of the question that
        // notifications() asks the daemon on it, so the count below is final.
        testing_support::settle();
        QCOMPARE(bus.notifications().size(), 2);
        rig.wait(60s);
        QTRY_COMPARE(bus.notifications().size(), 3);
        QCOMPARE(bus.notifications().at(2).first, QStringLiteral("Connection lost"));
    }

    // Without a notification service the monitoring goes on as before.
    void noServiceCostsOnlyTheNotification()
    {
        QTemporaryDir dir;
        FreedesktopNotifier sink(QDBusConnection::connectToBus(QStringLiteral("unix:path=") + dir.path()
                                                                   + QStringLiteral("/none"),
                                                               QStringLiteral("no-bus")));
        NotifierRig rig(&sink);
        QVERIFY(rig.goOffline());
        QVERIFY(rig.comeBack());
        rig.wait(2min);
        QCOMPARE(rig.rig.engine->state(), NetState::normal);
        QDBusConnection::disconnectFromBus(QStringLiteral("no-bus"));
    }
};

QTEST_GUILESS_MAIN(NotifierDbusTest)
#include "notifier_dbus_test.moc"
