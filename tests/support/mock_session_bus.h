#pragma once

#include <QDBusConnection>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace testing_support {

// A session bus of its own (dbus-daemon on a socket in `dir`) with python-dbusmock's
// notification daemon on it, so that notifications never reach the user's own bus, and
// on request a tray. Every process is stopped, by its PID, when this object goes.
class MockSessionBus
{
public:
    explicit MockSessionBus(const QString &dir);
    ~MockSessionBus();
    MockSessionBus(const MockSessionBus &) = delete;
    MockSessionBus &operator=(const MockSessionBus &) = delete;

    // False when the daemon or the mock did not start, or the mock did not take its
    // name within 15 s.
    bool start();

    // "unix:path=…", for DBUS_SESSION_BUS_ADDRESS of a program under test.
    QString address() const { return m_address; }
    QDBusConnection connection() const;

    // This environment with the program under test kept inside `scratch`: its home, XDG
    // folders and runtime folder there, this bus as its session bus and no system bus
    // (a socket path that does not exist).
    QProcessEnvironment programEnvironment(const QString &scratch) const;

    // The (summary, body) of every Notify call the daemon received, oldest first.
    QList<QPair<QString, QString>> notifications() const;

    // Adds a desktop tray to the bus: python-dbusmock as the StatusNotifierWatcher, saying
    // a tray host is registered, so Qt's tray icon registers its item with it. False when
    // the mock did not take its name within 15 s.
    bool startTrayWatcher();
    // The bus names the watcher was asked to register, oldest first.
    QStringList trayItems() const;

private:
    // The arguments of every call of `method` a mock at `service` received, oldest first.
    QList<QVariantList> methodCalls(const QString &service, const QString &path, const QString &method) const;

    QString m_address;
    QString m_name;
    QProcess m_daemon;
    QProcess m_mock;
    QProcess m_watcher;
};

} // namespace testing_support
