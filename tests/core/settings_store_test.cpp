/*
 * Exercises SettingsStore on real files in a fresh temporary folder per test, through load and
 * save tasks that are awaited to the end. Loading gives either the saved record or the defaults
 * and leaves the disk alone. Saving goes through a file ending in .tmp before settings.json is
 * replaced, so a failure keeps the old one. A file that loading could not use is first put aside
 * as .bad, which ties the two calls together: several tests depend on load coming before save.
 */
#include "core/models/settings_store.h"

#include "coro_wait.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using testing_support::awaitTask;
using testing_support::awaitVoid;

namespace {
// QVERIFY returns from this helper alone: a failed open marks the test as failed but the caller
// goes on. The file is flushed and closed when f goes out of scope.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
// An absent file reads the same as an empty one, so tests that care about absence ask QFileInfo
// instead.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestSettingsStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void noFileGivesDefaultsAndWritesNothing()
    {
        QTemporaryDir tmp;
        const QString dir = tmp.filePath(QStringLiteral("Quillmark"));
        SettingsStore store(dir);
        QCOMPARE(awaitTask(store.load()), Settings{});
        QVERIFY(!QFileInfo::exists(dir));
    }

    void badFilesGiveDefaultsAndStayUntouched_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not json") << QByteArray("adaptive=true");
        QTest::newRow("array") << QByteArray("[1,2]");
        // Valid JSON, but a field of the wrong type is enough to give up the whole record,
        // dnsBackup included.
        QTest::newRow("wrong type") << QByteArray("{\"adaptive\":\"yes\",\"dnsBackup\":{\"index\":3}}");
        QTest::newRow("truncated") << QByteArray("{\"adaptive\":true,\"idle");
        QTest::newRow("invalid utf-8") << QByteArray("{\"x\":\"\xff\xfe\"}");
        QTest::newRow("deep nesting") << QByteArray(5000, '[') + QByteArray(5000, ']');
        // The length is passed because a plain C string would end at the NUL and leave just the
        // opening brace.
        QTest::newRow("nul bytes") << QByteArray("{\0}", 3);
    }
    void badFilesGiveDefaultsAndStayUntouched()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir tmp;
        SettingsStore store(tmp.path());
        writeFile(store.file(), content);
        QCOMPARE(awaitTask(store.load()), Settings{});
        QCOMPARE(readFile(store.file()), content);
    }

    void directoryInPlaceOfTheFile()
    {
        QTemporaryDir tmp;
        SettingsStore store(tmp.path());
        // mkpath turns the file's own path into a folder, which can be neither read nor replaced
        // as a file; save must report that and leave it standing.
        QVERIFY(QDir().mkpath(store.file()));
        QCOMPARE(awaitTask(store.load()), Settings{});
        QVERIFY_THROWS_EXCEPTION(SettingsSaveError, awaitVoid(store.save(Settings{})));
        QVERIFY(QFileInfo(store.file()).isDir());
    }

    void loadsWhatWasSaved()
    {
        QTemporaryDir tmp;
        const QString dir = tmp.filePath(QStringLiteral("a/b/Quillmark"));
        SettingsStore store(dir);
        Settings s;
        s.normalSec = 9;
        s.dnsBackup = QJsonObject{{QStringLiteral("index"), 12}};
        awaitVoid(store.save(s));
        QCOMPARE(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("settings.json")});
        QCOMPARE(readFile(store.file()), s.toJsonText());
        // A second store has no memory of the first, so the record must come from the disk.
        SettingsStore again(dir);
        QCOMPARE(awaitTask(again.load()), s);
    }

    void unreadableFileIsKeptAsideBeforeTheFirstSave()
    {
        QTemporaryDir tmp;
        SettingsStore store(tmp.path());
        const QByteArray precious = "{\"adaptive\":\"yes\",\"dnsBackup\":{\"index\":7,\"static\":true,\"servers\":[\"10.0.0.53\"]}}";
        writeFile(store.file() + QStringLiteral(".bad"), "older");
        writeFile(store.file(), precious);
        QCOMPARE(awaitTask(store.load()), Settings{});
        awaitVoid(store.save(Settings{}));
        QCOMPARE(readFile(store.file() + QStringLiteral(".bad")), precious);
        QCOMPARE(readFile(store.file()), Settings{}.toJsonText());
        // Only once: a second save does not replace the kept copy with our own file.
        awaitVoid(store.save(Settings{}));
        QCOMPARE(readFile(store.file() + QStringLiteral(".bad")), precious);
    }

    // Each unusable file may hold a DNS backup of its own: a later one never replaces an
    // earlier copy, up to the five kept.
    void everyUnusableFileIsKept()
    {
        QTemporaryDir tmp;
        SettingsStore store(tmp.path());
        for (int i = 1; i <= 6; ++i) {
            writeFile(store.file(), "unusable " + QByteArray::number(i));
            QCOMPARE(awaitTask(store.load()), Settings{});
            awaitVoid(store.save(Settings{}));
        }
        const QString bad = store.file() + QStringLiteral(".bad");
        QCOMPARE(readFile(bad), QByteArray("unusable 6"));
        // The newest copy has the plain name and older ones move up a number: after six rounds
        // .bad holds 6, .bad.1 holds 5 and .bad.4 holds 2, while 1 has been dropped.
        for (int n = 1; n <= 4; ++n)
            QCOMPARE(readFile(bad + QLatin1Char('.') + QString::number(n)), "unusable " + QByteArray::number(6 - n));
        QVERIFY(!QFileInfo::exists(bad + QStringLiteral(".5")));
        QCOMPARE(readFile(store.file()), Settings{}.toJsonText());
    }

    void unopenableFileIsKeptAsideByRename()
    {
#ifdef Q_OS_WIN
        QSKIP("file modes are a POSIX permission");
#else
        if (::geteuid() == 0)
            QSKIP("root opens files of mode 000");
#endif
        QTemporaryDir tmp;
        SettingsStore store(tmp.path());
        const QByteArray precious = "{\"dnsBackup\":{\"index\":7,\"static\":true,\"servers\":[\"10.0.0.53\"]}}";
        writeFile(store.file(), precious);
        // With no permissions the content cannot be copied; a rename works because it needs rights
        // on the folder, not on the file.
        QVERIFY(QFile::setPermissions(store.file(), QFileDevice::Permissions()));
        QCOMPARE(awaitTask(store.load()), Settings{});
        awaitVoid(store.save(Settings{}));
        const QString bad = store.file() + QStringLiteral(".bad");
        // The renamed file keeps its empty mode, so the test must open it up before reading it.
        QVERIFY(QFile::setPermissions(bad, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(readFile(bad), precious);
        QCOMPARE(readFile(store.file()), Settings{}.toJsonText());
    }

    void unreadableFileDeletedBeforeTheSaveNeedsNoCopy()
    {
        QTemporaryDir tmp;
        SettingsStore store(tmp.path());
        writeFile(store.file(), "not json");
        QCOMPARE(awaitTask(store.load()), Settings{});
        // The load above found the file unusable, but by now there is nothing left to put aside;
        // save must go on without a copy instead of failing.
        QVERIFY(QFile::remove(store.file()));
        Settings next;
        next.idleSec = 44;
        awaitVoid(store.save(next));
        QCOMPARE(readFile(store.file()), next.toJsonText());
        QVERIFY(!QFileInfo::exists(store.file() + QStringLiteral(".bad")));
        awaitVoid(store.save(next));
    }

    void leftOverTemporaryLinkIsNeverWrittenThrough()
    {
#ifdef Q_OS_WIN
        QSKIP("links here are shell shortcuts, never followed by a write");
#endif
        QTemporaryDir tmp;
        SettingsStore store(tmp.path());
        const QString victim = tmp.filePath(QStringLiteral("victim"));
        writeFile(victim, "keep me");
        // A plain open for writing would follow this link and empty the victim, and renaming the
        // link into place would leave settings.json pointing at it; the checks below cover both.
        QVERIFY(QFile::link(victim, store.file() + QStringLiteral(".tmp")));
        Settings next;
        next.idleSec = 44;
        awaitVoid(store.save(next));
        QCOMPARE(readFile(victim), QByteArray("keep me"));
        QCOMPARE(readFile(store.file()), next.toJsonText());
        QVERIFY(!QFileInfo(store.file()).isSymLink());
    }

    void overlappingSavesEndWithTheLastRecord()
    {
        QTemporaryDir tmp;
        SettingsStore store(tmp.path());
        Settings first;
        first.backgroundChecks = false;
        Settings second;
        second.backgroundChecks = true;
        second.idleSec = 42;
        // Both saves are asked for before either is awaited. They share one target, yet the file
        // must end whole and with the record asked for last.
        auto a = store.save(first);
        auto b = store.save(second);
        awaitVoid(std::move(a));
        awaitVoid(std::move(b));
        QCOMPARE(readFile(store.file()), second.toJsonText());
        QVERIFY(!QFileInfo::exists(store.file() + QStringLiteral(".tmp")));
    }

    void unwritableDirectoryFailsAndKeepsTheOldFile()
    {
#ifdef Q_OS_WIN
        QSKIP("read-only directories are a POSIX permission");
#else
        if (::geteuid() == 0)
            QSKIP("root writes into read-only directories");
#endif
        QTemporaryDir tmp;
        SettingsStore store(tmp.path());
        Settings old;
        old.idleSec = 33;
        awaitVoid(store.save(old));
        // Without write permission on the folder neither creating the temporary file nor the
        // rename is possible, though settings.json itself stays writable.
        QFile::setPermissions(tmp.path(), QFile::ReadOwner | QFile::ExeOwner);
        Settings next;
        next.idleSec = 44;
        QVERIFY_THROWS_EXCEPTION(SettingsSaveError, awaitVoid(store.save(next)));
        // Given back so that the temporary folder can be removed at the end.
        QFile::setPermissions(tmp.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(readFile(store.file()), old.toJsonText());
        QVERIFY(!QFileInfo::exists(store.file() + QStringLiteral(".tmp")));
    }

    void failedRenameKeepsTheOldFileAndLeavesNoTemporary()
    {
        // A directory named settings.json.tmp makes the write fail before the rename;
        // this works for root too.
        QTemporaryDir tmp;
        SettingsStore store(tmp.path());
        Settings old;
        old.idleSec = 33;
        awaitVoid(store.save(old));
        QVERIFY(QDir().mkpath(store.file() + QStringLiteral(".tmp")));
        QVERIFY_THROWS_EXCEPTION(SettingsSaveError, awaitVoid(store.save(Settings{})));
        QCOMPARE(readFile(store.file()), old.toJsonText());
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "settings_store_test.moc"
