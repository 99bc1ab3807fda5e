// The real PelinorDesk on a private X server: START BOOST, reached by Tab, starts
// monitoring; closing the window stops it with exactly one stop line and exits 0;
// closing it while stopped prints no stop line. Runs without network access (every
// probe fails), without root.
#include "process_idle.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <optional>

#include <unistd.h>

namespace {

// Counted and matched as a whole against the program's output. If the program changes this
// wording, the monitoring row fails, while the stopped row still passes with its count of 0.
const QString stopLine = QStringLiteral("[info] Monitoring stopped. No further requests will be sent.");

// A private X server on a free display number, stopped by its PID when the test ends.
class PrivateX
{
public:
    // Returns false when Xvfb is not installed, cannot be launched, or comes up on none of the
    // numbers tried; the test then skips instead of failing.
    bool start()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return false;
        // The process id spreads parallel runs over different first numbers: PID 1234 gives 1234 %
        // 50 = 34, so the search begins at :124. It ends at :199.
        for (int n = 90 + int(getpid() % 50); n < 200; ++n) {
            // Either file marks the number as taken, even if a dead server left it behind.
            if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))
                || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            m_display = QStringLiteral(":%1").arg(n);
            m_server.start(xvfb, {m_display, QStringLiteral("-screen"), QStringLiteral("0"),
                                  QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            if (!m_server.waitForStarted(5000))
                return false;
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
            // The wait also ends when the server dies, for example because another server grabbed
            // the number first. The second look at the socket tells the two endings apart, and a
            // dead server leads on to the next number.
            if (QTest::qWaitFor([&] { return QFileInfo::exists(socket) || m_server.state() != QProcess::Running; }, 10000)
                && QFileInfo::exists(socket))
                return true;
            // The same QProcess is started again in the next round, which it refuses while the old
            // server still runs.
            m_server.kill();
            m_server.waitForFinished(3000);
        }
        return false;
    }
    // Asks politely first, so that Xvfb can remove its socket and lock file; a killed server
    // leaves them behind and start() would then pass over that number.
    ~PrivateX()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(5000)) {
                m_server.kill();
                m_server.waitForFinished(3000);
            }
        }
    }
    QString display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

// Everything the program printed so far, read as it comes.
class Desk
{
public:
    // Only launches the program. The caller has to wait for the start, and the data folder and X
    // server must outlive this object.
    Desk(const QString &display, const QString &dataDir)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        // Forces the X11 platform plugin, whatever the surrounding session asks for; on another
        // one, the window would never show up on the private display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("APPDATA"), dataDir);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dataDir);
        m_process.setProcessEnvironment(env);
        // Keeps stderr out of output(), so that library warnings cannot end up behind the stop
        // line that the test expects to be last.
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(QStringLiteral(PELINOR_DESK_PATH), {});
    }
    // A failed check returns early from the test with the program still running; this ends it
    // before the data folder and the display go away.
    ~Desk()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
    // Reading empties QProcess's buffer, so the pieces are gathered in m_out and each call returns
    // the whole text since the start. It also works after the program has exited.
    QString output()
    {
        m_out += QString::fromUtf8(m_process.readAllStandardOutput());
        return m_out;
    }
    // Searches everything printed so far, so text that came before the call counts at once. Gives
    // up when the time is over or the program has ended.
    bool waitForOutput(const QString &text, int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            if (output().contains(text))
                return true;
            // The program may have printed its last lines between the read above and this check,
            // hence one more read before answering.
            if (m_process.state() == QProcess::NotRunning)
                return output().contains(text);
            // Sleeps in short slices, so that the time limit and the process state are looked at
            // again at least about every 100 ms.
            m_process.waitForReadyRead(100);
        }
        return output().contains(text);
    }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
    QString m_out;
};

// Returns the trimmed standard output. An empty result can mean no output, a program that could
// not be started, or one stopped after 10 s; the exit code is not looked at.
QString run(const QString &program, const QStringList &args, const QString &display)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(2000);
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The program's top-level window, once it is mapped.
QString findWindow(const QString &display, int ms)
{
    // Lives outside the lambda, so that the answer of the last successful search is still there
    // after the wait.
    QString ids;
    const bool found = QTest::qWaitFor(
        [&] {
            // The name is a regular expression; the anchors keep out longer titles that merely
            // contain the word. Unmapped windows are left out too.
            ids = run(QStringLiteral("xdotool"),
                      {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                       QStringLiteral("^Pelinor$")},
                      display);
            return !ids.isEmpty();
        },
        ms);
    // xdotool prints one id per line, and the first is used: "2097160\n2097165" gives "2097160".
    // Empty means nothing was found in time.
    return found ? ids.split(QLatin1Char('\n')).first() : QString();
}

// What a window manager does when the user clicks the close button.
bool askToClose(const QString &display, const QString &windowId)
{
    Display *x = XOpenDisplay(display.toLocal8Bit().constData());
    if (!x)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    // xdotool prints window ids in decimal, which is what toULong() reads by default.
    event.xclient.window = Window(windowId.toULong());
    // The ICCCM close request: a WM_PROTOCOLS message carrying WM_DELETE_WINDOW and a timestamp as
    // 32-bit items. The program can handle it and shut down in order, unlike with a killed
    // connection.
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window. A non-zero status only says the event could be encoded, so the caller still waits
    // for the exit.
    const Status sent = XSendEvent(x, event.xclient.window, False, NoEventMask, &event);
    XFlush(x);
    XCloseDisplay(x);
    return sent != 0;
}

// Once monitoring starts the program probes public addresses, so that row may only run
// where nothing but loopback is routed (a private network namespace).
bool onlyLoopbackRoutes()
{
    // An unreadable file gives nullopt, which differs from an empty table: the first makes the
    // check below fail, the second means no routes.
    const auto lines = [](const QString &path) -> std::optional<QStringList> {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
    const std::optional<QStringList> v4 = lines(QStringLiteral("/proc/net/route"));
    const std::optional<QStringList> v6 = lines(QStringLiteral("/proc/net/ipv6_route"));
    // A header plus one route already makes two lines. A table that cannot be read counts as
    // routed, so in doubt the monitoring row is skipped.
    if (!v4 || !v6 || v4->size() > 1) // the IPv4 table lists a header line only
        return false;
    for (const QString &line : *v6) {
        // The device is the tenth and last column. A shorter line yields an empty string here,
        // which is not "lo" and so also counts as routed.
        if (line.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(9) != QLatin1String("lo"))
            return false;
    }
    return true;
}

} // namespace

class DeskExitTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void closingTheWindow_data()
    {
        QTest::addColumn<bool>("monitoring");
        QTest::addColumn<int>("stopLines");
        QTest::newRow("while monitoring") << true << 1;
        QTest::newRow("while stopped") << false << 0;
    }
    void closingTheWindow()
    {
        QFETCH(bool, monitoring);
        QFETCH(int, stopLines);
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is not installed");
        if (monitoring && !onlyLoopbackRoutes())
            QSKIP("monitoring would reach public addresses: run this in a network namespace with loopback only");
        PrivateX x;
        if (!x.start())
            QSKIP("no private X server could be started");
        QTemporaryDir data;
        QVERIFY(data.isValid());

        Desk desk(x.display(), data.path());
        QVERIFY(desk.process().waitForStarted(5000));
        QVERIFY2(desk.waitForOutput(QStringLiteral("[info] Ready. Press START BOOST to begin monitoring."), 15000),
                 qPrintable(desk.output()));
        const QString window = findWindow(x.display(), 15000);
        QVERIFY2(!window.isEmpty(), "the main window never appeared");

        if (monitoring) {
            // The keyboard starts on the header's first button; START BOOST comes after
            // the header's three (History, About Pelinor, Settings).
            run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}, x.display());
            run(QStringLiteral("xdotool"),
                {QStringLiteral("key"), QStringLiteral("--window"), window, QStringLiteral("--delay"), QStringLiteral("100"),
                 QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("space")},
                x.display());
            QVERIFY2(desk.waitForOutput(QStringLiteral("[good] Monitoring started"), 10000), qPrintable(desk.output()));
            // Nothing is reachable here: the state turns offline after three silent steps.
            QVERIFY2(desk.waitForOutput(QStringLiteral("[error] Connection lost."), 45000), qPrintable(desk.output()));
        } else {
            // Closed once it has settled down with its window up, as a user would.
            QVERIFY(testing_support::waitForIdle(desk.process().processId()));
        }

        QVERIFY(askToClose(x.display(), window));
        QVERIFY2(desk.process().waitForFinished(15000), "the program did not exit after its window closed");
        const QString out = desk.output();
        QCOMPARE(desk.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(desk.process().exitCode(), 0);
        QCOMPARE(int(out.count(stopLine)), stopLines);
        if (monitoring)
            QVERIFY2(out.trimmed().endsWith(stopLine), qPrintable(out)); // nothing logged after it
        QVERIFY(!out.contains(QStringLiteral("Monitoring started")) || monitoring);
    }
};

// The test process needs no display of its own, because all windows belong to the child process.
QTEST_GUILESS_MAIN(DeskExitTest)
#include "desk_exit_test.moc"
