// The controls panel's real widgets, offscreen, driven with the mouse and the keyboard
// over an engine on test parts and the real settings file.
#include "flows_rig.h"

#include "ui/dashboard/action_button.h"
#include "ui/dashboard/controls_panel.h"
#include "ui/dashboard/mode_selector.h"
#include "ui/widgets/toggle_switch.h"
#include "ui/dialogs/dns_results_dialog.h"

#include <QAccessible>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace flows_testing;

namespace {
// The panel inside the rig's window, laid out at a dashboard-like width.
ControlsPanel *showPanel(FlowRig &rig, int width = 900)
{
    // The layout and the panel are children of the rig's window, which deletes them, so the
    // returned pointer is good for as long as the rig lives. Call this once per rig, because a
    // widget takes a single layout.
    auto *layout = new QVBoxLayout(rig.screen.get());
    auto *panel = new ControlsPanel(rig.services(), rig.screen.get());
    layout->addWidget(panel);
    // The stretch takes up what is left of the 400 pixels, so the panel keeps its own height
    // instead of being pulled down the window.
    layout->addStretch(1);
    rig.screen->resize(width, 400);
    // Lets the pending layout run, so that the children have their real sizes and places before a
    // caller clicks on them or measures them.
    QCoreApplication::processEvents();
    return panel;
}

// The point is in the widget's own coordinates, which is what QTest::mouseClick expects. A widget
// of 100 by 30 gives (49, 14), since QRect halves the sum of its first and last pixel and drops
// the fraction.
QPoint centreOf(QWidget *w)
{
    return w->rect().center();
}
} // namespace

// Each test builds its own FlowRig, so settings, log and engine start fresh and the order of the
// tests does not matter. Most tests press a real control, wait for the engine to follow, then
// compare the panel, the log and the settings file with it. Work that should stay "running" is
// held at a Completion until the test opens it.
class ControlsPanelTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this once before the other slots, so the fonts are there before any panel is
    // laid out or drawn.
    void initTestCase() { registerFonts(); }

    // Checks the label function by itself, without a panel. The last row is the moment when a test
    // runs but has no phase yet: the gap between "Testing " and the dots simply stays empty.
    void speedButtonLabels_data()
    {
        QTest::addColumn<bool>("testing");
        QTest::addColumn<QString>("phase"); // "-" for absent
        QTest::addColumn<QString>("label");
        QTest::newRow("idle") << false << "-" << "Test internet speed";
        QTest::newRow("download") << true << "download" << "Testing download...";
        QTest::newRow("upload") << true << "upload" << "Testing upload...";
        QTest::newRow("no phase") << true << "-" << "Testing ...";
    }
    void speedButtonLabels()
    {
        QFETCH(bool, testing);
        QFETCH(QString, phase);
        QFETCH(QString, label);
        // A QString column cannot say "absent" apart from "empty", so the dash stands for it and
        // becomes nullopt here, before the call.
        const std::optional<QString> p = phase == QLatin1String("-") ? std::nullopt : std::optional<QString>(phase);
        QCOMPARE(speedButtonLabel(testing, p), label);
    }

    // A press starts the speed test; while it runs the button spins, reads the phase
    // and ignores presses; afterwards it is the idle button again.
    void speedButtonFollowsTheTest()
    {
        FlowRig rig;
        // The rig and the test share this gate. The speed test waits on it, so the busy state
        // lasts as long as the checks below need and does not depend on timing.
        const auto gate = rig.speedGate = std::make_shared<Completion>();
        ControlsPanel *panel = showPanel(rig);
        ActionButton *speed = panel->speedButton();
        QCOMPARE(speed->label(), QStringLiteral("Test internet speed"));
        QVERIFY(!speed->spinning());

        QTest::mouseClick(speed, Qt::LeftButton, {}, centreOf(speed));
        // The click only sets the test going. The wait allows for the engine reporting it a few
        // turns of the event loop later, and gives up after two seconds.
        QTRY_VERIFY_WITH_TIMEOUT(rig.engine->speedTesting(), 2000);
        QCOMPARE(speed->label(), QStringLiteral("Testing download..."));
        QVERIFY(speed->isBusy());
        QVERIFY(!speed->isEnabled());
        QVERIFY(speed->spinning());
        // The accessible name follows the label, so a screen reader hears the phase too and not
        // the idle text.
        QCOMPARE(speed->accessibleName(), QStringLiteral("Testing download..."));
        QTest::mouseClick(speed, Qt::LeftButton, {}, centreOf(speed));
        // The rig notes one budget per started speed test, so a size of 1 after two clicks shows
        // that the second click started nothing.
        QCOMPARE(rig.speedBudgets.size(), 1);
        // The other tools stay usable.
        QVERIFY(panel->dnsButton()->isEnabled());
        QVERIFY(panel->diagnosticsButton()->isEnabled());

        // The result is filled in while the test is still held, because the test may read it as
        // soon as the gate opens.
        rig.speedResult.downMbps = 50;
        rig.speedResult.upMbps = 10;
        gate->complete();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.engine->speedTesting(), 2000);
        QCOMPARE(speed->label(), QStringLiteral("Test internet speed"));
        QVERIFY(speed->isEnabled());
        QVERIFY(!speed->spinning());
        // Compares the whole list, so it checks two things: that there was one start in the entire
        // run, and that it was given 40 x 1048576 = 41943040 bytes.
        QCOMPARE(rig.speedBudgets, QList<qint64>{40LL * 1048576});
    }

    // Beside the running speed test: what it has used of its allowance, its rate once
    // known, and a Cancel that stops it; no result and no notice follow a cancel.
    void speedTestProgressAndCancel()
    {
        FlowRig rig;
        rig.speedGate = std::make_shared<Completion>();
        ControlsPanel *panel = showPanel(rig);
        // The cancel button and the progress text exist from the start and are merely hidden,
        // which is why they can be asked for before any test runs.
        QVERIFY(!panel->speedCancelButton()->isVisible());
        QVERIFY(!panel->speedProgress()->isVisible());
        QTest::mouseClick(panel->speedButton(), Qt::LeftButton, {}, centreOf(panel->speedButton()));
        QTRY_VERIFY_WITH_TIMEOUT(rig.engine->speedTesting(), 2000);
        QVERIFY(panel->speedCancelButton()->isVisible());
        QVERIFY(panel->speedCancelButton()->isEnabled());
        QCOMPARE(panel->speedCancelButton()->accessibleName(), QStringLiteral("Cancel speed test"));
        // The allowance is shown before the first byte is counted. There is no rate yet, so the
        // text has no "Mbps" part.
        QCOMPARE(panel->speedProgress()->text(), QStringLiteral("0.0 of 60 MB"));
        // 625000 bytes every tenth of a second: 50 Mbit/s. The panel hears of the counts a
        // few times a second; it reads them all when it redraws.
        for (int i = 0; i < 5; ++i) {
            // 625000 bytes are 5000000 bits, and one such count per 100 ms makes 50 Mbit/s. The
            // rig's clock is moved by hand, so the rate does not depend on how fast the machine
            // is.
            rig.speedOnBytes(625000);
            rig.time->advance(100ms);
        }
        rig.speedOnBytes(625000);
        // Redraws now instead of waiting for the next notification, so that the sixth count is
        // certain to be in the text.
        panel->refresh();
        // Six counts are 3750000 bytes, which is 3.58 when divided by 1048576, hence "3.6"; a
        // division by 1000000 would give 3.75. The clock moved 0.5 s between the first count and
        // the last, and the five counts after the first make 3125000 x 8 / 0.5 s = 50.0 Mbps.
        // Counting all six over that time would read 60.
        QCOMPARE(panel->speedProgress()->text(), QStringLiteral("50.0 Mbps · 3.6 of 60 MB"));
        QCoreApplication::processEvents();
        panel->grab().save(QStringLiteral("controls-speed-progress.png"));

        QTest::mouseClick(panel->speedCancelButton(), Qt::LeftButton, {}, centreOf(panel->speedCancelButton()));
        // The gate is not opened in this test, so the engine can leave the testing state only
        // through the cancel.
        QTRY_VERIFY_WITH_TIMEOUT(!rig.engine->speedTesting(), 2000);
        QCOMPARE(rig.speedCancels, 1);
        QVERIFY(!panel->speedCancelButton()->isVisible());
        QVERIFY(!panel->speedProgress()->isVisible());
        QCOMPARE(panel->speedButton()->label(), QStringLiteral("Test internet speed"));
        // A cancelled test leaves no last result behind, not even the part already measured.
        QVERIFY(!rig.engine->lastSpeed());
        // The newest log entry stands first in the list, so first() is the line this cancel added.
        QVERIFY(rig.log.entries().first().message.startsWith(QLatin1String("Speed test cancelled")));
    }

    void dnsTestDisablesOnlyItsButton()
    {
        FlowRig rig;
        const auto gate = rig.benchmarkGate = std::make_shared<Completion>();
        rig.benchmarkResults = {DnsResult{QStringLiteral("Google"), QStringLiteral("8.8.8.8"), {10, 10, 10, 10, 10}}};
        ControlsPanel *panel = showPanel(rig);
        // This press goes through the keyboard, so the button needs the focus first; Space is the
        // key that presses a focused button.
        panel->dnsButton()->setFocus();
        QTest::keyClick(panel->dnsButton(), Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(rig.engine->dnsTesting(), 2000);
        QCOMPARE(panel->dnsButton()->label(), QStringLiteral("Testing DNS..."));
        QVERIFY(!panel->dnsButton()->isEnabled());
        QVERIFY(panel->dnsButton()->spinning());
        // The other two buttons stay enabled and the speed button keeps its idle label, so the
        // busy state belongs to one tool and not to the panel.
        QVERIFY(panel->speedButton()->isEnabled());
        QVERIFY(panel->diagnosticsButton()->isEnabled());
        QCOMPARE(panel->speedButton()->label(), QStringLiteral("Test internet speed"));

        gate->complete();
        // The results dialog opens once the gate lets the benchmark finish, so it has to be waited
        // for. The button is checked while the dialog is still open: it is idle again without the
        // dialog being closed first.
        DnsDialog *dialog = waitForWindow<DnsDialog>();
        QVERIFY(dialog);
        QCOMPARE(panel->dnsButton()->label(), QStringLiteral("Test DNS"));
        QVERIFY(panel->dnsButton()->isEnabled());
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(shownWindows<DnsDialog>().isEmpty(), 2000);
        // One benchmark for one key press; closing the dialog did not start another.
        QCOMPARE(rig.benchmarks, 1);
    }

    // Beside the running DNS test: how many resolvers are done, and a Cancel; a cancelled
    // test opens no results.
    void dnsTestProgressAndCancel()
    {
        FlowRig rig;
        // No local copy of the gate is kept here. The test later takes it from the rig's
        // benchmarkWaiting, a weak pointer that gives null when nothing waits any more, in which
        // case there is nothing to complete.
        rig.benchmarkGate = std::make_shared<Completion>();
        rig.benchmarkResults = {DnsResult{QStringLiteral("Google"), QStringLiteral("8.8.8.8"), {10, 10, 10, 10, 10}},
                                DnsResult{QStringLiteral("Quad9"), QStringLiteral("9.9.9.9"), {12, 12, 12, 12, 12}}};
        ControlsPanel *panel = showPanel(rig);
        QTest::mouseClick(panel->dnsButton(), Qt::LeftButton, {}, centreOf(panel->dnsButton()));
        QTRY_VERIFY_WITH_TIMEOUT(rig.engine->dnsTesting(), 2000);
        QCOMPARE(panel->dnsProgress()->text(), QStringLiteral("1 of 3 resolvers done"));
        QVERIFY(panel->dnsProgress()->isVisible());
        QVERIFY(panel->dnsCancelButton()->isVisible());
        QCOMPARE(panel->dnsCancelButton()->accessibleName(), QStringLiteral("Cancel DNS test"));
        QCoreApplication::processEvents();
        panel->grab().save(QStringLiteral("controls-dns-progress.png"));

        QTest::mouseClick(panel->dnsCancelButton(), Qt::LeftButton, {}, centreOf(panel->dnsCancelButton()));
        // Cancelling a DNS test has two stages, unlike the speed test. The request is passed on at
        // once, but the test counts as running until the lookups already sent have ended. Until
        // then the text says so and the button is disabled, so that it cannot be pressed twice.
        QVERIFY(rig.dnsControl->cancelled());
        QCOMPARE(panel->dnsProgress()->text(), QStringLiteral("Cancelling..."));
        QVERIFY(!panel->dnsCancelButton()->isEnabled());
        // The lookups already out end by themselves.
        if (const std::shared_ptr<Completion> gate = rig.benchmarkWaiting.lock())
            gate->complete();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.engine->dnsTesting(), 2000);
        QVERIFY(!panel->dnsCancelButton()->isVisible());
        QCOMPARE(panel->dnsButton()->label(), QStringLiteral("Test DNS"));
        // Two results were ready in the rig, yet the engine keeps none of them after a cancel.
        QVERIFY(!rig.engine->dnsResults());
        // That no window opens cannot be waited for as a condition, so the test gives a wrongly
        // opened dialog 100 ms to appear before it looks.
        QTest::qWait(100);
        QVERIFY(shownWindows<DnsDialog>().isEmpty());
        QCOMPARE(rig.log.entries().first().message, QStringLiteral("DNS test cancelled. No result kept."));
    }

    // The engine holds the new settings before the log line is added; exactly one line.
    void backgroundChecksSwitch_data()
    {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("mouse") << false;
        QTest::newRow("keyboard") << true;
    }
    // Flips the switch off and on again, by mouse or by keyboard, and checks the order of setting
    // and log line as well as the end state.
    void backgroundChecksSwitch()
    {
        QFETCH(bool, byKeyboard);
        FlowRig rig;
        ControlsPanel *panel = showPanel(rig);
        ToggleSwitch *toggle = panel->backgroundSwitch();
        QVERIFY(toggle->isChecked());
        QCOMPARE(toggle->accessibleName(), QStringLiteral("Background checks"));

        QList<bool> settingAtLine;
        // A connection to a lambda without a receiver runs it directly, inside the log's signal.
        // It therefore reads the setting as it stands at the moment the line is added, not some
        // time later.
        QObject::connect(&rig.log, &AppLog::changed, [&] {
            settingAtLine << rig.engine->settings().backgroundChecks;
        });
        // The rig may have logged lines before this point, so the counts below are relative to
        // this one.
        const int before = rig.log.entries().size();
        auto flip = [&] {
            if (byKeyboard) {
                toggle->setFocus();
                QTest::keyClick(toggle, Qt::Key_Space);
            } else {
                QTest::mouseClick(toggle, Qt::LeftButton, {}, centreOf(toggle));
            }
        };
        flip();
        QCOMPARE(rig.log.entries().size(), before + 1);
        QCOMPARE(rig.log.entries().first().message,
                 QStringLiteral("Background checks disabled: passive mode, no outbound traffic."));
        QCOMPARE(rig.log.entries().first().level, LogLevel::info);
        // One entry proves one line, and its value false proves that the engine already held the
        // new setting. Logging first would have recorded true.
        QCOMPARE(settingAtLine, QList<bool>{false});
        QVERIFY(!toggle->isChecked());
        // The file is written later than the setting changes, hence the wait. The default of true
        // makes a missing file or key count as "not yet", so that only a stored false ends the
        // wait.
        QTRY_COMPARE_WITH_TIMEOUT(rig.fileSettings().value(QStringLiteral("backgroundChecks")).toBool(true), false,
                                  2000);

        flip();
        QCOMPARE(rig.log.entries().first().message, QStringLiteral("Background checks enabled."));
        QCOMPARE(rig.log.entries().size(), before + 2);
        QVERIFY(rig.engine->settings().backgroundChecks);
        QVERIFY(toggle->isChecked());
    }

    // A click on the capsule's text works the switch too.
    void capsuleTextWorksTheSwitch()
    {
        FlowRig rig;
        ControlsPanel *panel = showPanel(rig);
        QLabel *text = panel->backgroundCapsule()->textLabel();
        QTest::mouseClick(text, Qt::LeftButton, {}, centreOf(text));
        // There is no wait here: the setting has changed by the time the click returns.
        QVERIFY(!rig.engine->settings().backgroundChecks);
    }

    // Manual changes only `adaptive`; everything else, the DNS backup included, stays.
    void manualChangesOnlyAdaptive()
    {
        // Several fields are given values of their own, so that the comparison of whole Settings
        // objects below has something to lose if the mode change wrote back more than its one
        // field.
        Settings settings;
        settings.normalSec = 7;
        settings.busyKbps = 1500;
        settings.meteredBudgetMb = 3;
        settings.dnsBackup = QJsonObject{{QStringLiteral("index"), 4},
                                         {QStringLiteral("static"), false},
                                         {QStringLiteral("servers"), QJsonArray{QStringLiteral("10.0.0.1")}}};
        FlowRig rig(settings);
        ControlsPanel *panel = showPanel(rig);
        ModeSelector *mode = panel->modeSelector();
        // segment(true) is the automatic choice and segment(false) the manual one; the argument is
        // the value that `adaptive` takes.
        QVERIFY(mode->segment(true)->isChecked());
        QVERIFY(!mode->segment(false)->isChecked());
        // Changing the mode adds no log line, unlike the background switch. Both this change and
        // the way back are compared with this count.
        const int lines = rig.log.entries().size();

        SegmentButton *manual = mode->segment(false);
        QCOMPARE(manual->accessibleName(), QStringLiteral("Manual"));
        QTest::mouseClick(manual, Qt::LeftButton, {}, centreOf(manual));
        Settings expected = settings;
        expected.adaptive = false;
        QCOMPARE(rig.engine->settings(), expected);
        QVERIFY(manual->isChecked());
        QVERIFY(!mode->segment(true)->isChecked());
        QCOMPARE(rig.log.entries().size(), lines);
        // Waits for the key to appear in the file first; the comparisons after it then read one
        // finished save. The default of true keeps a missing key from passing as Manual.
        QTRY_VERIFY_WITH_TIMEOUT(rig.fileSettings().contains(QStringLiteral("adaptive")), 2000);
        QCOMPARE(rig.fileSettings().value(QStringLiteral("adaptive")).toBool(true), false);
        QCOMPARE(rig.fileSettings().value(QStringLiteral("dnsBackup")).toObject(), *settings.dnsBackup);

        // The chosen segment again changes nothing; the arrow key moves back.
        QSignalSpy notified(rig.engine.get(), &NetworkEngine::changed);
        // The spy was made after the first change, so it counts from here. A click on the segment
        // already chosen must neither uncheck it nor make the engine notify.
        QTest::mouseClick(manual, Qt::LeftButton, {}, centreOf(manual));
        QVERIFY(manual->isChecked());
        QCOMPARE(notified.size(), 0);
        manual->setFocus();
        QTest::keyClick(manual, Qt::Key_Left);
        QVERIFY(rig.engine->settings().adaptive);
        QVERIFY(mode->segment(true)->isChecked());
        QCOMPARE(rig.log.entries().size(), lines);

        // For a screen reader: one choice of two, radio buttons in a named group, the
        // chosen one checked, and pressing the other chooses it.
        QAccessibleInterface *group = QAccessible::queryAccessibleInterface(mode);
        // The interfaces belong to QAccessible's own cache, so they are used here and not deleted.
        QCOMPARE(group->role(), QAccessible::Grouping);
        QCOMPARE(group->text(QAccessible::Name), QStringLiteral("Monitoring mode"));
        QAccessibleInterface *automatic = QAccessible::queryAccessibleInterface(mode->segment(true));
        QAccessibleInterface *spokenManual = QAccessible::queryAccessibleInterface(manual);
        QCOMPARE(automatic->role(), QAccessible::RadioButton);
        QCOMPARE(spokenManual->role(), QAccessible::RadioButton);
        QVERIFY(automatic->state().checked && automatic->state().checkable);
        QVERIFY(!spokenManual->state().checked);
        // Presses the segment the way a screen reader does, without mouse or key events. The state
        // is asked for again afterwards, because state() returns a snapshot.
        spokenManual->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(!rig.engine->settings().adaptive);
        QVERIFY(spokenManual->state().checked && !automatic->state().checked);
    }

    // Every control has a name and Tab reaches each one in reading order; the choice of
    // mode is one stop, at the chosen segment, and the arrows move inside it.
    void keyboardReachesEveryControl()
    {
        FlowRig rig;
        ControlsPanel *panel = showPanel(rig);
        // hasFocus() is true only in the active window, so without this the checks below would
        // fail however the tab order is set.
        rig.screen->activateWindow();
        ModeSelector *mode = panel->modeSelector();
        // The mode selector stands in this list with its chosen segment alone. With the default
        // settings that is the automatic one.
        const QList<QWidget *> order{mode->segment(true), panel->backgroundSwitch(), panel->speedButton(),
                                     panel->dnsButton(), panel->diagnosticsButton()};
        const QStringList names{QStringLiteral("Auto adaptive"), QStringLiteral("Background checks"),
                                QStringLiteral("Test internet speed"), QStringLiteral("Test DNS"),
                                QStringLiteral("Diagnostics")};
        order.first()->setFocus(Qt::TabFocusReason);
        // Checks a control before leaving it, so five controls need four Tabs. The name is given
        // as the failure message, which tells at which stop the order broke.
        for (int i = 0; i < order.size(); ++i) {
            QCOMPARE(order[i]->accessibleName(), names[i]);
            QVERIFY2(order[i]->hasFocus(), qPrintable(names[i]));
            if (i + 1 < order.size())
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(panel->title(), QStringLiteral("Controls"));

        // The arrow chooses Manual and takes the keyboard with it; the stop moves along.
        mode->segment(true)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(mode->segment(true), Qt::Key_Right);
        QVERIFY(mode->segment(false)->hasFocus());
        QVERIFY(!rig.engine->settings().adaptive);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(panel->backgroundSwitch()->hasFocus());
        // Going back enters the group at Manual, the segment chosen a moment ago, and not at its
        // first segment.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QVERIFY(mode->segment(false)->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        // One more step back leaves the selector altogether. If both segments were tab stops, the
        // focus would land on the automatic one here.
        QVERIFY(!mode->isAncestorOf(QApplication::focusWidget()));
    }

    // The five controls wrap onto a second row when narrow, 12 pixels apart.
    void controlsWrapWithTheWidth()
    {
        FlowRig rig;
        ControlsPanel *panel = showPanel(rig, 1200);
        // At 1200 pixels all fits in one row, where a lower control is centred on the taller
        // selector. A button of 32 beside a selector of 40 would sit 4 pixels further down.
        QCOMPARE(panel->diagnosticsButton()->y(), panel->modeSelector()->y()
                     + (panel->modeSelector()->height() - panel->diagnosticsButton()->height()) / 2);
        // QRect::right() is the last pixel inside, one less than left plus width, hence the extra
        // 1. A selector from 0 to 199 and a capsule at 212 give 212 - 199 - 1 = 12.
        QCOMPARE(panel->backgroundCapsule()->x() - panel->modeSelector()->geometry().right() - 1, 12);
        rig.screen->resize(520, 400);
        QCoreApplication::processEvents();
        QVERIFY(panel->diagnosticsButton()->y() > panel->modeSelector()->geometry().bottom());
        // The panel's content has to grow with the second row; otherwise the wrapped button would
        // be cut off at the bottom.
        QVERIFY(panel->diagnosticsButton()->geometry().bottom() < panel->content()->height());
    }

    // Pictures to look at: set PELINOR_SHOTS to a folder.
    void renderPictures()
    {
        const QString folder = qEnvironmentVariable("PELINOR_SHOTS");
        if (folder.isEmpty())
            QSKIP("PELINOR_SHOTS not set");
        FlowRig rig;
        const auto gate = rig.speedGate = std::make_shared<Completion>();
        ControlsPanel *panel = showPanel(rig, 1000);
        rig.screen->setAutoFillBackground(true);
        QPalette pal = rig.screen->palette();
        pal.setColor(QPalette::Window, QColor::fromRgba(0xFF0A0E17));
        rig.screen->setPalette(pal);
        QVERIFY(panel->grab().save(QDir(folder).filePath(QStringLiteral("controls-idle.png"))));
        // The gate holds the speed test, so the button is still busy when the later pictures are
        // taken. Without a point, mouseClick uses the middle of the widget.
        QTest::mouseClick(panel->speedButton(), Qt::LeftButton);
        QTest::mouseClick(panel->backgroundSwitch(), Qt::LeftButton);
        QTest::mouseClick(panel->modeSelector()->segment(false), Qt::LeftButton);
        // Drawn once the switch's knob has come to rest.
        const qreal knobAtRest = panel->backgroundSwitch()->isChecked() ? 1.0 : 0.0;
        // The switch is checked at once but its knob slides there, so a picture taken straight
        // away would catch it on the way.
        QTRY_COMPARE(panel->backgroundSwitch()->knobPosition(), knobAtRest);
        QVERIFY(panel->grab().save(QDir(folder).filePath(QStringLiteral("controls-busy.png"))));
        rig.screen->resize(560, 400);
        QCoreApplication::processEvents();
        QVERIFY(panel->grab().save(QDir(folder).filePath(QStringLiteral("controls-narrow.png"))));
        // Lets the held speed test end before the rig is taken down.
        gate->complete();
    }
};

// Supplies main() with a QApplication, which widgets need. The include after it brings in the moc
// output, needed because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(ControlsPanelTest)
#include "controls_panel_test.moc"
