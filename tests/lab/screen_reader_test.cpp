// What a blind user hears from the real program: its own start-up (outage_lab_host, with
// scripted checks that send nothing) on the X server of xvfb-run, a private accessibility
// bus (at-spi-bus-launcher on a private session bus) and a
// listener on it (spoken_events.py, python3-pyatspi) that reads every event as a screen
// reader does. A change of state and a notice must each arrive as a notification object
// becoming showing, with the text as its name: the event a screen reader speaks a
// notification on, wherever the keyboard focus is.
//
// Every process is started here and stopped by its PID.
#include "line_process.h"
#include "mock_session_bus.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using testing_support::LineProcess;
using testing_support::MockSessionBus;

namespace {

// A server started here, stopped by its PID: asked first, so that it stops what it
// started itself (the launcher its bus), then made to.
class Daemon
{
public:
    ~Daemon()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    QProcess process;
};

// The objects that became showing with the notification role, by name, as the listener
// reported them.
QStringList shownNotifications(const QStringList &events)
{
    QStringList names;
    for (const QString &line : events) {
        const QJsonObject event = QJsonDocument::fromJson(line.toUtf8()).object();
        if (event.value(QStringLiteral("type")).toString() == QLatin1String("object:state-changed:showing")
            && event.value(QStringLiteral("detail1")).toInt() == 1
            && event.value(QStringLiteral("role")).toString() == QLatin1String("notification"))
            names << event.value(QStringLiteral("name")).toString();
    }
    return names;
}

// The names the keyboard focus went to, in order, as a screen reader announces them:
// the controls themselves (a filler taking the focus on its way to a control, and the
// current row a list reports beside the list, are left out).
QStringList focusedControls(const QStringList &events)
{
    QStringList names;
    for (const QString &line : events) {
        const QJsonObject event = QJsonDocument::fromJson(line.toUtf8()).object();
        const QString role = event.value(QStringLiteral("role")).toString();
        if (event.value(QStringLiteral("type")).toString() == QLatin1String("object:state-changed:focused")
            && event.value(QStringLiteral("detail1")).toInt() == 1 && role != QLatin1String("filler")
            && role != QLatin1String("list item"))
            names << event.value(QStringLiteral("name")).toString();
    }
    return names;
}

QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(10000)) {
        tool.kill();
        tool.waitForFinished(2000);
        return {};
    }
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

} // namespace

class ScreenReaderTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MockSessionBus> m_session;
    Daemon m_launcher;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = m_session->programEnvironment(m_dir->path());
        env.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
        env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QT_QPA_PLATFORMTHEME"), QString());
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1"));
        env.remove(QStringLiteral("SESSION_MANAGER"));
        return env;
    }

    bool accessibilityBusUp() const
    {
        QProcess ask;
        ask.start(QStringLiteral("dbus-send"),
                  {QStringLiteral("--bus=") + m_session->address(), QStringLiteral("--print-reply"),
                   QStringLiteral("--dest=org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                   QStringLiteral("org.a11y.Bus.GetAddress")});
        return ask.waitForFinished(5000) && ask.readAllStandardOutput().contains("unix:");
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X server: run under xvfb-run");
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        const QString runtime = m_dir->filePath(QStringLiteral("runtime"));
        QVERIFY(QDir().mkpath(runtime));
        QVERIFY(QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

        m_session = std::make_unique<MockSessionBus>(m_dir->path());
        QVERIFY2(m_session->start(), "no session bus with the mock notification daemon");

        // The accessibility bus as a desktop starts it: the launcher owns org.a11y.Bus on
        // the session bus and runs the bus itself, which starts the registry; both end with it.
        m_launcher.process.setProcessEnvironment(environment());
        m_launcher.process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_launcher.process.start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"),
                                 {QStringLiteral("--launch-immediately")});
        QVERIFY(m_launcher.process.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(accessibilityBusUp(), 15000);

        QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("home/.config/Quillmark"))));
        QFile settings(m_dir->filePath(QStringLiteral("home/.config/Quillmark/settings.json")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(R"({"adaptive":false,"manualIntervalSec":2})");
    }

    void aStateChangeAndANoticeAreSpoken()
    {
        LineProcess listener(environment());
        QVERIFY(listener.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(SPOKEN_EVENTS), QStringLiteral("90")}));
        QVERIFY2(listener.waitForLine(QRegularExpression(QStringLiteral("\"listening\"")), 15s), "no listener");

        LineProcess host(environment());
        QVERIFY(host.start(QStringLiteral(OUTAGE_LAB_HOST), {QStringLiteral("--scripted")}));
        QVERIFY2(host.waitForLine(QRegularExpression(QStringLiteral("^ready$")), 40s), host.said().constData());
        host.send(QStringLiteral("start"));
        host.send(QStringLiteral("lose"));
        const std::optional<QString> unstable =
            host.waitForLine(QRegularExpression(QStringLiteral("^state \\w+ UNSTABLE ")), 40s);
        QVERIFY2(unstable, host.said().constData());
        const QString from = unstable->split(QLatin1Char(' ')).value(1);

        const QString change = QStringLiteral("State %1 -> UNSTABLE. Loss or jitter detected. Running controlled "
                                              "diagnostics.")
                                   .arg(from);
        QTRY_VERIFY2_WITH_TIMEOUT(shownNotifications(listener.lines()).contains(change),
                                  listener.said().right(6000).constData(), 10000);

        host.send(QStringLiteral("history %1 %2").arg(m_dir->filePath(QStringLiteral("history.png")), m_dir->filePath(QStringLiteral("report.pdf"))));
        const std::optional<QString> history = host.waitForLine(QRegularExpression(QStringLiteral("^history ")), 40s);
        QVERIFY2(history && history->contains(QLatin1String("\"dialogAnswered\":true")), host.said().constData());
        // The notice names the file it saved.
        QTRY_VERIFY2_WITH_TIMEOUT(!shownNotifications(listener.lines())
                                       .filter(QRegularExpression(QStringLiteral("^Report saved: .*report\\.pdf")))
                                       .isEmpty(),
                                  listener.said().right(6000).constData(), 10000);

        host.send(QStringLiteral("close"));
        QCOMPARE(host.waitForExit(20s), 0);
        // What arrived, for a look when something reads wrong.
        QFile heard(QDir::current().filePath(QStringLiteral("spoken-events.jsonl")));
        if (heard.open(QIODevice::WriteOnly))
            heard.write(listener.said());
    }

    // The installed program's own window, walked with Tab: the keyboard starts on the
    // header's first button and goes down the screen from there, one stop for the
    // choice of mode, and round to the header again.
    void tabGoesFromTheHeaderDown()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is not installed");
        LineProcess listener(environment());
        QVERIFY(listener.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(SPOKEN_EVENTS), QStringLiteral("60")}));
        QVERIFY2(listener.waitForLine(QRegularExpression(QStringLiteral("\"listening\"")), 15s), "no listener");

        LineProcess desk(environment());
        QVERIFY(desk.start(QStringLiteral(PELINOR_DESK_PATH), {}));
        QString window;
        const bool shown = QTest::qWaitFor(
            [&window] {
                window = runTool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                             QStringLiteral("--name"), QStringLiteral("^Pelinor$")})
                             .section(QLatin1Char('\n'), 0, 0);
                return !window.isEmpty();
            },
            30000);
        QVERIFY2(shown, desk.said().constData());
        runTool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        QTRY_VERIFY2_WITH_TIMEOUT(!focusedControls(listener.lines()).isEmpty(), listener.said().right(3000).constData(),
                                  10000);

        // Stopped, so STOP is disabled and passed by; Manual is the chosen mode here.
        const QStringList expected{QStringLiteral("History"),
                                   QStringLiteral("About Pelinor"),
                                   QStringLiteral("Settings"),
                                   QStringLiteral("START BOOST"),
                                   QStringLiteral("Manual"),
                                   QStringLiteral("Background checks"),
                                   QStringLiteral("Test internet speed"),
                                   QStringLiteral("Test DNS"),
                                   QStringLiteral("Diagnostics"),
                                   QStringLiteral("Clear the activity log"),
                                   QStringLiteral("Network activity log"),
                                   QStringLiteral("History")};
        // One key at a time, each after the last one's focus arrived.
        for (qsizetype stop = 1; stop < expected.size(); ++stop) {
            runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--window"), window, QStringLiteral("Tab")});
            QTRY_VERIFY2_WITH_TIMEOUT(focusedControls(listener.lines()).size() > stop,
                                      qPrintable(focusedControls(listener.lines()).join(QLatin1String(" | "))), 5000);
        }
        QCOMPARE(focusedControls(listener.lines()), expected);
    }
};

QTEST_GUILESS_MAIN(ScreenReaderTest)
#include "screen_reader_test.moc"
