// The dashboard in its named states at the four widths of its arrangements, compared
// with the reviewed reference pictures in reference/. A changed look fails here with the
// new picture and a difference picture written to picture-differences/ in the test's
// working folder; once reviewed, PELINOR_UPDATE_PICTURES=1 writes the new references,
// to be committed with the change.
#include "dashboard_scenes.h"
#include "picture_compare.h"

#include "ui/widgets/fonts.h"

#include <QDir>
#include <QTest>

class ReferencePicturesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { registerFonts(); }

    // The tolerance takes anti-aliasing, not a changed look.
    void comparisonTolerance()
    {
        QImage reference(200, 100, QImage::Format_ARGB32);
        reference.fill(QColor(0x0F, 0x14, 0x20));
        QImage smoothed = reference;
        for (int x = 0; x < 30; ++x)
            smoothed.setPixel(x, 50, qRgb(0x30, 0x35, 0x40)); // slight edge differences
        QVERIFY(comparePictures(smoothed, reference).matches());

        QImage recoloured = reference;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                recoloured.setPixel(x, y, qRgb(0xFF, 0x00, 0x00));
        const PictureComparison changed = comparePictures(recoloured, reference);
        QCOMPARE(changed.differing, 100);
        QVERIFY(!changed.matches());
        QCOMPARE(QColor(changed.difference.pixel(5, 5)), QColor(Qt::red));

        QVERIFY(!comparePictures(reference.copy(0, 0, 200, 99), reference).matches());
        QVERIFY(!comparePictures(reference, QImage()).matches());
    }

    void dashboard_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<int>("width");
        for (const char *scene : {"first-start", "normal", "unstable"})
            for (int width : {599, 760, 1079, 1280})
                QTest::addRow("%s-%d", scene, width) << QString::fromLatin1(scene) << width;
        // One speed test: each series names its single value, the two labels apart.
        QTest::addRow("first-speed-test-1280") << QStringLiteral("first-speed-test") << 1280;
    }
    void dashboard()
    {
        QFETCH(QString, scene);
        QFETCH(int, width);
        std::unique_ptr<scenes::SceneRig> rig = scenes::makeScene(scene);
        QVERIFY(rig);
        const QImage picture = scenes::scenePicture(*rig, width);
        const QString problem =
            checkPicture(picture, QStringLiteral(QT_TESTCASE_SOURCEDIR "/reference"),
                         QDir::current().filePath(QStringLiteral("picture-differences")),
                         QStringLiteral("dashboard-%1-%2.png").arg(scene).arg(width));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
};

QTEST_MAIN(ReferencePicturesTest)
#include "reference_pictures_test.moc"
