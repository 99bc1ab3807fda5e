/*
 * Checks where the program keeps its data and when it refuses to. The two rule tests are plain
 * tables that feed environment values to a path function, so they run on either platform. The rest
 * is compiled off Windows: it builds real folders with chosen owners and modes, passes them to
 * preparePrivateDataDir, and follows a refusal from LinuxBridge through the stores, which must
 * then work without saving. That last test changes the environment and the working folder of the
 * whole process, so it puts both back.
 */
#include "platform/bridge/data_dir.h"

#include <QTest>

#ifndef Q_OS_WIN
#include "core/models/local_options.h"
#include "core/models/settings_store.h"
#include "platform/bridge/linux_bridge.h"
#ifdef PELINOR_HISTORY
#include "core/history/history_store.h"
#endif

#include "coro_wait.h"
#include "privileges.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// Used as user and group id when a test gives a folder away; chown to a different user needs root,
// hence the skips below.
constexpr uid_t otherUser = 65534;
}
#endif

using OptText = std::optional<QString>;
// Lets QTest hold the optional in a data column and QFETCH read it back, so a row can tell an
// unset variable from an empty one.
Q_DECLARE_METATYPE(OptText)

class TestDataDir : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void windowsRule_data()
    {
        QTest::addColumn<OptText>("appData");
        QTest::addColumn<QString>("expected");
        QTest::newRow("appdata set") << OptText(QStringLiteral("C:\\Users\\ann\\AppData\\Roaming"))
                                     << QStringLiteral("C:\\Users\\ann\\AppData\\Roaming\\Quillmark");
        // The optional holds a value here, an empty one, so the temporary folder is not consulted;
        // the row below, with no value, is what falls back to C:\Temp.
        QTest::newRow("appdata empty is used as it is") << OptText(QString()) << QStringLiteral("\\Quillmark");
        QTest::newRow("appdata missing") << OptText() << QStringLiteral("C:\\Temp\\Quillmark");
    }
    void windowsRule()
    {
        QFETCH(OptText, appData);
        QTEST(windowsDataDir(appData, QStringLiteral("C:\\Temp")), "expected");
    }

    void linuxRule_data()
    {
        QTest::addColumn<OptText>("xdg");
        QTest::addColumn<OptText>("home");
        QTest::addColumn<QString>("expected");
        QTest::newRow("xdg") << OptText("/home/ann/.cfg") << OptText("/home/ann") << "/home/ann/.cfg/Quillmark";
        QTest::newRow("xdg trailing slash") << OptText("/cfg/") << OptText() << "/cfg/Quillmark";
        QTest::newRow("home") << OptText() << OptText("/home/ann") << "/home/ann/.config/Quillmark";
        QTest::newRow("empty xdg ignored") << OptText("") << OptText("/home/ann") << "/home/ann/.config/Quillmark";
        // A relative path would mean a different folder for each working directory, so it counts
        // as unset and HOME decides.
        QTest::newRow("relative xdg ignored") << OptText("cfg") << OptText("/home/ann") << "/home/ann/.config/Quillmark";
        QTest::newRow("nothing set") << OptText() << OptText() << "/tmp/Quillmark";
    }
    void linuxRule()
    {
        QFETCH(OptText, xdg);
        QFETCH(OptText, home);
        QTEST(linuxDataDir(xdg, home, QStringLiteral("/tmp")), "expected");
    }

#ifndef Q_OS_WIN
    // The data folder is used only when it is this user's own and closed to others; a
    // missing one is made 0700.
    void onlyAFolderOfOurOwnIsUsed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("missing: made private") << "missing" << "";
        QTest::newRow("ours") << "ours" << "";
        QTest::newRow("another user's, open to all") << "theirs" << "belongs to another user";
        QTest::newRow("ours, open to all") << "open" << "can be written by other users";
        QTest::newRow("a file") << "file" << "is not a folder";
        // The link itself is made by the test's own user, so this row passes only if ownership is
        // judged on the folder it points to.
        QTest::newRow("our link to another user's folder") << "link" << "belongs to another user";
    }
    void onlyAFolderOfOurOwnIsUsed()
    {
        QFETCH(QString, kind);
        QFETCH(QString, refusal);
        if ((kind == QLatin1String("theirs") || kind == QLatin1String("link")) && !testing_support::runningAsRoot())
            QSKIP("needs root to give a folder to another user");
        QTemporaryDir tmp;
        const QString dir = tmp.filePath(QStringLiteral("Quillmark"));
        const QByteArray path = QFile::encodeName(dir);
        const QByteArray theirs = QFile::encodeName(tmp.filePath(QStringLiteral("theirs")));
        if (kind == QLatin1String("ours")) {
            QCOMPARE(::mkdir(path.constData(), 0755), 0);
        } else if (kind == QLatin1String("theirs") || kind == QLatin1String("open")) {
            QCOMPARE(::mkdir(path.constData(), 0777), 0);
            // The mode given to mkdir is cut by the umask, for example 0777 to 0755 under 022,
            // which would close the folder; chmod sets the exact bits.
            QCOMPARE(::chmod(path.constData(), 0777), 0);
            if (kind == QLatin1String("theirs"))
                QCOMPARE(::chown(path.constData(), otherUser, otherUser), 0);
        } else if (kind == QLatin1String("file")) {
            QFile file(dir);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (kind == QLatin1String("link")) {
            QCOMPARE(::mkdir(theirs.constData(), 0755), 0);
            QCOMPARE(::chown(theirs.constData(), otherUser, otherUser), 0);
            QCOMPARE(::symlink(theirs.constData(), path.constData()), 0);
        }
        // For the missing kind no branch above ran, so this call has to create the folder itself.
        const QString said = preparePrivateDataDir(dir);
        if (refusal.isEmpty()) {
            QCOMPARE(said, QString());
            struct stat st{};
            QCOMPARE(::stat(path.constData(), &st), 0);
            QVERIFY(S_ISDIR(st.st_mode));
            if (kind == QLatin1String("missing"))
                QCOMPARE(st.st_mode & 0777, 0700u);
        } else {
            QCOMPARE(said, dir + QLatin1Char(' ') + refusal);
        }
    }

    // With HOME unset the folder is the temporary folder's, which anyone may make first:
    // another user's there leaves the program without saving, and nothing it keeps is
    // written anywhere else (not in the working folder either).
    void strangersTemporaryFolderIsNotUsed()
    {
        if (!testing_support::runningAsRoot())
            QSKIP("needs root to give a folder to another user");
        QTemporaryDir tmp;
        const QString planted = tmp.filePath(QStringLiteral("Quillmark"));
        QVERIFY(QDir().mkdir(planted));
        QCOMPARE(::chmod(QFile::encodeName(planted).constData(), 0777), 0);
        QCOMPARE(::chown(QFile::encodeName(planted).constData(), otherUser, otherUser), 0);
        QFile settingsFile(planted + QStringLiteral("/settings.json"));
        QVERIFY(settingsFile.open(QIODevice::WriteOnly));
        settingsFile.write(R"({"adaptive":false,"manualIntervalSec":7})");
        settingsFile.close();
        // qgetenv gives a null array for an unset variable, which the restoring code uses to tell
        // unset from empty.
        const QByteArray home = qgetenv("HOME");
        const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
        const QByteArray tmpdir = qgetenv("TMPDIR");
        qunsetenv("HOME");
        qunsetenv("XDG_CONFIG_HOME");
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        LinuxBridge bridge;
        const QString dir = testing_support::awaitTask(bridge.dataDir());
        // Restored before the first check, because a failing QCOMPARE returns at once and would
        // leave later tests with the changed environment.
        qputenv("HOME", home);
        qputenv("XDG_CONFIG_HOME", xdg);
        // qputenv with a null array leaves the variable set but empty, so one that was unset has
        // to be removed again.
        if (xdg.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        qputenv("TMPDIR", tmpdir);
        if (tmpdir.isNull())
            qunsetenv("TMPDIR");
        QCOMPARE(dir, QString());
        QCOMPARE(bridge.dataDirRefusal(), planted + QStringLiteral(" belongs to another user"));

        // A path built from the empty folder name could resolve against the working folder; an
        // empty one of its own makes a stray file show up.
        QTemporaryDir work;
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work.path()));
        SettingsStore settings(dir);
        QCOMPARE(testing_support::awaitTask(settings.load()), Settings{});
        // With no folder the settings store still loads defaults but reports a failed save by
        // exception, while the options store below returns false.
        QVERIFY_THROWS_EXCEPTION(SettingsSaveError, testing_support::awaitVoid(settings.save(Settings{})));
        LocalOptionsStore options(dir);
        QCOMPARE(options.load(), LocalOptions{});
        QVERIFY(!options.save(LocalOptions{}));
#ifdef PELINOR_HISTORY
        HistoryStore history(dir);
        QVERIFY(!history.isOpen());
#endif
        QVERIFY(QDir::setCurrent(before));
        QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), QStringList());
        QCOMPARE(QDir(planted).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                 QStringList{QStringLiteral("settings.json")});
    }
#endif
};

QTEST_GUILESS_MAIN(TestDataDir)
#include "data_dir_test.moc"
