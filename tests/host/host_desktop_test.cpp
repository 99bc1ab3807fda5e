// The real PelinorDesk with the real app module on a real X server (run under xvfb-run):
// the window appears centred with 1280 x 720, shows the application, and a
// window-manager close ends the process with exit code 0. Its class and icon are what a
// desktop uses to match it with the installed desktop entry.
#include "x11_close.h"
#include "x11_props.h"

#include <QImage>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

const QString desk = QStringLiteral(PELINOR_DESK);
const QString screenshotPath = QStringLiteral(SCREENSHOT_PATH);
const QString iconPath = QStringLiteral(ICON_PATH);
const QString logoPath = QStringLiteral(LOGO_PATH);
const QByteArray readyLine = "[info] Ready. Press START BOOST to begin monitoring.";

QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(5000);
        return {};
    }
    return process.readAllStandardOutput();
}

// The id of the visible top-level window titled exactly "Pelinor", 0 when there is none.
unsigned long visiblePelinorWindow()
{
    const QByteArray out = run(QStringLiteral("xdotool"),
                               {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                QStringLiteral("^Pelinor$")});
    const QList<QByteArray> ids = out.trimmed().split('\n');
    return ids.size() == 1 ? ids.first().toULong() : 0;
}

// A rectangle on the screen as xwininfo reports it ("Absolute upper-left X:", ...).
struct ScreenRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    QString text() const { return QStringLiteral("%1,%2 %3x%4").arg(x).arg(y).arg(width).arg(height); }
};

std::optional<ScreenRect> windowRect(unsigned long window)
{
    const QString info = QString::fromUtf8(run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)}));
    const auto field = [&info](const QString &name) -> std::optional<int> {
        const QRegularExpressionMatch m = QRegularExpression(name + QStringLiteral(":\\s+(-?\\d+)")).match(info);
        return m.hasMatch() ? std::optional<int>(m.captured(1).toInt()) : std::nullopt;
    };
    const auto x = field(QStringLiteral("Absolute upper-left X"));
    const auto y = field(QStringLiteral("Absolute upper-left Y"));
    const auto w = field(QStringLiteral("Width"));
    const auto h = field(QStringLiteral("Height"));
    if (!x || !y || !w || !h)
        return std::nullopt;
    return ScreenRect{*x, *y, *w, *h};
}

// The window manager's frame round a client: its parent below the root.
std::optional<ScreenRect> frameRect(unsigned long window)
{
    const QString tree = QString::fromUtf8(run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window), QStringLiteral("-tree")}));
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Parent window id: (0x[0-9a-f]+)")).match(tree);
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const unsigned long parent = m.captured(1).toULong(&ok, 16);
    return ok ? windowRect(parent) : std::nullopt;
}

// One run of the program on the display, with its own home; stopped by its PID.
class Desk
{
public:
    explicit Desk(const QString &home, const QStringList &extra = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + home + QStringLiteral("/no-bus"));
        for (const QString &pair : extra)
            env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        process.setProcessEnvironment(env);
        process.start(desk, {});
    }
    ~Desk()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    // The shown window, 0 when none came within 40 s.
    unsigned long window()
    {
        unsigned long id = 0;
        (void)QTest::qWaitFor([&id] { return (id = visiblePelinorWindow()) != 0; }, 40000);
        return id;
    }
    bool closeAndEnd(unsigned long id)
    {
        return requestWindowClose(id) && process.waitForFinished(20000) && process.exitCode() == 0;
    }
    QProcess process;
};

// openbox on the display, stopped by its PID.
class WindowManager
{
public:
    bool start()
    {
        m_process.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        return m_process.waitForStarted(10000)
            && QTest::qWaitFor([] { return run(QStringLiteral("wmctrl"), {QStringLiteral("-m")}).contains("Openbox"); },
                               15000);
    }
    ~WindowManager()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

private:
    QProcess m_process;
};

// Where a frame lies wholly inside the 1920 x 1080 screen.
bool insideScreen(const ScreenRect &r)
{
    return r.x >= 0 && r.y >= 0 && r.x + r.width <= 1920 && r.y + r.height <= 1080;
}

} // namespace

class HostDesktopTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X server: run under xvfb-run");
    }

    void windowOpensShowsTheAppAndClosesWithZero()
    {
        QTemporaryDir scratch;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), scratch.path());
        env.insert(QStringLiteral("APPDATA"), scratch.path());
        env.insert(QStringLiteral("HOME"), scratch.path());
        // A desktop session names its bus. Without one, D-Bus would start a bus through
        // the X server (dbus-launch, which grabs the server while it looks) and now and
        // then hold every other client, xdotool and the window included, for seconds.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QStringLiteral("unix:path=") + scratch.filePath(QStringLiteral("no-session-bus")));
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(desk, {});
        QVERIFY(process.waitForStarted(10000));
        // A failure shows what the program said, which is otherwise lost with it.
        const auto tellOnFailure = qScopeGuard([&process] {
            if (!QTest::currentTestFailed())
                return;
            process.kill();
            process.waitForFinished(5000);
            qWarning("the program's output:\n%s\n%s", process.readAllStandardOutput().constData(),
                     process.readAllStandardError().constData());
        });

        unsigned long window = 0;
        QTRY_VERIFY_WITH_TIMEOUT((window = visiblePelinorWindow()) != 0, 40000);

        // No window manager runs, so the position is exactly the one asked for: centred,
        // with room for a frame's title bar above it inside the 1920 x 1080 screen.
        const QByteArray geometry = run(QStringLiteral("xdotool"),
                                        {QStringLiteral("getwindowgeometry"), QString::number(window)});
        QVERIFY2(geometry.contains("Position: 320,200"), geometry.constData());
        QVERIFY2(geometry.contains("Geometry: 1280x720"), geometry.constData());

        // The class names the desktop entry's StartupWMClass; the icon is the logo.
        const std::vector<std::string> names = windowClass(window);
        QCOMPARE(names.size(), std::size_t(2));
        QCOMPARE(QByteArray::fromStdString(names[1]), QByteArray("Pelinor"));
        const WindowIconPicture picture = largestWindowIcon(window);
        QVERIFY2(picture.width >= 48 && picture.width == picture.height,
                 qPrintable(QStringLiteral("icon %1x%2").arg(picture.width).arg(picture.height)));
        QImage icon(picture.width, picture.height, QImage::Format_ARGB32);
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x)
                icon.setPixel(x, y, picture.argb[std::size_t(y * picture.width + x)]);
        }
        QVERIFY(icon.save(iconPath));
        const QImage logo = QImage(logoPath).convertToFormat(QImage::Format_ARGB32).scaled(
            icon.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        qint64 difference = 0;
        for (int y = 0; y < icon.height(); ++y) {
            for (int x = 0; x < icon.width(); ++x) {
                const QColor a = icon.pixelColor(x, y);
                const QColor b = logo.pixelColor(x, y);
                difference += qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue())
                    + qAbs(a.alpha() - b.alpha());
            }
        }
        const double perChannel = double(difference) / (4.0 * icon.width() * icon.height());
        QVERIFY2(perChannel < 8, qPrintable(QStringLiteral("icon differs from the logo by %1").arg(perChannel)));

        // What the screen shows: the application's dark background with something drawn on it.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), screenshotPath});
                const QImage shot(screenshotPath);
                if (shot.isNull())
                    return false;
                const QImage area = shot.copy(320, 200, 1280, 720);
                if (area.pixelColor(20, 20) != QColor(0x08, 0x0B, 0x12))
                    return false;
                for (int y = 0; y < area.height(); y += 2) {
                    for (int x = 0; x < area.width(); x += 2) {
                        if (area.pixelColor(x, y) != QColor(0x08, 0x0B, 0x12))
                            return true;
                    }
                }
                return false;
            }(),
            10000);

        QVERIFY(requestWindowClose(window));
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        const QByteArray out = process.readAllStandardOutput();
        QCOMPARE(out.count(readyLine), 1);
        QVERIFY(!process.readAllStandardError().contains("Failed"));
    }

    // Under a window manager (openbox): the frame, title bar included, inside the screen
    // also at 200 %; size, place and maximised state kept for the next start beside the
    // options; a remembered place on no screen ignored.
    void underAWindowManagerTheWindowFitsAndIsRemembered()
    {
        WindowManager wm;
        QVERIFY(wm.start());
        QTemporaryDir scratch;
        const QString memory = scratch.filePath(QStringLiteral(".config/Quillmark/window.json"));

        ScreenRect moved;
        {
            Desk first(scratch.path());
            const unsigned long id = first.window();
            QVERIFY(id);
            std::optional<ScreenRect> frame;
            QTRY_VERIFY_WITH_TIMEOUT((frame = frameRect(id)) && frame->width > 1280, 10000);
            QVERIFY2(insideScreen(*frame), qPrintable(frame->text()));
            // Moved and sized as a user would, through the window manager.
            run(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-r"), QString::number(id),
                                           QStringLiteral("-e"), QStringLiteral("0,200,150,1000,600")});
            std::optional<ScreenRect> client;
            QTRY_VERIFY_WITH_TIMEOUT((client = windowRect(id)) && client->width == 1000 && client->height == 600, 10000);
            moved = *client;
            QVERIFY(first.closeAndEnd(id));
        }
        QVERIFY(QFile::exists(memory));
        {
            Desk second(scratch.path());
            const unsigned long id = second.window();
            QVERIFY(id);
            std::optional<ScreenRect> client;
            QTRY_VERIFY_WITH_TIMEOUT((client = windowRect(id)) && client->width == 1000, 10000);
            QCOMPARE(client->height, 600);
            QVERIFY2(qAbs(client->x - moved.x) <= 2 && qAbs(client->y - moved.y) <= 2,
                     qPrintable(client->text() + QStringLiteral(" after ") + moved.text()));
            run(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-r"), QString::number(id),
                                           QStringLiteral("-b"), QStringLiteral("add,maximized_vert,maximized_horz")});
            QTRY_VERIFY_WITH_TIMEOUT(run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(id),
                                                                   QStringLiteral("_NET_WM_STATE")})
                                         .contains("MAXIMIZED_HORZ"),
                                     10000);
            QVERIFY(second.closeAndEnd(id));
        }
        {
            Desk third(scratch.path());
            const unsigned long id = third.window();
            QVERIFY(id);
            QTRY_VERIFY_WITH_TIMEOUT(run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(id),
                                                                   QStringLiteral("_NET_WM_STATE")})
                                         .contains("MAXIMIZED_HORZ"),
                                     10000);
            QVERIFY(third.closeAndEnd(id));
        }
        // Kept un-maximised as it was before: the size to go back to.
        QFile kept(memory);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        const QByteArray saved = kept.readAll();
        QVERIFY2(saved.contains("\"maximised\": true") && saved.contains("\"width\": 1000"), saved.constData());
        kept.close();

        // A place from a screen that is gone, at 200 %: the first-start place instead.
        QVERIFY(kept.open(QIODevice::WriteOnly | QIODevice::Truncate));
        kept.write(R"({"x": 5000, "y": 3000, "width": 1000, "height": 600, "maximised": false})");
        kept.close();
        {
            Desk fourth(scratch.path(), {QStringLiteral("QT_SCALE_FACTOR=2")});
            const unsigned long id = fourth.window();
            QVERIFY(id);
            std::optional<ScreenRect> frame;
            QTRY_VERIFY_WITH_TIMEOUT((frame = frameRect(id)) && frame->width > 1000, 10000);
            QVERIFY2(insideScreen(*frame), qPrintable(frame->text()));
            QVERIFY(fourth.closeAndEnd(id));
        }
    }

    // A place the user left the window in is kept once the move ends, not only on a
    // close: a program that is killed comes back where it was.
    void aPlaceIsKeptThoughTheProgramIsKilled()
    {
        WindowManager wm;
        QVERIFY(wm.start());
        QTemporaryDir scratch;
        const QString memory = scratch.filePath(QStringLiteral(".config/Quillmark/window.json"));
        const auto kept = [&memory] {
            QFile file(memory);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        ScreenRect moved;
        {
            Desk first(scratch.path());
            const unsigned long id = first.window();
            QVERIFY(id);
            run(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-r"), QString::number(id),
                                           QStringLiteral("-e"), QStringLiteral("0,260,170,900,560")});
            std::optional<ScreenRect> client;
            QTRY_VERIFY_WITH_TIMEOUT((client = windowRect(id)) && client->width == 900 && client->height == 560, 10000);
            moved = *client;
            QTRY_VERIFY_WITH_TIMEOUT(kept().contains("\"width\": 900"), 5000);
            first.process.kill();
            QVERIFY(first.process.waitForFinished(5000));
        }
        Desk second(scratch.path());
        const unsigned long id = second.window();
        QVERIFY(id);
        std::optional<ScreenRect> client;
        QTRY_VERIFY_WITH_TIMEOUT((client = windowRect(id)) && client->width == 900, 10000);
        QCOMPARE(client->height, 560);
        QVERIFY2(qAbs(client->x - moved.x) <= 2 && qAbs(client->y - moved.y) <= 2,
                 qPrintable(client->text() + QStringLiteral(" after ") + moved.text()));
        QVERIFY(second.closeAndEnd(id));
    }
};

QTEST_GUILESS_MAIN(HostDesktopTest)
#include "host_desktop_test.moc"
