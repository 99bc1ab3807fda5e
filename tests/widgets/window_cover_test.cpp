// A window that another window fully covers paints nothing and runs no pulse timer, as a
// minimised one; uncovered, it is drawn again at once. On a real X server (Xvfb), with
// and without a window manager (openbox).
#include "ui/widgets/on_screen.h"
#include "ui/widgets/pulse_dot.h"
#include "ui/widgets/pulse_frame_clock.h"
#include "ui/widgets/window_cover.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Counts its paint events.
class PaintProbe : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

} // namespace

class WindowCoverTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)");
    }

    void coveredWindowSleeps_data()
    {
        QTest::addColumn<bool>("windowManager");
        QTest::newRow("bare X server") << false;
        QTest::newRow("under openbox") << true;
    }
    void coveredWindowSleeps()
    {
        QFETCH(bool, windowManager);
        QProcess openbox;
        if (windowManager) {
            const QString program = QStandardPaths::findExecutable(QStringLiteral("openbox"));
            if (program.isEmpty())
                QSKIP("openbox is not installed");
            openbox.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            openbox.start(program, {QStringLiteral("--sm-disable")});
            QVERIFY(openbox.waitForStarted(5000));
            QTest::qWait(500); // managing the screen before the windows come
        }

        QWidget watched;
        watched.setWindowTitle(QStringLiteral("watched"));
        auto *layout = new QVBoxLayout(&watched);
        auto *dot = new PulseDot(Qt::green);
        dot->setFixedSize(18, 18);
        auto *probe = new PaintProbe;
        layout->addWidget(dot);
        layout->addWidget(probe);
        watched.setGeometry(100, 100, 300, 200);
        WindowCover::instance()->watch(&watched);
        watched.show();
        QVERIFY(QTest::qWaitForWindowExposed(&watched));
        QTRY_VERIFY(probe->paints > 0);
        QVERIFY(PulseFrameClock::instance()->isRunning());
        QVERIFY(isOnScreen(dot));

        QWidget cover;
        cover.setWindowTitle(QStringLiteral("cover"));
        cover.setGeometry(0, 0, 800, 600);
        cover.show();
        cover.raise();
        QVERIFY(QTest::qWaitForWindowExposed(&cover));
        QTRY_VERIFY_WITH_TIMEOUT(WindowCover::instance()->isCovered(&watched), 5000);
        QVERIFY(!PulseFrameClock::instance()->isRunning());
        QVERIFY(!isOnScreen(dot));
        // What changes meanwhile is not drawn.
        QTest::qWait(100);
        const int before = probe->paints;
        probe->update();
        dot->update();
        QTest::qWait(300);
        QCOMPARE(probe->paints, before);

        // Uncovered: drawn at once with what it shows now, and the dot pulses again.
        cover.hide();
        QTRY_VERIFY_WITH_TIMEOUT(!WindowCover::instance()->isCovered(&watched), 5000);
        QTRY_VERIFY(probe->paints > before);
        QVERIFY(PulseFrameClock::instance()->isRunning());
        QVERIFY(isOnScreen(dot));

        // Partly covered still counts as seen.
        cover.setGeometry(0, 0, 200, 150);
        cover.show();
        cover.raise();
        QVERIFY(QTest::qWaitForWindowExposed(&cover));
        QTest::qWait(300);
        QVERIFY(!WindowCover::instance()->isCovered(&watched));
        QVERIFY(PulseFrameClock::instance()->isRunning());

        if (windowManager) {
            openbox.terminate();
            if (!openbox.waitForFinished(5000)) {
                openbox.kill();
                openbox.waitForFinished();
            }
        }
    }
};

QTEST_MAIN(WindowCoverTest)
#include "window_cover_test.moc"
