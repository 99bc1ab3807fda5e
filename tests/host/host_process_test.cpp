// The real PelinorDesk started as a process on the offscreen platform: with the real app
// module, with probe modules that report what the host did, and with missing or broken
// modules.
#include "process_idle.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <QCryptographicHash>
#include <QDirIterator>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString desk = QStringLiteral(PELINOR_DESK);
const QString probeModule = QStringLiteral(PROBE_MODULE);
const QString probeWithoutEntry = QStringLiteral(PROBE_WITHOUT_ENTRY);
const QByteArray readyLine = "[info] Ready. Press START BOOST to begin monitoring.";
const QByteArray failureText = "Failed to create view controller.\n";

// A private install: a copy of the executable and, when given, a file as data/app.so.
struct Install
{
    QTemporaryDir dir;
    QString executable;

    explicit Install(const QString &module = {}, const QByteArray &moduleBytes = {})
    {
        executable = dir.filePath(QStringLiteral("PelinorDesk"));
        QFile::copy(desk, executable);
        QDir(dir.path()).mkdir(QStringLiteral("data"));
        const QString target = dir.filePath(QStringLiteral("data/app.so"));
        if (!module.isEmpty())
            QFile::copy(module, target);
        if (!moduleBytes.isEmpty()) {
            QFile file(target);
            if (file.open(QIODevice::WriteOnly))
                file.write(moduleBytes);
        }
    }
};

QProcessEnvironment environment(const QString &scratch, const QByteArray &probeMode = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), scratch);
    env.insert(QStringLiteral("APPDATA"), scratch);
    env.insert(QStringLiteral("HOME"), scratch);
    if (!probeMode.isEmpty())
        env.insert(QStringLiteral("PELINOR_PROBE_MODE"), QString::fromLatin1(probeMode));
    return env;
}

// Waits for the process to end by itself; a process still running after the limit is
// killed, its output shown, and the wait reported as failed.
bool finishes(QProcess &process, QByteArray *out, int limitMs = 30000)
{
    const bool ended = process.waitForFinished(limitMs);
    if (!ended) {
        process.kill();
        process.waitForFinished(5000);
    }
    *out = process.readAllStandardOutput();
    if (!ended)
        qWarning("still running after %d ms; output:\n%s", limitMs, out->constData());
    return ended;
}

QList<QByteArray> lines(const QByteArray &text)
{
    QList<QByteArray> result = text.split('\n');
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

// Another user on the machine, given a shared runtime folder: holds the program's lock
// file there and listens on its socket path, saying what reaches it.
const char strangerScript[] = R"(
import fcntl, os, select, socket, sys
folder, key = sys.argv[1], sys.argv[2]
lock = open(os.path.join(folder, "pelinor-%s.lock" % key), "w")
lock.write("%d\nPelinorDesk\n%s\n" % (os.getpid(), os.uname().nodename)); lock.flush()
fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
server = socket.socket(socket.AF_UNIX)
path = os.path.join(folder, "pelinor-%s.socket" % key)
server.bind(path); os.chmod(path, 0o777); server.listen(4)
print("ready", flush=True)
while select.select([server], [], [], 20)[0]:
    peer, _ = server.accept(); peer.settimeout(2)
    try: print("got %r" % peer.recv(64), flush=True)
    except OSError: print("got nothing", flush=True)
)";

constexpr uid_t strangerUid = 65533;
constexpr uid_t userUid = 65532;

QStringList asUser(uid_t uid, const QStringList &command)
{
    return QStringList{QStringLiteral("--reuid=%1").arg(uid), QStringLiteral("--regid=%1").arg(uid),
                       QStringLiteral("--clear-groups")}
           + command;
}

} // namespace

class HostProcessTest : public QObject
{
    Q_OBJECT

    // The real program with its scratch folder comes up as the running one, and ends.
    void startsAndEnds(const QString &scratch)
    {
        QProcess process;
        process.setProcessEnvironment(environment(scratch));
        process.start(desk, {});
        QByteArray out;
        QTRY_VERIFY_WITH_TIMEOUT((out += process.readAllStandardOutput()).contains(readyLine), 20000);
        process.terminate();
        QVERIFY(process.waitForFinished(10000));
    }

private Q_SLOTS:
    void realModulePrintsReadyOnceFromAnyFolder()
    {
        // Started from an unrelated working directory: the module is found next to the
        // executable, not in the current folder.
        QTemporaryDir scratch;
        QProcess process;
        process.setWorkingDirectory(scratch.path());
        process.setProcessEnvironment(environment(scratch.path()));
        process.start(desk, {});
        QVERIFY(process.waitForStarted(10000));
        QByteArray out;
        QTRY_VERIFY_WITH_TIMEOUT((out += process.readAllStandardOutput()).contains(readyLine), 20000);
        // Anything the host might add would follow at once: read on once it waits for input.
        QVERIFY(testing_support::waitForIdle(process.processId()));
        out += process.readAllStandardOutput();
        QCOMPARE(process.state(), QProcess::Running);
        process.terminate();
        QVERIFY(process.waitForFinished(10000));
        out += process.readAllStandardOutput();
        QCOMPARE(out.count(readyLine), 1);
        QCOMPARE(lines(out).first(), readyLine);
        QVERIFY2(!process.readAllStandardError().contains("Failed"), "the host reported a failure");
    }

    void windowHiddenUntilFirstFrameThenShownAndClosedWithZero()
    {
        Install install(probeModule);
        QProcess process;
        process.setProcessEnvironment(environment(install.dir.path(), "close"));
        process.start(install.executable, {});
        QByteArray out;
        QVERIFY(finishes(process, &out));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QVERIFY2(out.contains("probe: visible before first frame no\n"), out.constData());
        // The offscreen screen is 800 x 800: the window is narrowed to fit it with a frame.
        QVERIFY2(out.contains("probe: shown \"Pelinor\" 16,60 768x720\n"), out.constData());
        // The view is torn down (the module stops its work) before the process ends.
        QVERIFY2(out.endsWith("probe: detached\n"), out.constData());
    }

    void argumentsReachTheModuleAsUtf8_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("none") << QStringList{};
        QTest::newRow("two, one non-ASCII") << QStringList{QStringLiteral("plain"), QStringLiteral("Grüße wörld")};
        // Options Qt would consume reach the module all the same.
        QTest::newRow("toolkit options kept")
            << QStringList{QStringLiteral("-reverse"), QStringLiteral("-style"), QStringLiteral("fusion")};
        QTest::newRow("spaces and empty") << QStringList{QStringLiteral("a b"), QString(), QStringLiteral("日本")};
    }
    void argumentsReachTheModuleAsUtf8()
    {
        QFETCH(QStringList, arguments);
        Install install(probeModule);
        QProcess process;
        process.setProcessEnvironment(environment(install.dir.path(), "close"));
        process.start(install.executable, arguments);
        QByteArray out;
        QVERIFY(finishes(process, &out));
        QCOMPARE(process.exitCode(), 0);
        QList<QByteArray> received;
        const QList<QByteArray> output = lines(out);
        for (const QByteArray &line : output) {
            if (line.startsWith("probe: argument "))
                received.append(QByteArray::fromHex(line.mid(int(qstrlen("probe: argument ")))));
        }
        QVERIFY(output.contains("probe: arguments " + QByteArray::number(arguments.size())));
        QList<QByteArray> expected;
        for (const QString &argument : arguments)
            expected.append(argument.toUtf8());
        QCOMPARE(received, expected);
    }

    // A second start hands over to the running program and ends; the running one goes
    // on. The running one also ignores SIGPIPE, so a console that goes away
    // (`PelinorDesk | head -1`) cannot end it.
    void secondStartRaisesTheFirstAndEnds()
    {
        QTemporaryDir scratch;
        QProcess first;
        first.setProcessEnvironment(environment(scratch.path()));
        first.start(desk, {});
        QVERIFY(first.waitForStarted(10000));
        QByteArray out;
        QTRY_VERIFY_WITH_TIMEOUT((out += first.readAllStandardOutput()).contains(readyLine), 20000);

        QFile status(QStringLiteral("/proc/%1/status").arg(first.processId()));
        QVERIFY(status.open(QIODevice::ReadOnly));
        const QByteArray statusText = status.readAll();
        const QRegularExpression ignoredMask(QStringLiteral("SigIgn:\\s*([0-9a-f]+)"));
        const auto match = ignoredMask.match(QString::fromLatin1(statusText));
        QVERIFY(match.hasMatch());
        QVERIFY2(match.captured(1).toULongLong(nullptr, 16) & (1ULL << (SIGPIPE - 1)), "SIGPIPE is not ignored");

        QProcess second;
        second.setProcessEnvironment(environment(scratch.path()));
        second.start(desk, {});
        QByteArray secondOut;
        QVERIFY(finishes(second, &secondOut));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(secondOut, QByteArray("Pelinor is already running; its window was brought to the front.\n"));
        QVERIFY(!secondOut.contains(readyLine));
        QCOMPARE(first.state(), QProcess::Running);

        // Another settings folder is another program.
        QTemporaryDir other;
        startsAndEnds(other.path());

        first.terminate();
        QVERIFY(first.waitForFinished(10000));
        // The lock went with it: the next start runs the program again.
        startsAndEnds(scratch.path());
    }

    // A runtime folder another user can write to is not used: the stranger's lock file
    // and listener there neither stop the program nor hear from it, and the program's own
    // lock and socket (in a private folder) are the user's alone.
    void strangerInASharedRuntimeFolderCannotStopTheProgram()
    {
        if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            QSKIP("needs root and setpriv to act as two other users");
        QTemporaryDir shared;
        QTemporaryDir home;
        QCOMPARE(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
        QCOMPARE(::chown(QFile::encodeName(home.path()).constData(), userUid, userUid), 0);
        // The program's key as it computes it: a hash of its settings folder's parent.
        const QString config = home.filePath(QStringLiteral(".config"));
        const QString key = QString::fromLatin1(
            QCryptographicHash::hash(config.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));

        QProcess stranger;
        stranger.start(QStringLiteral("setpriv"),
                       asUser(strangerUid, {QStringLiteral("/usr/bin/python3"), QStringLiteral("-c"),
                                            QString::fromLatin1(strangerScript), shared.path(), key}));
        QVERIFY(stranger.waitForStarted(5000));
        QByteArray heard;
        QTRY_VERIFY_WITH_TIMEOUT((heard += stranger.readAllStandardOutput()).contains("ready"), 10000);

        QProcess user;
        QProcessEnvironment env = environment(shared.path());
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        env.insert(QStringLiteral("TMPDIR"), home.path());
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        user.setProcessEnvironment(env);
        user.start(QStringLiteral("setpriv"), asUser(userUid, {desk}));
        QVERIFY(user.waitForStarted(5000));
        QByteArray out;
        QTRY_VERIFY_WITH_TIMEOUT((out += user.readAllStandardOutput()).contains(readyLine)
                                     || user.state() == QProcess::NotRunning,
                                 20000);
        out += user.readAllStandardOutput();
        QVERIFY2(out.contains(readyLine), out.constData());
        QCOMPARE(user.state(), QProcess::Running);
        heard += stranger.readAllStandardOutput();
        QVERIFY2(!heard.contains("got"), heard.constData());

        // Its own lock and socket: in its private runtime folder, 0600.
        const QString own = home.filePath(QStringLiteral("pelinor-runtime-%1").arg(userUid));
        struct stat st{};
        QCOMPARE(::lstat(QFile::encodeName(own).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, 0700u);
        for (const QString &suffix : {QStringLiteral(".lock"), QStringLiteral(".socket")}) {
            const QString file = QStringLiteral("%1/pelinor-%2%3").arg(own, key, suffix);
            QCOMPARE(::lstat(QFile::encodeName(file).constData(), &st), 0);
            QCOMPARE(st.st_mode & 0777, 0600u);
            QCOMPARE(st.st_uid, userUid);
        }
        user.terminate();
        QVERIFY(user.waitForFinished(10000));
        stranger.kill();
        stranger.waitForFinished(5000);
    }

    // With HOME unset the data folder is the temporary folder's, which any user may make
    // first: one of another user's is not used, which the log says once, and the program
    // runs without writing there.
    void strangersDataFolderIsNotUsed()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to give a folder to another user");
        QTemporaryDir tmp;
        const QString planted = tmp.filePath(QStringLiteral("Quillmark"));
        QVERIFY(QDir().mkdir(planted));
        QCOMPARE(::chmod(QFile::encodeName(planted).constData(), 0777), 0);
        QCOMPARE(::chown(QFile::encodeName(planted).constData(), strangerUid, strangerUid), 0);
        QTemporaryDir runtime;
        QProcessEnvironment env = environment(runtime.path());
        env.remove(QStringLiteral("HOME"));
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        env.insert(QStringLiteral("TMPDIR"), tmp.path());
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(desk, {});
        QByteArray out;
        QTRY_VERIFY_WITH_TIMEOUT((out += process.readAllStandardOutput()).contains(readyLine), 20000);
        process.terminate();
        QVERIFY(process.waitForFinished(10000));
        out += process.readAllStandardOutput();
        const QByteArray said = "[warn] Settings and history are not saved: " + QFile::encodeName(planted)
                                + " belongs to another user.";
        QCOMPARE(out.count(said), 1);
        QCOMPARE(QDir(planted).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), QStringList());
    }

    // --help and --version answer at once, without a display or a window; without a
    // display anything else ends with one clear line instead of Qt's abort.
    void answersWithoutAWindow_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        QTest::newRow("version") << QStringList{QStringLiteral("--version")} << 0
                                 << QByteArray("Pelinor 1.0.0\n") << QByteArray();
        QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0
                              << QByteArray("Usage: pelinor [--help] [--version] [--background]\n") << QByteArray();
        QTest::newRow("no display") << QStringList{} << 1 << QByteArray()
                                    << QByteArray("Pelinor needs a graphical session: no display found.\n");
    }
    void answersWithoutAWindow()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        QTemporaryDir scratch;
        QProcessEnvironment env = environment(scratch.path());
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(desk, arguments);
        QByteArray stdoutText;
        QVERIFY(finishes(process, &stdoutText));
        QCOMPARE(process.exitCode(), exitCode);
        QVERIFY2(stdoutText.startsWith(out), stdoutText.constData());
        QCOMPARE(process.readAllStandardError(), err);
        QVERIFY(!stdoutText.contains(readyLine));
    }

    // Every failure ends with exit code 1 and the one failure line; a module that could
    // not be loaded or used is named, with the loader's reason, on the lines after it.
    void brokenModuleExitsOneWithMessage_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("probeMode");
        QTest::addColumn<QByteArray>("reason");
        QTest::newRow("module missing") << QString() << QByteArray() << QByteArray()
                                        << QByteArray("No such file or directory");
        QTest::newRow("not a library") << QString() << QByteArray("not a shared object\n") << QByteArray()
                                       << QByteArray("Cannot load library");
        QTest::newRow("empty file") << QString() << QByteArray(1, '\0') << QByteArray()
                                    << QByteArray("Cannot load library");
        QTest::newRow("no entry point") << probeWithoutEntry << QByteArray() << QByteArray()
                                        << QByteArray("no entry point pelinorCreateView");
        QTest::newRow("entry point declines") << probeModule << QByteArray() << QByteArray("decline")
                                              << QByteArray("the entry point created no view");
        // The module itself reports this one in its log; the host adds nothing.
        QTest::newRow("start-up fails later") << probeModule << QByteArray() << QByteArray("fail") << QByteArray();
    }
    void brokenModuleExitsOneWithMessage()
    {
        QFETCH(QString, module);
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, probeMode);
        QFETCH(QByteArray, reason);
        Install install(module, bytes);
        QProcess process;
        process.setProcessEnvironment(environment(install.dir.path(), probeMode));
        process.start(install.executable, {});
        QByteArray out;
        QVERIFY(finishes(process, &out));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        const QByteArray err = process.readAllStandardError();
        QVERIFY(!out.contains("probe: shown"));
        if (reason.isEmpty()) {
            QVERIFY2(err.endsWith(failureText), err.constData());
            return;
        }
        const QByteArray named = failureText + "Module tried: "
                                 + QDir(install.dir.path()).filePath(QStringLiteral("data/app.so")).toLocal8Bit() + "\nReason: ";
        const qsizetype at = err.indexOf(named);
        QVERIFY2(at >= 0, err.constData());
        const QByteArray reasonLine = err.mid(at + named.size());
        QVERIFY2(reasonLine.endsWith('\n') && reasonLine.count('\n') == 1, err.constData());
        QVERIFY2(reasonLine.contains(reason), err.constData());
    }
};

QTEST_GUILESS_MAIN(HostProcessTest)
#include "host_process_test.moc"
