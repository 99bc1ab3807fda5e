#include "mock_session_bus.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTest>

namespace testing_support {

MockSessionBus::MockSessionBus(const QString &dir)
    : m_address(QStringLiteral("unix:path=") + dir + QStringLiteral("/bus"))
{
}

MockSessionBus::~MockSessionBus()
{
    for (QProcess *process : {&m_mock, &m_daemon}) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
    if (!m_name.isEmpty())
        QDBusConnection::disconnectFromBus(m_name);
}

bool MockSessionBus::start()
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

QDBusConnection MockSessionBus::connection() const
{
    return QDBusConnection::connectToBus(m_address, m_name);
}

QList<QPair<QString, QString>> MockSessionBus::notifications() const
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

QProcessEnvironment MockSessionBus::programEnvironment(const QString &scratch) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString home = scratch + QStringLiteral("/home");
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), scratch + QStringLiteral("/runtime"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("unix:path=") + scratch
                                                                      + QStringLiteral("/no-system-bus"));
    return environment;
}

} // namespace testing_support
