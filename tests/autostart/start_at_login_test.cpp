// Start at login: on Linux the XDG autostart entry validates and, launched the way a
// desktop session launches it (GLib), starts the program at its exact path with
// --background, whatever characters that path holds; on Windows the Run value is written
// and removed, read back with reg. Turning it off removes the entry.
#include "platform/autostart/start_at_login.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Ran
{
    int exitCode = -1;
    QByteArray out;
};

Ran run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished(5000);
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAll()};
}

} // namespace

class StartAtLoginTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
#ifndef Q_OS_WIN
    void entryPathFollowsXdgConfigHome_data()
    {
        QTest::addColumn<QString>("xdg");
        QTest::addColumn<QString>("expected");
        QTest::newRow("set") << QStringLiteral("/cfg") << QStringLiteral("/cfg/autostart/org.pelinor.Pelinor.desktop");
        QTest::newRow("unset") << QString() << QStringLiteral("/home/u/.config/autostart/org.pelinor.Pelinor.desktop");
        QTest::newRow("relative, ignored")
            << QStringLiteral("cfg") << QStringLiteral("/home/u/.config/autostart/org.pelinor.Pelinor.desktop");
    }
    void entryPathFollowsXdgConfigHome()
    {
        QFETCH(QString, xdg);
        QFETCH(QString, expected);
        QCOMPARE(autostartEntryPath(xdg, QStringLiteral("/home/u")), expected);
    }

    void entryStartsTheProgramAtItsPath_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << QStringLiteral("bin");
        QTest::newRow("blank") << QStringLiteral("My Programs");
        QTest::newRow("quote, dollar, backtick") << QStringLiteral("a\"b$HOME`c`");
        QTest::newRow("backslash") << QStringLiteral("back\\slash");
        QTest::newRow("apostrophe, semicolon") << QStringLiteral("it's;here&(x)");
        QTest::newRow("non-ASCII") << QStringLiteral("zoë·日本");
    }
    void entryStartsTheProgramAtItsPath()
    {
        QFETCH(QString, folder);
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratch.filePath(QStringLiteral("config"))));
        const QString entry = scratch.filePath(QStringLiteral("config/autostart/org.pelinor.Pelinor.desktop"));
        QVERIFY(!startsAtLogin());

        // A stand-in program that writes down how it was started.
        QVERIFY(QDir(scratch.path()).mkpath(folder));
        const QString program = scratch.filePath(folder + QStringLiteral("/pelinor"));
        const QString said = scratch.filePath(QStringLiteral("said"));
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s|' \"$0\" \"$@\" > \"$SAID\"\n");
        script.close();
        QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

        QCOMPARE(setStartAtLogin(true, program), QString());
        QVERIFY(startsAtLogin());
        const Ran validated = run(QStringLiteral("desktop-file-validate"), {entry});
        QVERIFY2(validated.exitCode == 0 && validated.out.isEmpty(), validated.out.constData());

        // Launched as a session launches its autostart entries.
        qputenv("SAID", QFile::encodeName(said));
        const Ran launched = run(QStringLiteral("/usr/bin/python3"),
                                 {QStringLiteral("-c"),
                                  QStringLiteral("import sys, gi; gi.require_version('Gio', '2.0');"
                                                 "from gi.repository import Gio;"
                                                 "info = Gio.DesktopAppInfo.new_from_filename(sys.argv[1]);"
                                                 "sys.exit(0 if info and info.launch([], None) else 3)"),
                                  entry});
        QVERIFY2(launched.exitCode == 0, launched.out.constData());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(said).size() > 0, 10000);
        QFile saidFile(said);
        QVERIFY(saidFile.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(saidFile.readAll()), program + QStringLiteral("|--background|"));

        QCOMPARE(setStartAtLogin(false, program), QString());
        QVERIFY(!QFileInfo::exists(entry));
        QVERIFY(!startsAtLogin());
        // Already off: nothing to remove, nothing wrong.
        QCOMPARE(setStartAtLogin(false, program), QString());
    }

    // A path no launcher would start from an entry is refused and nothing is written: a
    // line break cannot stand in an Exec line, and GLib looks for a path with "%%" in it
    // before it turns that into the percent sign.
    void unwritablePathIsRefused_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("line break") << QStringLiteral("/tmp/two\nlines/pelinor");
        QTest::newRow("tab") << QStringLiteral("/tmp/a\tb/pelinor");
        QTest::newRow("percent") << QStringLiteral("/tmp/100%u/pelinor");
        QTest::newRow("empty") << QString();
    }
    void unwritablePathIsRefused()
    {
        QFETCH(QString, program);
        QTemporaryDir scratch;
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratch.path()));
        QVERIFY(!autostartEntry(program));
        QVERIFY(!setStartAtLogin(true, program).isEmpty());
        QVERIFY(!startsAtLogin());
        QVERIFY(!QFileInfo::exists(scratch.filePath(QStringLiteral("autostart"))));
    }
#else
    void runValueIsWrittenAndRemoved()
    {
        const QString key = QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
        const QString program = QStringLiteral("C:/Program Files/Pelinor 1.0/PelinorDesk.exe");
        QCOMPARE(setStartAtLogin(true, program), QString());
        QVERIFY(startsAtLogin());
        const Ran written = run(QStringLiteral("reg"), {QStringLiteral("query"), key, QStringLiteral("/v"),
                                                        QStringLiteral("Pelinor")});
        QCOMPARE(written.exitCode, 0);
        QVERIFY2(written.out.contains("REG_SZ") &&
                     written.out.contains("\"C:\\Program Files\\Pelinor 1.0\\PelinorDesk.exe\" --background"),
                 written.out.constData());

        QCOMPARE(setStartAtLogin(false, program), QString());
        QVERIFY(!startsAtLogin());
        const Ran removed = run(QStringLiteral("reg"), {QStringLiteral("query"), key, QStringLiteral("/v"),
                                                        QStringLiteral("Pelinor")});
        QVERIFY2(removed.exitCode != 0 && !removed.out.contains("PelinorDesk"), removed.out.constData());
        QCOMPARE(setStartAtLogin(false, program), QString());
    }

    void pathWithAQuoteIsRefused()
    {
        QVERIFY(!setStartAtLogin(true, QStringLiteral("C:/a\"b/PelinorDesk.exe")).isEmpty());
        QVERIFY(!startsAtLogin());
    }
#endif
};

QTEST_GUILESS_MAIN(StartAtLoginTest)
#include "start_at_login_test.moc"
