// Where the window goes on a screen: as asked whenever that fits, otherwise inside the
// screen's available area.
#include "shell/root_view.h"

#include <QTest>

// Each data row names a wanted rectangle, an available area and the one rectangle expected, and
// the test slot runs once per row.
class WindowFitTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fitWindowRect_data()
    {
        QTest::addColumn<QRect>("wanted");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("expected");
        const QRect asked(10, 10, 1280, 720);
        QTest::newRow("fits: unchanged") << asked << QRect(0, 0, 1920, 1040) << asked;
        // 1920x1080 at scale 2 is 960x540 logical, less a panel.
        QTest::newRow("2x scale: the whole area")
            << asked << QRect(0, 0, 960, 510) << QRect(0, 0, 960, 510);
        // Only y changes: 10 lies above the area's top at 32, and 32 + 600 still ends within it,
        // so the size stays.
        QTest::newRow("panel on top: moved down") << QRect(10, 10, 800, 600) << QRect(0, 32, 1920, 1048)
                                                  << QRect(10, 32, 800, 600);
        QTest::newRow("too tall only: height cut, origin kept where it can")
            << asked << QRect(0, 0, 1366, 700) << QRect(10, 0, 1280, 700);
        // 900 + 1280 ends at 2180, 260 past the edge, so x becomes 1920 - 1280 = 640.
        QTest::newRow("past the right edge: moved left") << QRect(900, 10, 1280, 720) << QRect(0, 0, 1920, 1040)
                                                         << QRect(640, 10, 1280, 720);
        QTest::newRow("second screen to the left") << QRect(-1900, 10, 1280, 720)
                                                   << QRect(-1920, 0, 1920, 1040) << QRect(-1900, 10, 1280, 720);
        QTest::newRow("no area known: unchanged") << asked << QRect() << asked;
    }
    void fitWindowRect()
    {
        QFETCH(QRect, wanted);
        QFETCH(QRect, available);
        QFETCH(QRect, expected);
        // The :: is needed: inside the class the plain name finds the slot, which takes no
        // arguments.
        const QRect fitted = ::fitWindowRect(wanted, available);
        QCOMPARE(fitted, expected);
        // An empty rectangle contains nothing, so the row without an area would fail here.
        if (!available.isEmpty())
            QVERIFY(available.contains(fitted));
    }
};

QTEST_MAIN(WindowFitTest)
#include "window_fit_test.moc"
