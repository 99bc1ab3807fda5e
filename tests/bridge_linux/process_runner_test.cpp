// The real process runner against programs that misbehave: endless output, wrappers whose
// children outlive them, output right at the cap.
#include "platform/bridge/command_runner.h"

#include "coro_wait.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <chrono>
#include <signal.h>

using namespace std::chrono_literals;
using testing_support::awaitTask;

namespace {
// Signal 0 only asks whether the process exists. ESRCH alone counts as gone; another error, such
// as a lack of permission, does not. A missing or empty file gives false, so a caller can poll,
// and pid > 0 keeps kill from addressing the test's own process group.
bool processGone(const QString &pidFile)
{
    QFile file(pidFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const pid_t pid = file.readAll().trimmed().toInt();
    return pid > 0 && ::kill(pid, 0) == -1 && errno == ESRCH;
}
} // namespace

// Runs real shell scripts through a new runner in each test. awaitTask waits longer than the limit
// given to run(), so the runner's own verdict arrives first.
class ProcessRunnerTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void outputBeyondTheCapEndsTheProgram_data()
    {
        QTest::addColumn<QString>("script");
        QTest::newRow("endless standard output") << QStringLiteral("exec yes 'time=1 ms'");
        QTest::newRow("endless standard error") << QStringLiteral("exec yes 'warning' >&2");
        // The cap is 1048576 bytes, so this is the smallest output that must be cut.
        QTest::newRow("one byte past the cap") << QStringLiteral("head -c 1048577 /dev/zero");
    }
    void outputBeyondTheCapEndsTheProgram()
    {
        QFETCH(QString, script);
        auto runner = makeProcessRunner();
        QElapsedTimer clock;
        clock.start();
        const QStringList arguments{QStringLiteral("-c"), script};
        const CommandOutput output = awaitTask(runner->run(QStringLiteral("sh"), arguments, 20s), 30s);
        QVERIFY(output.started);
        QVERIFY(output.outputCut);
        QVERIFY(!output.timedOut);
        // The program was ended before it could exit, so -1 stands in place of an exit code.
        QCOMPARE(output.exitCode, -1);
        QVERIFY(output.standardOutput.size() <= kCommandOutputCap);
        QVERIFY(output.standardError.size() <= kCommandOutputCap);
        // Well below the 20 s limit, which shows that the cap ended the program and not the clock.
        QVERIFY2(clock.elapsed() < 15000, "the program was not ended at the cap");
    }

    void outputAtTheCapIsKept()
    {
        auto runner = makeProcessRunner();
        // Exactly the cap. Exit code 4 can only come from the script reaching its end.
        const QStringList arguments{QStringLiteral("-c"), QStringLiteral("head -c 1048576 /dev/zero; exit 4")};
        const CommandOutput output = awaitTask(runner->run(QStringLiteral("sh"), arguments, 20s), 30s);
        QVERIFY(!output.outputCut);
        QCOMPARE(output.exitCode, 4);
        QCOMPARE(output.standardOutput.size(), kCommandOutputCap);
    }

    // A wrapper that starts a child and waits: at the limit both are ended, not only the
    // wrapper.
    void limitEndsTheWholeProcessGroup()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString wrapper = dir.filePath(QStringLiteral("wrapper"));
        const QString child = dir.filePath(QStringLiteral("child"));
        auto runner = makeProcessRunner();
        // The child is a shell of its own because $$ in a mere subshell would still be the
        // wrapper's id. exec keeps that id for sleep, and wait keeps the wrapper alive.
        const QStringList arguments{
            QStringLiteral("-c"),
            QStringLiteral("echo $$ > '%1'; sh -c 'echo $$ > \"%2\"; exec sleep 30' & wait").arg(wrapper, child)};
        const CommandOutput output = awaitTask(runner->run(QStringLiteral("sh"), arguments, 500ms), 25s);
        QVERIFY(output.timedOut);
        // A killed process stays visible until it is reaped, so both checks poll.
        QTRY_VERIFY_WITH_TIMEOUT(processGone(wrapper), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(processGone(child), 5000);
    }
};

QTEST_GUILESS_MAIN(ProcessRunnerTest)
#include "process_runner_test.moc"
