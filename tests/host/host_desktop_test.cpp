// The real PelinorDesk with the real app module on a real X server (run under xvfb-run):
// the window appears centred with 1280 x 720, shows the application, and a
// window-manager close ends the process with exit code 0. Its class and icon are what a
// desktop uses to match it with the installed desktop entry.
#include "x11_close.h"
#include "x11_props.h"

#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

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
};

QTEST_GUILESS_MAIN(HostDesktopTest)
#include "host_desktop_test.moc"
