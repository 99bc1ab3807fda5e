// The real PelinorDesk in the tray, on a private X server (run under xvfb-run) and a
// private session bus on which python-dbusmock plays the desktop's StatusNotifierWatcher,
// so Qt's tray really registers its item there; the test then acts as the tray host,
// reading the item's tooltip and clicking its menu over D-Bus (tray_host.py).
//
// With "Keep monitoring when the window is closed" on, closing the window leaves the
// process, the monitoring and the history running, the tray opens the window again, and
// its Quit runs the usual shut-down. Started as at login (--background) the program sits
// in the tray, monitoring, with no window; a second such start changes nothing. Without
// a tray the window shows and closing it ends the program.
#include "mock_session_bus.h"
#include "x11_close.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using testing_support::MockSessionBus;

namespace {

const QString desk = QStringLiteral(PELINOR_DESK);
const QString trayHost = QStringLiteral(TRAY_HOST);
const QByteArray stopLine = "Monitoring stopped. No further requests will be sent.";

QByteArray run(const QString &program, const QStringList &arguments, const QProcessEnvironment &env = {},
               int *exitCode = nullptr)
{
    QProcess process;
    if (!env.isEmpty())
        process.setProcessEnvironment(env);
    process.start(program, arguments);
    if (!process.waitForFinished(15000)) {
        process.kill();
        process.waitForFinished(5000);
        return {};
    }
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAllStandardOutput();
}

unsigned long visiblePelinorWindow()
{
    const QByteArray out = run(QStringLiteral("xdotool"),
                               {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                QStringLiteral("^Pelinor$")});
    const QList<QByteArray> ids = out.trimmed().split('\n');
    return ids.size() == 1 ? ids.first().toULong() : 0;
}

// One run of the program with its own home, on the test's bus; stopped by its PID.
class Desk
{
public:
    Desk(const QString &home, const MockSessionBus &bus, const QStringList &arguments = {})
    {
        process.setProcessEnvironment(environment(home, bus));
        process.start(desk, arguments);
    }
    ~Desk()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    static QProcessEnvironment environment(const QString &home, const MockSessionBus &bus)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        return env;
    }
    // What the program printed so far (kept across calls).
    QByteArray out()
    {
        m_out += process.readAllStandardOutput();
        return m_out;
    }
    bool said(const QByteArray &line) { return out().contains(line); }
    bool endsWithZero()
    {
        return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit
               && process.exitCode() == 0;
    }

    QProcess process;

private:
    QByteArray m_out;
};

// The data folder with short intervals, so a step comes every 2 s, and the options given.
void prepareHome(const QString &home, const QByteArray &options)
{
    const QString data = home + QStringLiteral("/.config/Quillmark");
    QVERIFY(QDir().mkpath(data));
    QFile::setPermissions(home, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile settings(data + QStringLiteral("/settings.json"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write(R"({"idleSec":2,"normalSec":2,"busySec":2,"unstableSec":2,"offlineSec":2})");
    settings.close();
    if (options.isEmpty())
        return;
    QFile file(data + QStringLiteral("/options.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(options);
}

// The monitoring steps the history holds now (-1 when it cannot be read).
int recordedSteps(const QString &home)
{
    int code = -1;
    const QByteArray out = run(QStringLiteral("sqlite3"),
                               {QStringLiteral("-readonly"), home + QStringLiteral("/.config/Quillmark/history.db"),
                                QStringLiteral("SELECT count(*) FROM steps")},
                               {}, &code);
    bool ok = false;
    const int steps = out.trimmed().toInt(&ok);
    return code == 0 && ok ? steps : -1;
}

// What the tray host sees of the item, after clicking `label` if one is given.
QJsonObject tray(const MockSessionBus &bus, const QString &item, const QString &label = {})
{
    QStringList arguments{trayHost, item};
    if (!label.isEmpty())
        arguments.append(label);
    int code = -1;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    const QByteArray out = run(QStringLiteral("/usr/bin/python3"), arguments, env, &code);
    QJsonObject seen = QJsonDocument::fromJson(out).object();
    seen.insert(QStringLiteral("exit"), code);
    return seen;
}

QStringList labels(const QJsonObject &seen)
{
    QStringList list;
    for (const QJsonValue &value : seen.value(QStringLiteral("labels")).toArray())
        list.append(value.toString());
    return list;
}

} // namespace

class HostTrayTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X server: run under xvfb-run");
    }

    void closedWindowKeepsMonitoringUntilTheTraysQuit()
    {
        QTemporaryDir home;
        prepareHome(home.path(), R"({"keepMonitoring":true})");
        MockSessionBus bus(home.path());
        QVERIFY(bus.start() && bus.startTrayWatcher());
        Desk desk(home.path(), bus);
        const auto tellOnFailure = qScopeGuard([&desk] {
            if (QTest::currentTestFailed())
                qWarning("the program's output:\n%s", desk.out().constData());
        });

        unsigned long window = 0;
        QTRY_VERIFY_WITH_TIMEOUT((window = visiblePelinorWindow()) != 0, 40000);
        QTRY_VERIFY_WITH_TIMEOUT(!bus.trayItems().isEmpty(), 20000);
        const QString item = bus.trayItems().constFirst();
        QJsonObject seen = tray(bus, item);
        QCOMPARE(labels(seen), (QStringList{QStringLiteral("Open Pelinor"), QStringLiteral("Open history"),
                                            QStringLiteral("Start monitoring"), QStringLiteral("Quit")}));
        QVERIFY2(seen.value(QStringLiteral("tooltip")).toString().contains(QStringLiteral("Pelinor: STOPPED")),
                 qPrintable(seen.value(QStringLiteral("tooltip")).toString()));

        QCOMPARE(tray(bus, item, QStringLiteral("Start monitoring")).value(QStringLiteral("exit")).toInt(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(desk.said("Monitoring started"), 10000);

        // Closed: out of sight, still running, still monitoring and recording.
        QVERIFY(requestWindowClose(window));
        QTRY_VERIFY_WITH_TIMEOUT(visiblePelinorWindow() == 0, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(recordedSteps(home.path()) > 0, 15000);
        const int before = recordedSteps(home.path());
        QTRY_VERIFY_WITH_TIMEOUT(recordedSteps(home.path()) >= before + 2, 20000);
        QCOMPARE(desk.process.state(), QProcess::Running);
        QVERIFY(!desk.said(stopLine));
        seen = tray(bus, item);
        QVERIFY(labels(seen).contains(QStringLiteral("Stop monitoring")));
        const QString tooltip = seen.value(QStringLiteral("tooltip")).toString();
        QVERIFY2(tooltip.startsWith(QStringLiteral("Pelinor: ")) && !tooltip.contains(QStringLiteral("STOPPED")),
                 qPrintable(tooltip));

        // Back from the tray, and closed again.
        QCOMPARE(tray(bus, item, QStringLiteral("Open Pelinor")).value(QStringLiteral("exit")).toInt(), 0);
        QTRY_VERIFY_WITH_TIMEOUT((window = visiblePelinorWindow()) != 0, 10000);
        QVERIFY(requestWindowClose(window));
        QTRY_VERIFY_WITH_TIMEOUT(visiblePelinorWindow() == 0, 10000);
        QCOMPARE(desk.process.state(), QProcess::Running);

        // The tray's Quit is the shut-down: monitoring stops once, the process ends with 0.
        QCOMPARE(tray(bus, item, QStringLiteral("Quit")).value(QStringLiteral("exit")).toInt(), 0);
        QVERIFY(desk.endsWithZero());
        QCOMPARE(desk.out().count(stopLine), 1);
    }

    void startedAtLoginItSitsInTheTrayMonitoring()
    {
        QTemporaryDir home;
        prepareHome(home.path(), {});
        MockSessionBus bus(home.path());
        QVERIFY(bus.start() && bus.startTrayWatcher());
        Desk desk(home.path(), bus, {QStringLiteral("--background")});
        const auto tellOnFailure = qScopeGuard([&desk] {
            if (QTest::currentTestFailed())
                qWarning("the program's output:\n%s", desk.out().constData());
        });
        QTRY_VERIFY_WITH_TIMEOUT(desk.said("Monitoring started"), 40000);
        QTRY_VERIFY_WITH_TIMEOUT(!bus.trayItems().isEmpty(), 20000);
        QCOMPARE(visiblePelinorWindow(), 0UL);

        // Another start at login: it finds the program running and leaves it as it is.
        Desk again(home.path(), bus, {QStringLiteral("--background")});
        QVERIFY(again.endsWithZero());
        QVERIFY(again.said("Pelinor is already running.\n"));
        QCOMPARE(visiblePelinorWindow(), 0UL);
        QCOMPARE(desk.process.state(), QProcess::Running);

        // A start by the user brings the window out of the tray.
        Desk user(home.path(), bus);
        QVERIFY(user.endsWithZero());
        QTRY_VERIFY_WITH_TIMEOUT(visiblePelinorWindow() != 0, 10000);

        QCOMPARE(tray(bus, bus.trayItems().constFirst(), QStringLiteral("Quit")).value(QStringLiteral("exit")).toInt(),
                 0);
        QVERIFY(desk.endsWithZero());
        QCOMPARE(desk.out().count(stopLine), 1);
    }

    // No tray on this desktop: the option cannot keep anything, the window closes as
    // before; a start at login shows its window (there is nowhere else to come back from).
    void withoutATrayTheWindowClosesAsBefore()
    {
        QTemporaryDir home;
        prepareHome(home.path(), R"({"keepMonitoring":true})");
        MockSessionBus bus(home.path());
        QVERIFY(bus.start());
        Desk desk(home.path(), bus, {QStringLiteral("--background")});
        const auto tellOnFailure = qScopeGuard([&desk] {
            if (QTest::currentTestFailed())
                qWarning("the program's output:\n%s", desk.out().constData());
        });
        unsigned long window = 0;
        QTRY_VERIFY_WITH_TIMEOUT((window = visiblePelinorWindow()) != 0, 40000);
        QTRY_VERIFY_WITH_TIMEOUT(desk.said("Monitoring started"), 10000);
        QVERIFY(requestWindowClose(window));
        QVERIFY(desk.endsWithZero());
        QCOMPARE(desk.out().count(stopLine), 1);
    }
};

QTEST_GUILESS_MAIN(HostTrayTest)
#include "host_tray_test.moc"
