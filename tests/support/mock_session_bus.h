#pragma once

#include <QDBusConnection>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace testing_support {

// A session bus of its own (dbus-daemon on a socket in `dir`) with python-dbusmock's
// notification daemon on it, so that notifications never reach the user's own bus.
// Both processes are stopped, by their PIDs, when this object goes.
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

private:
    QString m_address;
    QString m_name;
    QProcess m_daemon;
    QProcess m_mock;
};

} // namespace testing_support
