/*
 * Runs a private dbus-daemon with python-dbusmock processes on it and reads back the calls those
 * mocks recorded. start() must come first: it brings up the daemon, names the Qt connection and
 * waits for the notification mock; startTrayWatcher() then puts a second mock on the same bus. The
 * record of calls lives in the mock processes, so notifications() and trayItems() ask for it over
 * the bus each time. m_address ties the daemon, the mocks, this process and the program under test
 * together.
 */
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
    // The mocks go before the daemon, so the bus outlives its clients. A process that was never
    // started is NotRunning and is skipped.
    for (QProcess *process : {&m_watcher, &m_mock, &m_daemon}) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
    // The name stays empty until the daemon has spoken, so without that there is no connection to
    // drop.
    if (!m_name.isEmpty())
        QDBusConnection::disconnectFromBus(m_name);
}

bool MockSessionBus::start()
{
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                    QStringLiteral("--address=") + m_address, QStringLiteral("--print-address=1")});
    // With --print-address=1 the daemon writes its address to standard output once it listens, so
    // the first output means that clients can connect.
    if (!m_daemon.waitForStarted(5000) || !m_daemon.waitForReadyRead(5000))
        return false;
    // Qt shares connections by name within a process; the daemon's PID keeps two buses apart, for
    // example "notify-bus-4321" for PID 4321.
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
    // The pointer stays good after the temporary QDBusConnection is gone, because Qt keeps the
    // named connection open until disconnectFromBus. It is null when the connection failed.
    QDBusConnectionInterface *bus = connection().interface();
    // A started Python process has not yet claimed its bus name, and calls made before that could
    // not reach the mock.
    return bus && QTest::qWaitFor([bus] {
        return bus->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications")).value();
    }, 15000);
}

QDBusConnection MockSessionBus::connection() const
{
    // Qt returns the open connection when the name is already known, so repeated calls share one;
    // the first call after start() named it opens it.
    return QDBusConnection::connectToBus(m_address, m_name);
}

QList<QVariantList> MockSessionBus::methodCalls(const QString &service, const QString &path,
                                               const QString &method) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, QStringLiteral("org.freedesktop.DBus.Mock"),
                                                       QStringLiteral("GetMethodCalls"));
    call.setArguments({method});
    const QDBusMessage reply = connection().call(call, QDBus::Block, 15000);
    QList<QVariantList> list;
    // A failed call gives the same empty list as a mock that received nothing.
    if (reply.type() != QDBusMessage::ReplyMessage)
        return list;
    const QDBusArgument calls = reply.arguments().constFirst().value<QDBusArgument>();
    calls.beginArray();
    while (!calls.atEnd()) {
        qulonglong time = 0;
        QVariantList arguments;
        // Each entry is a structure of a timestamp and the argument list. The timestamp is read
        // only to step past it to the arguments.
        calls.beginStructure();
        calls >> time >> arguments;
        calls.endStructure();
        list.append(arguments);
    }
    calls.endArray();
    return list;
}

QList<QPair<QString, QString>> MockSessionBus::notifications() const
{
    QList<QPair<QString, QString>> list;
    for (const QVariantList &arguments : methodCalls(QStringLiteral("org.freedesktop.Notifications"),
                                                     QStringLiteral("/org/freedesktop/Notifications"),
                                                     QStringLiteral("Notify"))) {
        // Notify takes eight arguments: application name, replaced id, icon, summary, body,
        // actions, hints and timeout. Hence 3 is the summary and 4 the body.
        if (arguments.size() == 8)
            list.append({arguments.at(3).toString(), arguments.at(4).toString()});
    }
    return list;
}

QProcessEnvironment MockSessionBus::programEnvironment(const QString &scratch) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only the variables are set here; none of these folders is created.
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

namespace {
// Serves as the bus name and as the interface name alike.
const QString watcherName = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");
} // namespace

bool MockSessionBus::startTrayWatcher()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    m_watcher.setProcessEnvironment(environment);
    m_watcher.setStandardOutputFile(QProcess::nullDevice());
    m_watcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Started without a template, the mock has just the name, path and interface given here; its
    // method and properties are added over the bus below.
    m_watcher.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-m"), QStringLiteral("dbusmock"), watcherName, watcherPath, watcherName});
    if (!m_watcher.waitForStarted(5000))
        return false;
    QDBusConnectionInterface *bus = connection().interface();
    if (!bus || !QTest::qWaitFor([bus] { return bus->isServiceRegistered(watcherName).value(); }, 15000))
        return false;
    const auto mock = [this](const QString &method, const QVariantList &arguments) {
        QDBusMessage call = QDBusMessage::createMethodCall(watcherName, watcherPath,
                                                           QStringLiteral("org.freedesktop.DBus.Mock"), method);
        call.setArguments(arguments);
        return connection().call(call, QDBus::Block, 15000).type() == QDBusMessage::ReplyMessage;
    };
    // The mock records each call of the added method, which takes one string ("s"), and
    // trayItems() reads that record. The property values are wrapped in QDBusVariant because
    // AddProperty expects a D-Bus variant, not a bare bool or int. The first refused call ends the
    // chain with false.
    return mock(QStringLiteral("AddMethod"), {watcherName, QStringLiteral("RegisterStatusNotifierItem"),
                                              QStringLiteral("s"), QString(), QString()})
           && mock(QStringLiteral("AddProperty"), {watcherName, QStringLiteral("IsStatusNotifierHostRegistered"),
                                                   QVariant::fromValue(QDBusVariant(true))})
           && mock(QStringLiteral("AddProperty"), {watcherName, QStringLiteral("ProtocolVersion"),
                                                   QVariant::fromValue(QDBusVariant(0))});
}

QStringList MockSessionBus::trayItems() const
{
    QStringList names;
    // This lists calls, not distinct items: a name registered twice appears twice.
    for (const QVariantList &arguments : methodCalls(watcherName, watcherPath, QStringLiteral("RegisterStatusNotifierItem"))) {
        if (!arguments.isEmpty())
            names.append(arguments.constFirst().toString());
    }
    return names;
}

} // namespace testing_support
