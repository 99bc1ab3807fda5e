// The checkup on the diagnostics dialog, with scripted checks: findings appear as they
// complete, the summary on top, Cancel stops it, passive mode asks first, and what the
// checks send counts in the engine's figures.
#include "ui/dialogs/checkup_panel.h"
#include "ui/dialogs/confirm.h"
#include "ui/dialogs/diagnostics_dialog.h"
#include "services/checkup_steps.h"

#include "core/tasks/wakeup.h"
#include "coro_wait.h"
#include "pages_rig.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/palette.h"

#ifdef PELINOR_HISTORY
#include "core/history/history_store.h"
#endif

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace std::chrono_literals;
using namespace pages_test;

namespace {

// A check that reports one send, waits and then gives the finding it was handed. The parameters
// are taken by value because a coroutine keeps its own copies across the wait; references could
// dangle by the time it resumes.
QCoro::Task<CheckFinding> scripted(CheckFinding finding, std::chrono::milliseconds wait,
                                   std::shared_ptr<CheckCounter> counter)
{
    counter->sent(1000);
    // Nothing else can reach this local Wakeup, so the wait runs its full time unless the check is
    // cancelled.
    Wakeup never;
    co_await never.wait(wait);
    co_return finding;
}

#ifdef PELINOR_HISTORY
// A history in a folder of its own, and the checkups it keeps around now.
struct KeptCheckups
{
    // Declared before the store, so the folder exists when the store opens and is removed after
    // the store is gone.
    QTemporaryDir dir;
    HistoryStore history{dir.path()};
    // The services with this history.
    AppServices with(AppServices services)
    {
        // The returned services point at this object's store, so a KeptCheckups must outlive the
        // panels that use them. The tests declare it before the panel for that reason: a panel can
        // still write a checkup while it is destroyed.
        services.history = &history;
        return services;
    }
    QList<CheckupRecord> operator()()
    {
        // An hour to each side of the store's own clock, wide enough for whatever a test has just
        // stored.
        return history.checkups(history.now().addSecs(-3600), history.now().addSecs(3600));
    }
};
#endif

CheckStep step(CheckKind kind, CheckStatus status, QString text, QString advice, std::chrono::milliseconds wait)
{
    const CheckFinding finding{kind, status, std::move(text), std::move(advice)};
    // The lambda is a plain function that hands copies to scripted() and not a coroutine itself.
    // Were it one, its captures would live in the lambda object and could be gone before the wait
    // ends. As it copies the finding, the same step can also run more than once.
    return CheckStep{kind, 5s, [finding, wait](std::shared_ptr<CheckCounter> counter) {
                         return scripted(finding, wait, std::move(counter));
                     }};
}

// Seven checks with one of every outcome that matters for the summary: a problem, something worth
// a look, one that could not be checked, and four that are fine. They run one after the other in
// this order.
QList<CheckStep> crowdedLab()
{
    return {
        step(CheckKind::link, CheckStatus::problem,
             QStringLiteral("Your Wi-Fi shares channel 6 with 9 strong networks; losses start there."),
             QStringLiteral("Move the router to channel 11 or use 5 GHz."), 10ms),
        step(CheckKind::router, CheckStatus::worthALook,
             QStringLiteral("The way to the router is uneven: 10% lost, 3.1 ms typical, 41 ms at worst."),
             QStringLiteral("Move closer to the router or use a cable."), 10ms),
        CheckStep{CheckKind::path, 1s, [](std::shared_ptr<CheckCounter>) {
                      // Reports to a counter of its own and ignores the one it is given, so this
                      // check adds nothing to the engine's figures. That is why seven checks count
                      // as six sends.
                      return scripted(couldNotCheck(CheckKind::path, QStringLiteral("Too few answers to say where the "
                                                                                    "trouble starts (3 of the 5 a hop "
                                                                                    "needs).")),
                                      0ms, std::make_shared<CheckCounter>());
                  }},
        step(CheckKind::dns, CheckStatus::fine, QStringLiteral("Your DNS server 192.168.1.1 answers honestly, in 4 ms for a known name and 38 ms for a new one."), {}, 10ms),
        step(CheckKind::ipv6, CheckStatus::fine, QStringLiteral("This network has no IPv6; everything goes over IPv4, which is fine."), {}, 10ms),
        step(CheckKind::pathMtu, CheckStatus::fine, QStringLiteral("Full-size packets (1500 bytes) pass without being split."), {}, 10ms),
        step(CheckKind::portal, CheckStatus::fine, QStringLiteral("No sign-in page in the way, and the system agrees the internet is reachable."), {}, 10ms),
    };
}

// A panel at the top of `frame`, on the dialog's card colour as it is shown.
CheckupPanel *panelOnCard(QWidget &frame, AppServices services)
{
    // A plain widget does not fill itself with its palette's colour unless told to, and the saved
    // pictures should show the card colour behind the panel.
    frame.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, C::panelFill);
    frame.setPalette(palette);
    auto *layout = new QVBoxLayout(&frame);
    // Made without a parent; addWidget() hands it to the frame, which then deletes it. Callers
    // must not delete it themselves.
    auto *panel = new CheckupPanel(services);
    layout->addWidget(panel);
    layout->addStretch(1);
    return panel;
}

// The program's own under-load check, alone.
QList<CheckStep> underLoadOnly(AppServices services)
{
    // Relies on the under-load check being the last of the program's steps. A step added behind it
    // would be picked up here instead, and the tests that look for the speed-test offer would
    // fail.
    return {checkupSteps(services).last()};
}

} // namespace

// Each test builds its own rig and panel, replaces the checks through setSteps(), clicks the real
// buttons and waits for checkupFinished. The spy is made before the click, so a checkup that ends
// quickly is not missed.
class CheckupPanelTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { registerFonts(); }

    void findingsAppearAsTheyCompleteThenTheSummary()
    {
        PagesRig rig;
        CheckupPanel panel(rig.services());
        panel.setSteps(crowdedLab);
        panel.resize(560, 10);
        panel.show();
        // Compared as a difference, so whatever the engine had counted before the run does not
        // matter.
        const qint64 before = rig.engine->checksSent();
        QSignalSpy finished(&panel, &CheckupPanel::checkupFinished);
        QTest::mouseClick(panel.runButton(), Qt::LeftButton);
        QVERIFY(panel.running());
        QVERIFY(panel.cancelButton()->isVisible());
        QVERIFY(!panel.runButton()->isEnabled());
        // Waits for the first finding only, so that the next line looks at the panel while other
        // checks are still to come.
        QTRY_VERIFY(!panel.findings().isEmpty());
        QVERIFY(panel.summary().isEmpty()); // the summary waits for every check
        QVERIFY(finished.wait(5000));
        QCOMPARE(panel.findings().size(), 7);
        // The summary is the finding and the advice of the one problem. The uneven way to the
        // router, which is only worth a look, is left out of it.
        QCOMPARE(panel.summary(), QStringLiteral("Your Wi-Fi shares channel 6 with 9 strong networks; losses start "
                                                 "there. Move the router to channel 11 or use 5 GHz."));
        QVERIFY(!panel.cancelButton()->isVisible());
        QVERIFY(panel.runButton()->isEnabled());
        // Seven checks less the path check, which reports to a counter of its own, and one send
        // for each of the others.
        QCOMPARE(rig.engine->checksSent() - before, 6);
    }

#ifdef PELINOR_HISTORY
    // A checkup run to its end is kept in the history with every finding, each check under
    // its key; a cancelled one is not kept.
    void finishedCheckupIsKeptCancelledIsNot()
    {
        PagesRig rig;
        KeptCheckups kept;
        const AppServices services = kept.with(rig.services());
        CheckupPanel panel(services);
        panel.setSteps(crowdedLab);
        panel.show();
        QSignalSpy finished(&panel, &CheckupPanel::checkupFinished);
        QTest::mouseClick(panel.runButton(), Qt::LeftButton);
        QVERIFY(finished.wait(5000));
        // The record is waited for and not expected the moment the signal arrives.
        QTRY_COMPARE(kept().size(), 1);
        const CheckupRecord record = kept().first();
        QCOMPARE(record.summary, panel.summary());
        QCOMPARE(record.findings.size(), 7);
        QStringList keys;
        for (const CheckupFindingRecord &finding : record.findings)
            keys << finding.check;
        // The stored keys are spelled in their own way, such as path_mtu for CheckKind::pathMtu,
        // and come in the order the checks ran. Records already on disk carry these words, so
        // renaming an enum value must not change them.
        QCOMPARE(keys, (QStringList{QStringLiteral("link"), QStringLiteral("router"), QStringLiteral("path"),
                                    QStringLiteral("dns"), QStringLiteral("ipv6"), QStringLiteral("path_mtu"),
                                    QStringLiteral("portal")}));
        QCOMPARE(record.findings.at(0).status, CheckStatus::problem);
        QCOMPARE(record.findings.at(0).advice, QStringLiteral("Move the router to channel 11 or use 5 GHz."));
        QCOMPARE(record.findings.at(2).status, CheckStatus::couldNotCheck);

        panel.setSteps([] {
            return QList{step(CheckKind::link, CheckStatus::fine, QStringLiteral("Cable."), {}, 0ms),
                         step(CheckKind::router, CheckStatus::fine, QStringLiteral("Router."), {}, 3000ms)};
        });
        QTest::mouseClick(panel.runButton(), Qt::LeftButton);
        // With the first finding in, the three-second router check is the one that Cancel hits.
        QTRY_COMPARE(panel.findings().size(), 1);
        QTest::mouseClick(panel.cancelButton(), Qt::LeftButton);
        QVERIFY(finished.wait(1000));
        // Still the one record from the full run above.
        QCOMPARE(kept().size(), 1);
    }
#endif

    void cancelStopsTheCheckThatRuns()
    {
        PagesRig rig;
        CheckupPanel panel(rig.services());
        panel.setSteps([] {
            return QList{step(CheckKind::link, CheckStatus::fine, QStringLiteral("Cable."), {}, 0ms),
                         step(CheckKind::router, CheckStatus::fine, QStringLiteral("Router."), {}, 3000ms),
                         step(CheckKind::dns, CheckStatus::fine, QStringLiteral("DNS."), {}, 0ms)};
        });
        panel.show();
        QSignalSpy finished(&panel, &CheckupPanel::checkupFinished);
        QTest::mouseClick(panel.runButton(), Qt::LeftButton);
        QTRY_COMPARE(panel.findings().size(), 1);
        QTest::mouseClick(panel.cancelButton(), Qt::LeftButton);
        // The router check would take three seconds, so a finish within one second shows that
        // Cancel broke off its wait.
        QVERIFY(finished.wait(1000));
        // The link check and the cancelled router check. The DNS check, though it needs no time,
        // was not begun and leaves no finding.
        QCOMPARE(panel.findings().size(), 2);
        QCOMPARE(panel.findings().last().finding, QStringLiteral("The check was cancelled."));
        // A cancelled check counts as one that could not run and not as a fault of the connection.
        QCOMPARE(panel.summary(), QStringLiteral("Your connection looks fine; 1 check could not run."));
    }

    void passiveModeAsksFirst()
    {
        Settings settings;
        // Turning background checks off is what puts the program in passive mode.
        settings.backgroundChecks = false;
        PagesRig rig(settings);
        QWidget window;
        window.resize(800, 600);
        auto *panel = new CheckupPanel(rig.services(), &window);
        int started = 0;
        // Counts how often the panel asks for its steps, so a count of 0 shows that nothing was
        // even prepared before the user agreed.
        panel->setSteps([&started] {
            ++started;
            return QList{step(CheckKind::link, CheckStatus::fine, QStringLiteral("Cable."), {}, 0ms)};
        });
        window.show();
        QTest::mouseClick(panel->runButton(), Qt::LeftButton);
        ConfirmDialog *question = nullptr;
        // The assignment sits inside the macro because the condition is evaluated again on each
        // try, until the dialog exists.
        QTRY_VERIFY((question = window.findChild<ConfirmDialog *>()) != nullptr);
        QCOMPARE(started, 0);
        QTest::mouseClick(question->cancelButton(), Qt::LeftButton);
        // A closed dialog may be hidden first and deleted later, so either state will do.
        QTRY_VERIFY(window.findChild<ConfirmDialog *>() == nullptr || !window.findChild<ConfirmDialog *>()->isVisible());
        // Gives a checkup started by mistake time to show itself before the count is read.
        QTest::qWait(50);
        QCOMPARE(started, 0);
        QVERIFY(!panel->running());
    }

    void shortWindowPicture()
    {
        PagesRig rig;
        QWidget window;
        window.resize(900, 420);
        window.show();
        auto *dialog = new DiagnosticsDialog(rig.services(), &window);
        dialog->checkupPanel()->setSteps(crowdedLab);
        dialog->show();
        QSignalSpy finished(dialog->checkupPanel(), &CheckupPanel::checkupFinished);
        QTest::mouseClick(dialog->checkupPanel()->runButton(), Qt::LeftButton);
        QVERIFY(finished.wait(5000));
        // Lets the layout settle with all findings in place, as their rows take the height that
        // could push the buttons out of this low window.
        QTest::qWait(50);
        // Every button of the dialog stays inside the window.
        QVERIFY(window.rect().contains(QRect(dialog->closeButton()->mapTo(&window, QPoint()), dialog->closeButton()->size())));
        // Pictures are saved only when this variable names a folder; otherwise the test just
        // checks.
        const QString out = qEnvironmentVariable("PELINOR_PICTURES");
        if (!out.isEmpty())
            QVERIFY(window.grab().save(out + QStringLiteral("/checkup_short_window.png")));
        // Deleting the dialog also takes it off its parent's list, so the window does not delete
        // it again.
        delete dialog;
    }

    void picture()
    {
        PagesRig rig;
        QWidget frame;
        CheckupPanel *panel = panelOnCard(frame, rig.services());
        panel->setSteps(crowdedLab);
        frame.resize(560, 460);
        frame.show();
        QSignalSpy finished(panel, &CheckupPanel::checkupFinished);
        QTest::mouseClick(panel->runButton(), Qt::LeftButton);
        QVERIFY(finished.wait(5000));
        // The last row is shown at the next turn of the event loop, as a layout does.
        QTRY_VERIFY(panel->findChildren<QLabel *>().last()->isVisible());
        const QString out = qEnvironmentVariable("PELINOR_PICTURES");
        if (!out.isEmpty())
            QVERIFY(frame.grab().save(out + QStringLiteral("/checkup_panel.png")));
    }

    // Without a recent speed test the under-load row offers one with its data figure; the
    // test runs for real (after the mobile-data question on a metered network), and the
    // row and the summary then give its grade.
    void underLoadOffersASpeedTest_data()
    {
        QTest::addColumn<bool>("metered");
        QTest::addColumn<bool>("agree");
        // The second column matters on a metered network only; an unmetered one asks no question
        // and goes straight to the test.
        QTest::newRow("unmetered") << false << true;
        QTest::newRow("mobile data, yes") << true << true;
        QTest::newRow("mobile data, no") << true << false;
    }
    void underLoadOffersASpeedTest()
    {
        QFETCH(bool, metered);
        QFETCH(bool, agree);
        Settings settings;
        // The offer names one and a half times the budget: 20 MB gives "up to 30 MB" and, on a
        // metered network, 4 MB gives "up to 6 MB".
        settings.speedBudgetMb = 20;
        settings.meteredBudgetMb = 4;
        PagesRig rig(settings);
        NetworkInfo info = samples::homeWifi();
        info.metered = metered;
        rig.setInfo(info);
        // The result that the rig's speed test will hand out. The grade is given and not worked
        // out here; with 250 ms added and 12 ms idle it makes the sentence checked further down.
        rig.speedResult.downMbps = 50;
        rig.speedResult.at = rig.engine->now();
        rig.speedResult.latency.idleSent = 5;
        rig.speedResult.latency.idleMedianMs = 12;
        rig.speedResult.latency.down.addedMs = 250;
        rig.speedResult.latency.grade = QStringLiteral("D");
#ifdef PELINOR_HISTORY
        KeptCheckups kept;
        const AppServices services = kept.with(rig.services());
#else
        const AppServices services = rig.services();
#endif
        QWidget window;
        CheckupPanel *panel = panelOnCard(window, services);
        window.resize(560, 300);
        // The lambda keeps its own copy of the services, as the panel calls it later, when the
        // button is clicked.
        panel->setSteps([services] { return underLoadOnly(services); });
        window.show();
        QSignalSpy finished(panel, &CheckupPanel::checkupFinished);
        QTest::mouseClick(panel->runButton(), Qt::LeftButton);
        // The check sends nothing and completes at once.
        QTRY_COMPARE(finished.size(), 1);
        // value(0) gives an empty finding when the list is empty, so the comparison can fail in
        // the ordinary way where an index would abort the program.
        QCOMPARE(panel->findings().value(0).status, CheckStatus::couldNotCheck);
        QPushButton *offer = panel->loadTestButton();
        QVERIFY(offer);
        QTRY_VERIFY(offer->isVisible());
        QCOMPARE(offer->text(), metered ? QStringLiteral("Run speed test (up to 6 MB)")
                                        : QStringLiteral("Run speed test (up to 30 MB)"));
        QVERIFY(offer->accessibleDescription().contains(metered ? QStringLiteral("6 MB") : QStringLiteral("30 MB")));
#ifdef PELINOR_HISTORY
        // Kept once the offer is answered, with what it brought.
        QCOMPARE(kept().size(), 0);
#endif
        const QString out = qEnvironmentVariable("PELINOR_PICTURES");
        if (!out.isEmpty() && !metered)
            QVERIFY(window.grab().save(out + QStringLiteral("/checkup_load_offer.png")));

        QTest::mouseClick(offer, Qt::LeftButton);
        if (metered) {
            ConfirmDialog *question = nullptr;
            QTRY_VERIFY((question = window.findChild<ConfirmDialog *>()) != nullptr);
            QCOMPARE(question->titleLabel()->text(), QStringLiteral("Use metered connection?"));
            QVERIFY(question->message().contains(QStringLiteral("up to 6 MB")));
            // No data may be used while the question is still open.
            QCOMPARE(rig.speedTests, 0);
            QTest::mouseClick(agree ? question->okButton() : question->cancelButton(), Qt::LeftButton);
        }
        if (!agree) {
            // After a no the offer can be used again and stays in view, and the finding is as it
            // was.
            QTRY_VERIFY(offer->isEnabled());
            QCOMPARE(rig.speedTests, 0);
            QCOMPARE(panel->findings().value(0).status, CheckStatus::couldNotCheck);
            QVERIFY(offer->isVisible());
#ifdef PELINOR_HISTORY
            // A refusal is an answer too: the checkup is now stored, with the under-load check as
            // one that could not run.
            QTRY_COMPARE(kept().size(), 1);
            QCOMPARE(kept().first().findings.value(0).status, CheckStatus::couldNotCheck);
#endif
            return;
        }
        // The finished speed test replaces the finding in place, from could not check to a
        // problem, without another checkup.
        QTRY_COMPARE(panel->findings().value(0).status, CheckStatus::problem);
        QCOMPARE(rig.speedTests, 1);
        QCOMPARE(panel->findings().value(0).finding,
                 QStringLiteral("A speed test just now measured the line under load: +250 ms on download, grade D "
                                "(idle 12.0 ms)."));
        // With this check alone in the list, its finding and advice make up the whole summary.
        QCOMPARE(panel->summary(), panel->findings().value(0).finding + u' ' + panel->findings().value(0).advice);
        QVERIFY(!offer->isVisible());
#ifdef PELINOR_HISTORY
        // The one record holds the graded finding, so the checkup was not stored a first time with
        // the offer still open.
        QTRY_COMPARE(kept().size(), 1);
        QCOMPARE(kept().first().findings.value(0).check, QStringLiteral("under_load"));
        QCOMPARE(kept().first().findings.value(0).status, CheckStatus::problem);
        QCOMPARE(kept().first().findings.value(0).finding, panel->findings().value(0).finding);
        QCOMPARE(kept().first().summary, panel->summary());
#endif
        // The longer texts take their height at the next layout pass.
        QTest::qWait(50);
        if (!out.isEmpty() && !metered)
            QVERIFY(window.grab().save(out + QStringLiteral("/checkup_load_graded.png")));
    }

#ifdef PELINOR_HISTORY
    // A checkup whose speed-test offer is still open when the panel goes is kept as it is.
    void openOfferIsKeptWhenThePanelGoes()
    {
        PagesRig rig;
        KeptCheckups kept;
        const AppServices services = kept.with(rig.services());
        auto panel = std::make_unique<CheckupPanel>(services);
        // The panel finds no recent speed test in this rig, so the check ends with an offer that
        // nobody answers.
        panel->setSteps([services] { return underLoadOnly(services); });
        panel->show();
        QSignalSpy finished(panel.get(), &CheckupPanel::checkupFinished);
        QTest::mouseClick(panel->runButton(), Qt::LeftButton);
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(panel->loadTestButton());
        QCOMPARE(kept().size(), 0);
        panel.reset();
        // Compared at once and without retries: the record must be in the store by the time the
        // panel's destructor returns, as no later turn of the event loop can be counted on when
        // the program closes.
        QCOMPARE(kept().size(), 1);
        QCOMPARE(kept().first().findings.value(0).status, CheckStatus::couldNotCheck);
    }
#endif

    // A test of the last hour is taken as it is: no offer, nothing sent.
    void aRecentSpeedTestIsTakenAsItIs()
    {
        PagesRig rig;
        rig.speedResult.at = rig.engine->now();
        rig.speedResult.latency.idleSent = 5;
        rig.speedResult.latency.down.addedMs = 20;
        rig.speedResult.latency.grade = QStringLiteral("A");
        // Runs through the engine, so that the engine itself remembers the result; filling in the
        // rig's figures alone would not make it a past test.
        QVERIFY(testing_support::awaitTask(rig.engine->runSpeedTest(), 2s));
        // Half an hour on the simulated clock, inside the hour and the age that the finding must
        // quote.
        rig.time->advance(30min);
        CheckupPanel panel(rig.services());
        const AppServices services = rig.services();
        panel.setSteps([services] { return underLoadOnly(services); });
        panel.show();
        QSignalSpy finished(&panel, &CheckupPanel::checkupFinished);
        QTest::mouseClick(panel.runButton(), Qt::LeftButton);
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(panel.findings().value(0).status, CheckStatus::fine);
        QVERIFY2(panel.findings().value(0).finding.startsWith(QStringLiteral("A speed test 30 min ago")),
                 qPrintable(panel.findings().value(0).finding));
        QVERIFY(!panel.loadTestButton());
        // The one test is the one run above; the checkup started none.
        QCOMPARE(rig.speedTests, 1);
    }
};

// Widgets need a full QApplication, which this macro sets up and the guiless one does not.
QTEST_MAIN(CheckupPanelTest)
#include "checkup_panel_test.moc"
