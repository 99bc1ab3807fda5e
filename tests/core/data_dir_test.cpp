/*
 * Checks how the data directory is built from environment values under the Windows and the Linux
 * rule. The values and the fallback directory are passed in as arguments, so both rules are tested
 * on either system and the real environment is neither read nor changed.
 */
#include "platform/bridge/data_dir.h"

#include <QTest>

using OptText = std::optional<QString>;
Q_DECLARE_METATYPE(OptText)

class TestDataDir : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void windowsRule_data()
    {
        // The optional separates a variable that is not set from one set to an empty text: only
        // the first leads to the fallback directory.
        QTest::addColumn<OptText>("appData");
        QTest::addColumn<QString>("expected");
        QTest::newRow("appdata set") << OptText(QStringLiteral("C:\\Users\\ann\\AppData\\Roaming"))
                                     << QStringLiteral("C:\\Users\\ann\\AppData\\Roaming\\Quillmark");
        QTest::newRow("appdata empty is used as it is") << OptText(QString()) << QStringLiteral("\\Quillmark");
        QTest::newRow("appdata missing") << OptText() << QStringLiteral("C:\\Temp\\Quillmark");
    }
    void windowsRule()
    {
        QFETCH(OptText, appData);
        QTEST(windowsDataDir(appData, QStringLiteral("C:\\Temp")), "expected");
    }

    // The order of choice is xdg if it is an absolute path, then .config below home, then the
    // fallback. An empty or relative xdg counts as not set, unlike an empty appData in the Windows
    // rule.
    void linuxRule_data()
    {
        QTest::addColumn<OptText>("xdg");
        QTest::addColumn<OptText>("home");
        QTest::addColumn<QString>("expected");
        QTest::newRow("xdg") << OptText("/home/ann/.cfg") << OptText("/home/ann") << "/home/ann/.cfg/Quillmark";
        // The slash already there must not be doubled.
        QTest::newRow("xdg trailing slash") << OptText("/cfg/") << OptText() << "/cfg/Quillmark";
        QTest::newRow("home") << OptText() << OptText("/home/ann") << "/home/ann/.config/Quillmark";
        QTest::newRow("empty xdg ignored") << OptText("") << OptText("/home/ann") << "/home/ann/.config/Quillmark";
        QTest::newRow("relative xdg ignored") << OptText("cfg") << OptText("/home/ann") << "/home/ann/.config/Quillmark";
        QTest::newRow("nothing set") << OptText() << OptText() << "/tmp/Quillmark";
    }
    void linuxRule()
    {
        QFETCH(OptText, xdg);
        QFETCH(OptText, home);
        QTEST(linuxDataDir(xdg, home, QStringLiteral("/tmp")), "expected");
    }
};

QTEST_GUILESS_MAIN(TestDataDir)
#include "data_dir_test.moc"
