// Notifications as the desktop receives them: python-dbusmock's notification daemon on a
// private session bus that the test starts and stops (the user's own bus is never used).
// The rate limit runs on the engine's simulated clock, the D-Bus traffic in real time.
#include "notifier_rig.h"

#include "platform/notify/freedesktop_notifier.h"

#include "settle.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace notify_testing;
using namespace std::chrono_literals;

namespace {

// A session bus daemon of its own and the mock notification service on it.
class MockSessionBus
{
public:
    explicit MockSessionBus(const QString &dir)
        : m_address(QStringLiteral("unix:path=") + dir + QStringLiteral("/bus"))
    {
    }
    ~MockSessionBus()
    {
        for (QProcess *process : {&m_mock, &m_daemon}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
        QDBusConnection::disconnectFromBus(m_name);
    }

    bool start()
    {
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                        QStringLiteral("--address=") + m_address, QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted(5000) || !m_daemon.waitForReadyRead(5000))
            return false;
        m_name = QStringLiteral("notify-bus-%1").arg(m_daemon.processId());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        m_mock.setProcessEnvironment(environment);
        m_mock.setStandardOutputFile(QProcess::nullDevice());
        m_mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_mock.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                      QStringLiteral("notification_daemon")});
        if (!m_mock.waitForStarted(5000))
            return false;
        QDBusConnectionInterface *bus = connection().interface();
        return bus && QTest::qWaitFor([bus] {
            return bus->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications")).value();
        }, 15000);
    }

    QDBusConnection connection() const { return QDBusConnection::connectToBus(m_address, m_name); }

    // The (summary, body) of every Notify call the daemon received, oldest first.
    QList<QPair<QString, QString>> notifications() const
    {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("GetMethodCalls"));
        call.setArguments({QStringLiteral("Notify")});
        const QDBusMessage reply = connection().call(call, QDBus::Block, 15000);
        QList<QPair<QString, QString>> list;
        if (reply.type() != QDBusMessage::ReplyMessage)
            return list;
        const QDBusArgument calls = reply.arguments().constFirst().value<QDBusArgument>();
        calls.beginArray();
        while (!calls.atEnd()) {
            qulonglong time = 0;
            QVariantList arguments;
            calls.beginStructure();
            calls >> time >> arguments;
            calls.endStructure();
            if (arguments.size() == 8)
                list.append({arguments.at(3).toString(), arguments.at(4).toString()});
        }
        calls.endArray();
        return list;
    }

private:
    QString m_address;
    QString m_name;
    QProcess m_daemon;
    QProcess m_mock;
};

} // namespace

class NotifierDbusTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lossAndRestoreReachTheDesktopOnceAMinute()
    {
        QTemporaryDir dir;
        MockSessionBus bus(dir.path());
        QVERIFY(bus.start());
        FreedesktopNotifier sink(bus.connection());
        NotifierRig rig(&sink);

        rig.phase = NotifierRig::Phase::down;
        QVERIFY(rig.stepUntil(NetState::offline));
        QTRY_COMPARE(bus.notifications().size(), 1);
        QCOMPARE(bus.notifications().at(0).first, QStringLiteral("Connection lost"));

        // Back within the minute: held.
        rig.phase = NotifierRig::Phase::calm;
        QVERIFY(rig.stepUntil(NetState::normal));
        // A Notify sent by now leaves on this connection ahead of the question that
        // notifications() asks the daemon on it, so the count below is final.
        testing_support::settle();
        QCOMPARE(bus.notifications().size(), 1);

        rig.wait(60s);
        QTRY_COMPARE(bus.notifications().size(), 2);
        QCOMPARE(bus.notifications().at(1).first, QStringLiteral("Connection restored"));
        QVERIFY(bus.notifications().at(1).second.startsWith(QLatin1String("The connection was down for ")));
    }

    // Without a notification service the monitoring goes on as before.
    void noServiceCostsOnlyTheNotification()
    {
        QTemporaryDir dir;
        FreedesktopNotifier sink(QDBusConnection::connectToBus(QStringLiteral("unix:path=") + dir.path()
                                                                   + QStringLiteral("/none"),
                                                               QStringLiteral("no-bus")));
        NotifierRig rig(&sink);
        rig.phase = NotifierRig::Phase::down;
        QVERIFY(rig.stepUntil(NetState::offline));
        rig.phase = NotifierRig::Phase::calm;
        QVERIFY(rig.stepUntil(NetState::normal));
        rig.wait(2min);
        QCOMPARE(rig.rig.engine->state(), NetState::normal);
        QDBusConnection::disconnectFromBus(QStringLiteral("no-bus"));
    }
};

QTEST_GUILESS_MAIN(NotifierDbusTest)
#include "notifier_dbus_test.moc"
