// Tasks nobody awaits: their errors reach the activity log, and nothing is told once the
// object that started them has gone.
#include "core/models/app_log.h"
#include "core/tasks/unawaited.h"

#include <QCoroSignal>
#include <QTest>

#include <memory>
#include <stdexcept>

namespace {

// Throws once `gate` changes its name, so a test decides when the failure happens.
QCoro::Task<> failWhenOpened(QObject *gate, std::string what)
{
    // The text is a by-value parameter, so it lives in the coroutine until this wait ends; gate is
    // a bare pointer and has to outlive the wait.
    co_await qCoro(gate, &QObject::objectNameChanged);
    throw std::runtime_error(what);
}

QCoro::Task<> throwNonStandard()
{
    throw 42;
    // Never reached, but its presence makes the function a coroutine; without it the 42 would be
    // thrown at the caller instead of being stored in the task.
    co_return;
}

QCoro::Task<> succeed()
{
    co_return;
}

} // namespace

class TestUnawaited : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Qt Test calls init before each test function, so entries from one case do not reach the
        // next.
        m_log = std::make_unique<AppLog>();
        m_log->setConsoleWriter([](const QByteArray &) {});
    }

    void errorIsLoggedAsUtf8AtErrorLevel()
    {
        QObject context;
        QObject gate;
        QString told;
        // The log gets prefix and error joined, the callback the bare error. The umlaut and the ≠
        // show whether the bytes of what() are decoded as UTF-8.
        runUnawaited(failWhenOpened(&gate, "Zugriff verweigert: Größe ≠ 0"), &context, m_log.get(),
                     QStringLiteral("Settings could not be saved: "), [&told](const QString &e) { told = e; });
        QVERIFY(m_log->entries().isEmpty()); // still waiting
        gate.setObjectName(QStringLiteral("open"));
        QTRY_COMPARE(m_log->entries().size(), 1);
        QCOMPARE(m_log->entries().first().level, LogLevel::error);
        QCOMPARE(m_log->entries().first().message,
                 QStringLiteral("Settings could not be saved: Zugriff verweigert: Größe ≠ 0"));
        QCOMPARE(told, QStringLiteral("Zugriff verweigert: Größe ≠ 0"));
    }

    void nonStandardExceptionIsStillReported()
    {
        QObject context;
        // 42 has no what() text, hence the fixed words "unknown error". No callback is passed, so
        // that argument is optional.
        runUnawaited(throwNonStandard(), &context, m_log.get(), QStringLiteral("Network refresh failed: "));
        QTRY_COMPARE(m_log->entries().size(), 1);
        QCOMPARE(m_log->entries().first().message, QStringLiteral("Network refresh failed: unknown error"));
    }

    void successTellsNothing()
    {
        QObject context;
        bool told = false;
        runUnawaited(succeed(), &context, m_log.get(), QStringLiteral("x: "), [&told](const QString &) { told = true; });
        // Lets queued work run first, so that the silence checked below means something.
        QCoreApplication::processEvents();
        QVERIFY(m_log->entries().isEmpty());
        QVERIFY(!told);
    }

    void goneContextTellsNobody()
    {
        auto context = std::make_unique<QObject>();
        QObject gate;
        bool told = false;
        runUnawaited(failWhenOpened(&gate, "late"), context.get(), m_log.get(), QStringLiteral("x: "),
                     [&told](const QString &) { told = true; });
        // gate outlives context, so the task still fails after its starter is gone, and the log is
        // still there to receive an entry that must not come.
        context.reset();
        gate.setObjectName(QStringLiteral("open"));
        QCoreApplication::processEvents();
        QVERIFY(m_log->entries().isEmpty());
        QVERIFY(!told);
    }

    // Before the services exist there is no log; whoever started the task still hears.
    void withoutALogTheFollowUpStillRuns()
    {
        QObject context;
        QString told;
        // Has to be set before the failure. With no log the text goes out as a Qt warning, and the
        // test fails if that warning does not appear.
        QTest::ignoreMessage(QtWarningMsg, "Start-up failed: no data folder");
        runUnawaited(failWhenOpened(&context, "no data folder"), &context, nullptr,
                     QStringLiteral("Start-up failed: "), [&told](const QString &e) { told = e; });
        context.setObjectName(QStringLiteral("open"));
        QTRY_COMPARE(told, QStringLiteral("no data folder"));
    }

private:
    std::unique_ptr<AppLog> m_log;
};

QTEST_GUILESS_MAIN(TestUnawaited)
#include "unawaited_test.moc"
