// The whole window driven by the keyboard alone (where Tab goes on the dashboard and on
// the settings page, which keys press a button, Escape and Ctrl+Q) and read through the
// accessibility tree (names of controls, alerts for changes).
#include "flows_rig.h"

#include "shell/corvane_app.h"
#include "ui/dashboard/action_button.h"
#include "ui/dashboard/big_button.h"
#include "ui/dashboard/controls_panel.h"
#include "ui/dashboard/dashboard.h"
#include "ui/dashboard/header.h"
#include "ui/dashboard/hero_panel.h"
#include "ui/dashboard/log_panel.h"
#include "ui/dialogs/checkup_panel.h"
#include "ui/dialogs/diagnostics_dialog.h"
#include "ui/dialogs/dns_results_dialog.h"
#include "ui/settings_page/settings_page.h"
#include "ui/widgets/announce.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/toggle_switch.h"

#include <QAccessible>
#include <QDir>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QPainter>
#include <QToolButton>
#include <QToolTip>

using namespace flows_testing;

namespace {

// The program's window as the module builds it, on the rig's services.
struct Window
{
    FlowRig rig;
    CorvaneApp app{rig.services()};

    explicit Window(int width = 1280, int height = 720)
    {
        app.setSettingsPageFactory([](const AppServices &s) { return new SettingsPage(s); });
        app.resize(width, height);
        app.show();
        QApplication::setActiveWindow(&app);
        app.setFocus();
    }

    Dashboard *dashboard() const { return app.dashboard(); }
    QWidget *focused() const { return QApplication::focusWidget(); }
    SettingsPage *settingsPage() const { return qobject_cast<SettingsPage *>(app.currentPage()); }
};

QString nameOf(QWidget *w)
{
    if (!w)
        return QStringLiteral("<none>");
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// The focus stops Tab (or Backtab) visits from the focused widget until it comes back.
QList<QWidget *> tabRound(QWidget *target, bool forward = true)
{
    QList<QWidget *> seen;
    QWidget *start = QApplication::focusWidget();
    for (int i = 0; i < 60; ++i) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : target,
                        forward ? Qt::Key_Tab : Qt::Key_Backtab);
        QWidget *now = QApplication::focusWidget();
        if (!now || now == start)
            break;
        seen.append(now);
    }
    return seen;
}

// Every control in the accessibility tree below `root` that can take the keyboard now,
// as "role: name" with an empty name where it has none.
QStringList focusableNodes(QAccessibleInterface *root)
{
    QStringList found;
    if (!root)
        return found;
    const QAccessible::State state = root->state();
    if (state.focusable && !state.invisible && !state.disabled)
        found << QStringLiteral("%1: %2").arg(int(root->role())).arg(root->text(QAccessible::Name));
    for (int i = 0; i < root->childCount(); ++i)
        found += focusableNodes(root->child(i));
    return found;
}

// What was announced while it lives, as a screen reader is given it.
class AlertLog
{
public:
    AlertLog()
    {
        observeAlerts([this](QWidget *, const QString &text) { m_texts << text; });
    }
    ~AlertLog() { observeAlerts({}); }
    QStringList texts() const { return m_texts; }

private:
    QStringList m_texts;
};

QStringList names(const QList<QWidget *> &widgets)
{
    QStringList out;
    for (QWidget *w : widgets)
        out << nameOf(w);
    return out;
}

} // namespace

class KeyboardTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { registerFonts(); }

    void dashboardTabFollowsTheScreen_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("two columns") << 1280;
        QTest::newRow("one column") << 599;
    }
    void dashboardTabFollowsTheScreen()
    {
        QFETCH(int, width);
        Window w(width, 720);
        // The keyboard starts where reading does, on the header's first button.
        QToolButton *about = w.dashboard()->header()->aboutButton();
        QTRY_COMPARE(w.focused(), static_cast<QWidget *>(about));

        // STOP is disabled while stopped, so Tab passes it by.
        const QStringList expected = {QStringLiteral("Settings"),
                                      QStringLiteral("START BOOST"),
                                      QStringLiteral("Auto adaptive"),
                                      QStringLiteral("Background checks"),
                                      QStringLiteral("Test internet speed"),
                                      QStringLiteral("Test DNS"),
                                      QStringLiteral("Diagnostics"),
                                      QStringLiteral("Clear the activity log"),
                                      QStringLiteral("Network activity log")};
        const QList<QWidget *> forward = tabRound(&w.app);
        QCOMPARE(names(forward), expected);
        QCOMPARE(w.focused(), static_cast<QWidget *>(about));

        // Backtab walks the same stops the other way.
        QList<QWidget *> backward = tabRound(&w.app, false);
        std::reverse(backward.begin(), backward.end());
        QCOMPARE(backward, forward);

        // Down the screen: no stop lies above the one before it (middles compared, as
        // a row centres its controls).
        auto middle = [&w](QWidget *stop) { return stop->mapTo(&w.app, stop->rect().center()).y(); };
        int last = middle(about);
        for (QWidget *stop : forward) {
            QVERIFY2(middle(stop) >= last - 1, qPrintable(nameOf(stop)));
            last = middle(stop);
        }

        // While monitoring runs START is passed by and STOP takes its place.
        w.dashboard()->hero()->startButton()->click();
        QTRY_VERIFY(w.dashboard()->hero()->stopButton()->isEnabled());
        w.dashboard()->focusFirstControl();
        QCOMPARE(w.focused(), static_cast<QWidget *>(about));
        QStringList running = expected;
        running[1] = QStringLiteral("STOP");
        QCOMPARE(names(tabRound(&w.app)), running);
        testing_support::awaitVoid(w.rig.engine->stop(), 2s);
    }

    void settingsPageKeepsTheKeyboard()
    {
        Window w;
        QToolButton *settings = w.dashboard()->header()->settingsButton();
        settings->setFocus(Qt::TabFocusReason);
        QTest::keyClick(settings, Qt::Key_Return);
        QTRY_VERIFY(w.settingsPage());
        SettingsPage *page = w.settingsPage();
        QTRY_COMPARE(w.focused(), static_cast<QWidget *>(page->backButton()));

        // Back, Reset, Save, then the twelve inputs, and round again: nothing of the
        // dashboard below, however long one keeps pressing Tab.
        const QList<QWidget *> stops = tabRound(page);
        QCOMPARE(stops.size(), 14);
        QCOMPARE(stops[0], static_cast<QWidget *>(page->resetButton()));
        QCOMPARE(stops[1], static_cast<QWidget *>(page->saveButton()));
        QCOMPARE(stops[2], static_cast<QWidget *>(page->input(QStringLiteral("Idle"))));
        QCOMPARE(stops.last(), static_cast<QWidget *>(page->input(QStringLiteral("Mobile / metered (MB)"))));
        for (QWidget *stop : stops)
            QVERIFY2(page->isAncestorOf(stop), qPrintable(nameOf(stop)));
        // Space on whatever Tab reaches next presses a control of this page.
        for (int i = 0; i < 20; ++i)
            QTest::keyClick(w.focused(), Qt::Key_Tab);
        QVERIFY(page->isAncestorOf(w.focused()));
        QCOMPARE(w.rig.engine->state(), NetState::stopped);

        // An edit, then Escape: the page goes, the edit with it, and the keyboard is back
        // on the button that opened the page.
        page->input(QStringLiteral("Idle"))->setFocus();
        QTest::keyClicks(page->input(QStringLiteral("Idle")), QStringLiteral("9"));
        QTest::keyClick(w.focused(), Qt::Key_Escape);
        QTRY_COMPARE(w.app.currentPage(), static_cast<QWidget *>(w.dashboard()));
        QTRY_COMPARE(w.focused(), static_cast<QWidget *>(settings));
        QCOMPARE(w.rig.engine->settings().idleSec, Settings().idleSec);
        QCOMPARE(w.rig.engine->state(), NetState::stopped);
    }

    void dialogsKeepAndGiveBackTheKeyboard()
    {
        Window w;
        auto *controls = w.dashboard()->controlsSlot()->findChild<ControlsPanel *>();
        QVERIFY(controls);
        controls->diagnosticsButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(controls->diagnosticsButton(), Qt::Key_Return);
        DiagnosticsDialog *dialog = waitForWindow<DiagnosticsDialog>();
        QVERIFY(dialog);
        // First its first control; Tab goes round the dialog's controls only.
        QTRY_VERIFY(dialog->isAncestorOf(w.focused()));
        const QList<QWidget *> stops = tabRound(dialog);
        QVERIFY(stops.size() >= 2);
        for (QWidget *stop : stops)
            QVERIFY2(dialog->isAncestorOf(stop), qPrintable(nameOf(stop)));
        QVERIFY(dialog->isAncestorOf(w.focused()));
        // Escape closes it; the keyboard is back where it was.
        QTest::keyClick(w.focused(), Qt::Key_Escape);
        QTRY_VERIFY(!w.app.findChild<DiagnosticsDialog *>());
        QTRY_COMPARE(w.focused(), static_cast<QWidget *>(controls->diagnosticsButton()));
    }

    void returnAndSpacePressButtons_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void returnAndSpacePressButtons()
    {
        QFETCH(int, key);
        Window w;
        HeroPanel *hero = w.dashboard()->hero();
        auto press = [&](QWidget *button) {
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button, Qt::Key(key));
        };

        press(hero->startButton());
        QTRY_VERIFY(w.rig.engine->state() != NetState::stopped);
        press(hero->stopButton());
        QTRY_COMPARE(w.rig.engine->state(), NetState::stopped);

        QVERIFY(!w.rig.log.entries().isEmpty());
        press(w.dashboard()->logPanel()->clearButton());
        QTRY_VERIFY(w.rig.log.entries().isEmpty());

        press(w.dashboard()->header()->settingsButton());
        QTRY_VERIFY(w.settingsPage());
        press(w.settingsPage()->backButton());
        QTRY_COMPARE(w.app.currentPage(), static_cast<QWidget *>(w.dashboard()));

        press(w.dashboard()->header()->settingsButton());
        QTRY_VERIFY(w.settingsPage());
        press(w.settingsPage()->saveButton());
        QTRY_COMPARE(w.app.currentPage(), static_cast<QWidget *>(w.dashboard()));
        QVERIFY(w.rig.hasEntry(QStringLiteral("Settings saved."), LogLevel::info));
    }

    void everyControlHasAName()
    {
        Window w;
        auto unnamed = [](const QStringList &nodes) {
            QStringList bad;
            for (const QString &node : nodes)
                if (node.endsWith(QStringLiteral(": ")))
                    bad << node;
            return bad;
        };
        const QStringList dashboard = focusableNodes(QAccessible::queryAccessibleInterface(&w.app));
        QVERIFY(dashboard.size() >= 9);
        QCOMPARE(unnamed(dashboard), QStringList());

        QTest::mouseClick(w.dashboard()->header()->settingsButton(), Qt::LeftButton);
        QTRY_VERIFY(w.settingsPage());
        const QStringList page = focusableNodes(QAccessible::queryAccessibleInterface(&w.app));
        QVERIFY(page.size() >= 15);
        QCOMPARE(unnamed(page), QStringList());
    }

    void stateChangesAndNoticesRaiseAlerts()
    {
        Window w;
        AlertLog alerts;
        w.dashboard()->hero()->startButton()->click();
        QTRY_VERIFY2(!alerts.texts().isEmpty(), "no alert");
        QTRY_COMPARE(alerts.texts().value(0), QStringLiteral("State STOPPED -> NORMAL. Regular lightweight checks."));
        w.dashboard()->hero()->stopButton()->click();
        QTRY_COMPARE(alerts.texts().value(1), QStringLiteral("State NORMAL -> STOPPED. Monitoring is off. Nothing is being sent."));
        // A redraw without a change of state is no news.
        w.rig.log.add(QStringLiteral("Something else."));
        QCOMPARE(alerts.texts().size(), 2);

        toasts::setDuration(std::chrono::milliseconds(50));
        toast(&w.app, QStringLiteral("Idle: enter a number from 2 to 600."));
        toast(&w.app, QStringLiteral("Second notice."));
        QTRY_COMPARE(alerts.texts().size(), 4);
        QCOMPARE(alerts.texts().mid(2), QStringList({QStringLiteral("Idle: enter a number from 2 to 600."),
                                                     QStringLiteral("Second notice.")}));
        toasts::clear();
        toasts::setDuration(std::chrono::seconds(4));
    }

    // The settings page scrolls from the keyboard, whatever control has it, and the
    // control Tab reaches is brought into view.
    void settingsPageScrollsByKeyboard()
    {
        Window w(1280, 420);
        QTest::mouseClick(w.dashboard()->header()->settingsButton(), Qt::LeftButton);
        QTRY_VERIFY(w.settingsPage());
        SettingsPage *page = w.settingsPage();
        QTRY_COMPARE(w.focused(), static_cast<QWidget *>(page->backButton()));
        QScrollBar *bar = page->scrollArea()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        QTest::keyClick(w.focused(), Qt::Key_PageDown);
        QVERIFY(bar->value() > 0);
        QTest::keyClick(w.focused(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(bar->value(), bar->maximum());
        QTest::keyClick(w.focused(), Qt::Key_Up);
        QVERIFY(bar->value() < bar->maximum());
        QTest::keyClick(w.focused(), Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(bar->value(), 0);
        QTest::keyClick(w.focused(), Qt::Key_Down);
        QVERIFY(bar->value() > 0);

        QLineEdit *last = page->input(QStringLiteral("Mobile / metered (MB)"));
        QTest::keyClick(w.focused(), Qt::Key_Home, Qt::ControlModifier);
        last->setFocus(Qt::TabFocusReason);
        const QRect seen = page->scrollArea()->viewport()->rect();
        const QRect at(last->mapTo(page->scrollArea()->viewport(), QPoint()), last->size());
        QVERIFY2(seen.contains(at), qPrintable(QStringLiteral("input at %1, %2").arg(at.top()).arg(at.bottom())));
    }

    // The Background checks switch shows when it has the keyboard, on or off.
    void backgroundSwitchShowsItsFocus_data()
    {
        QTest::addColumn<bool>("on");
        QTest::newRow("off") << false;
        QTest::newRow("on") << true;
    }
    void backgroundSwitchShowsItsFocus()
    {
        QFETCH(bool, on);
        Window w;
        auto *controls = w.dashboard()->controlsSlot()->findChild<ControlsPanel *>();
        ToggleSwitch *toggle = controls->backgroundSwitch();
        toggle->setChecked(on);
        QWidget *capsule = toggle->parentWidget();
        const auto accentOnOutline = [capsule] {
            const QImage picture = capsule->grab().toImage();
            int hits = 0;
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < 3; ++x) {
                    const QColor c = picture.pixelColor(x, y);
                    if (qAbs(c.red() - C::accent.red()) + qAbs(c.green() - C::accent.green())
                            + qAbs(c.blue() - C::accent.blue())
                        < 90)
                        ++hits;
                }
            }
            return hits;
        };
        w.focused()->clearFocus();
        QCOMPARE(accentOnOutline(), 0);
        toggle->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(accentOnOutline() > 4);
        if (const QString folder = qEnvironmentVariable("PELINOR_SHOTS"); !folder.isEmpty())
            QVERIFY(controls->grab().save(QDir(folder).filePath(QStringLiteral("switch-focus-%1.png").arg(on))));
    }

    // After a dialog opened from a control closes, the keyboard is back on that control,
    // though the control was disabled while its work ran.
    void dialogGivesTheKeyboardBackToItsOpener()
    {
        Window w;
        w.rig.benchmarkResults = {DnsResult{QStringLiteral("Current (system)"), QStringLiteral("192.168.1.1"), {10.0, 10.0, 10.0, 10.0, 10.0}}};
        w.rig.benchmarkGate = std::make_shared<Completion>();
        const auto gate = w.rig.benchmarkGate;
        auto *controls = w.dashboard()->controlsSlot()->findChild<ControlsPanel *>();
        QWidget *dns = controls->dnsButton();
        dns->setFocus(Qt::TabFocusReason);
        QTest::keyClick(dns, Qt::Key_Space);
        QTRY_VERIFY(!dns->isEnabled());
        QVERIFY(w.focused() != dns);
        gate->complete();
        DnsDialog *dialog = waitForWindow<DnsDialog>();
        QVERIFY(dialog);
        QTest::keyClick(w.focused(), Qt::Key_Escape);
        QTRY_VERIFY(shownWindows<DnsDialog>().isEmpty());
        QTRY_COMPARE(w.focused(), dns);
    }

    // Ctrl+K anywhere on the dashboard opens the diagnostics with the checkup started; in
    // passive mode that start is the question before anything is sent. In the dialog the
    // same keys press the checkup's own button, without a clash between the two.
    void ctrlKStartsTheCheckup()
    {
        Window w;
        Settings passive = w.rig.engine->settings();
        passive.backgroundChecks = false;
        w.rig.engine->updateSettings(passive);
        auto *controls = w.dashboard()->controlsSlot()->findChild<ControlsPanel *>();
        QVERIFY(controls);
        const QString hint = controls->diagnosticsButton()->toolTip();
        QVERIFY2(hint.contains(QStringLiteral("Ctrl+K runs the checkup")), qPrintable(hint));
        QCOMPARE(controls->diagnosticsButton()->accessibleDescription(), hint);
        if (const QString out = qEnvironmentVariable("PELINOR_PICTURES"); !out.isEmpty()) {
            // The tooltip as the pointer resting on the button shows it.
            ActionButton *button = controls->diagnosticsButton();
            QToolTip::showText(button->mapToGlobal(QPoint(button->width() / 2, button->height())), hint, button);
            QWidget *tip = nullptr;
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->inherits("QTipLabel") && top->isVisible())
                    tip = top;
            QVERIFY(tip);
            QImage picture(w.app.size(), QImage::Format_ARGB32);
            w.app.render(&picture);
            QPainter painter(&picture);
            painter.drawPixmap(w.app.mapFromGlobal(tip->pos()), tip->grab());
            painter.end();
            QVERIFY(picture.save(out + QStringLiteral("/diagnostics-tooltip.png")));
            QToolTip::hideText();
        }
        const qint64 sent = w.rig.engine->checksSent();

        // From the header's side of the dashboard, away from the controls.
        w.dashboard()->header()->settingsButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.focused(), Qt::Key_K, Qt::ControlModifier);
        DiagnosticsDialog *dialog = waitForWindow<DiagnosticsDialog>();
        QVERIFY(dialog);
        ConfirmDialog *question = waitForWindow<ConfirmDialog>();
        QVERIFY(question);
        QCOMPARE(question->titleLabel()->text(), QStringLiteral("Run checkup?"));
        QTest::keyClick(w.focused(), Qt::Key_Escape);
        QTRY_VERIFY(shownWindows<ConfirmDialog>().isEmpty());
        QVERIFY(!dialog->checkupPanel()->running());

        QTRY_VERIFY(dialog->isAncestorOf(w.focused()));
        QTest::keyClick(w.focused(), Qt::Key_K, Qt::ControlModifier);
        QVERIFY(waitForWindow<ConfirmDialog>());
        QCOMPARE(shownWindows<DiagnosticsDialog>().size(), 1);
        QTest::keyClick(w.focused(), Qt::Key_Escape);
        QTRY_VERIFY(shownWindows<ConfirmDialog>().isEmpty());
        QCOMPARE(w.rig.engine->checksSent(), sent);

        // Closed, the keyboard goes back to the diagnostics button.
        QTest::keyClick(w.focused(), Qt::Key_Escape);
        QTRY_VERIFY(!w.app.findChild<DiagnosticsDialog *>());
        QTRY_COMPARE(w.focused(), static_cast<QWidget *>(controls->diagnosticsButton()));
    }

    void ctrlQClosesTheWindow()
    {
        Window w;
        QVERIFY(w.app.isVisible());
        QTest::keyClick(w.focused(), Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(!w.app.isVisible());
    }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
