// The tray icon: its picture carries the state's colour, its tooltip and menu follow the
// engine, its menu starts and stops monitoring and asks for the window and for quitting;
// it shows exactly while the background mode wants it. The settings page's background
// options: saved into options.json and the start-at-login entry, and, without a tray, a
// disabled switch with a note that says why.
#include "pages_rig.h"

#include "core/models/local_options.h"
#include "platform/autostart/start_at_login.h"
#include "services/background_mode.h"
#include "ui/settings_page/settings_page.h"
#include "ui/tray/status_tray.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/toggle_switch.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

using namespace pages_test;

// The colour test passes NetState through QTest::addColumn and QFETCH, which hold each value in a
// QVariant and therefore need the type registered. The macro has to stand at global scope, outside
// the unnamed namespace.
Q_DECLARE_METATYPE(NetState)

namespace {

// Adds an options store and a background mode to the pages' rig. The two constructor flags pick
// the situation: whether the desktop offers a tray, and whether the program came up without its
// window.
struct TrayRig
{
    PagesRig pages;
    // Takes its folder from pages.dir, so it must stay declared after pages: members are built in
    // declaration order and destroyed in reverse.
    LocalOptionsStore options{pages.dir.path()};
    BackgroundMode background;

    explicit TrayRig(bool trayAvailable = true, bool startedHidden = false)
        : background(trayAvailable, startedHidden)
    {
    }
    // The returned struct points into this rig, so the rig has to outlive each tray or page built
    // from it. The tests declare the rig first, which makes it the last to be destroyed.
    AppServices services()
    {
        AppServices s = pages.services();
        s.options = &options;
        s.background = &background;
        return s;
    }
};

// Matches a whole message, not a part of it, so a reworded log line makes the calling test fail.
bool logged(const AppLog &log, const QString &line)
{
    for (const LogEntry &entry : log.entries()) {
        if (entry.message == line)
            return true;
    }
    return false;
}

} // namespace

class StatusTrayTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { registerFonts(); }

    void pictureCarriesTheStateColour_data()
    {
        QTest::addColumn<NetState>("state");
        for (const NetState state : {NetState::stopped, NetState::idle, NetState::normal, NetState::busy,
                                     NetState::unstable, NetState::offline})
            QTest::newRow(qPrintable(label(state))) << state;
    }
    void pictureCarriesTheStateColour()
    {
        QFETCH(NetState, state);
        for (const int side : {16, 32, 64}) {
            // QIcon::pixmap may hand back a smaller picture than was asked for, so the size is
            // checked before a pixel is read at a computed place. For a side of 16 that pixel is
            // (12, 12), for 64 it is (48, 48).
            const QImage picture = trayPicture(state).pixmap(side, side).toImage();
            QCOMPARE(picture.size(), QSize(side, side));
            // The dot's middle, at three quarters of the side in both directions.
            QCOMPARE(picture.pixelColor(side * 3 / 4, side * 3 / 4).rgb(), C::state(state).rgb());
        }
    }

    void menuStartsAndStopsMonitoring()
    {
        TrayRig rig;
        // The second argument decides whether the menu offers the history: false leaves
        // historyAction() null and four entries, true gives the five listed in the next test.
        StatusTray tray(rig.services(), false);
        QVERIFY(!tray.historyAction());
        QCOMPARE(tray.monitorAction()->text(), QStringLiteral("Start monitoring"));
        QVERIFY(tray.icon()->toolTip().startsWith(QStringLiteral("Pelinor: STOPPED\n")));
        QCOMPARE(tray.menu()->actions().size(), 4); // open, start/stop, separator, quit

        tray.monitorAction()->trigger();
        // The engine may enter any running state, so the test waits only for "not stopped" and
        // then builds the expected tooltip from the state it finds. No event loop runs between the
        // wait and these checks, so both describe the same moment.
        QTRY_VERIFY(rig.pages.engine->state() != NetState::stopped);
        QCOMPARE(tray.monitorAction()->text(), QStringLiteral("Stop monitoring"));
        const QString running = QStringLiteral("Pelinor: %1\n").arg(label(rig.pages.engine->state()));
        QVERIFY2(tray.icon()->toolTip().startsWith(running), qPrintable(tray.icon()->toolTip()));

        // The same action now stops the engine; its text is what tells the user which of the two
        // it will do.
        tray.monitorAction()->trigger();
        QTRY_COMPARE(rig.pages.engine->state(), NetState::stopped);
        QCOMPARE(tray.monitorAction()->text(), QStringLiteral("Start monitoring"));
        QVERIFY(logged(rig.pages.log, QStringLiteral("Monitoring stopped. No further requests will be sent.")));
    }

    void menuAsksForTheWindowAndForQuitting()
    {
        TrayRig rig;
        StatusTray tray(rig.services(), true);
        QSignalSpy open(&tray, &StatusTray::openRequested);
        QSignalSpy history(&tray, &StatusTray::historyRequested);
        QSignalSpy quit(&tray, &StatusTray::quitRequested);
        // A separator is an action with empty text, which is why the expected list has an empty
        // string before "Quit".
        QStringList texts;
        for (const QAction *action : tray.menu()->actions())
            texts.append(action->text());
        QCOMPARE(texts, (QStringList{QStringLiteral("Open Pelinor"), QStringLiteral("Open history"),
                                     QStringLiteral("Start monitoring"), QString(), QStringLiteral("Quit")}));
        tray.openAction()->trigger();
        tray.historyAction()->trigger();
        tray.quitAction()->trigger();
        QCOMPARE(open.size(), 1);
        QCOMPARE(history.size(), 1);
        QCOMPARE(quit.size(), 1);
        // Asking is all it does: the engine is left alone.
        QCOMPARE(rig.pages.engine->state(), NetState::stopped);
    }

    void iconShowsWhileTheModeWantsIt_data()
    {
        QTest::addColumn<bool>("trayAvailable");
        QTest::addColumn<bool>("startedHidden");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<bool>("shown");
        // In each row shown equals trayAvailable && (startedHidden || keep). "option on, no tray"
        // gives false && (false || true), so nothing is shown.
        QTest::newRow("option off") << true << false << false << false;
        QTest::newRow("option on") << true << false << true << true;
        QTest::newRow("started at login") << true << true << false << true;
        QTest::newRow("option on, no tray") << false << false << true << false;
        QTest::newRow("started at login, no tray") << false << true << false << false;
    }
    void iconShowsWhileTheModeWantsIt()
    {
        QFETCH(bool, trayAvailable);
        QFETCH(bool, startedHidden);
        QFETCH(bool, keep);
        QFETCH(bool, shown);
        TrayRig rig(trayAvailable, startedHidden);
        StatusTray tray(rig.services(), false);
        // The option is still off here, so only a hidden start can have brought the icon up. The
        // checks that follow setKeepMonitoring run without an event loop in between: the icon has
        // to follow at once.
        QCOMPARE(tray.icon()->isVisible(), trayAvailable && startedHidden);
        rig.background.setKeepMonitoring(keep);
        QCOMPARE(tray.icon()->isVisible(), shown);
        // Closing may hide the window only while an icon is there to bring it back, so both
        // answers must agree.
        QCOMPARE(rig.background.closeHides(), shown);
        // The tray's Quit: the next close ends the program, the icon stays until then.
        rig.background.beginQuit();
        QVERIFY(!rig.background.closeHides());
        rig.background.setKeepMonitoring(false);
        // With the option off again the icon returns to its first state: it goes in the "option
        // on" row and stays in "started at login", even though quitting has begun.
        QCOMPARE(tray.icon()->isVisible(), trayAvailable && startedHidden);
    }

    void settingsSaveTheBackgroundOptions()
    {
        // On Linux the entry goes to this folder; on Windows (under wine) the Run value
        // goes to the test prefix's registry.
        QTemporaryDir config;
        // Set before the first page is built, so that reading and writing the login entry both use
        // the temporary folder and not the user's own configuration.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        const QString entry = config.filePath(QStringLiteral("autostart/org.pelinor.Pelinor.desktop"));
        TrayRig rig;
        {
            // The block destroys this page before the second one is built, so the second has to
            // read its switches from what was saved.
            SettingsPage page(rig.services());
            page.resize(1000, 800);
            page.show();
            QVERIFY(page.keepMonitoringSwitch() && page.startAtLoginSwitch());
            QVERIFY(!page.keepMonitoringSwitch()->isChecked());
            QVERIFY(!page.startAtLoginSwitch()->isChecked());
            QVERIFY(!page.trayNote());
            page.keepMonitoringSwitch()->click();
            page.startAtLoginSwitch()->click();
            // Nothing happens before Save.
            QVERIFY(!rig.background.keepMonitoring());
            QVERIFY(!startsAtLogin());
            page.saveButton()->click();
            // The page closes itself once Save is done, so its disappearance is the signal that
            // the results can be checked.
            QTRY_VERIFY(!page.isVisible());
        }
        QVERIFY(rig.background.keepMonitoring());
        // Read from disk and not through the store, which proves the value was written. A missing
        // key would give an undefined value, which does not equal true.
        QFile stored(rig.options.file());
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(stored.readAll()).object().value(QStringLiteral("keepMonitoring")),
                 QJsonValue(true));
        QVERIFY(startsAtLogin());
#ifndef Q_OS_WIN
        QVERIFY(QFileInfo(entry).isFile());
#endif

        // Opened again: both on; start at login turned off removes the entry.
        SettingsPage page(rig.services());
        page.show();
        QVERIFY(page.keepMonitoringSwitch()->isChecked());
        QVERIFY(page.startAtLoginSwitch()->isChecked());
        page.startAtLoginSwitch()->click();
        page.saveButton()->click();
        QTRY_VERIFY(!page.isVisible());
        QVERIFY(!startsAtLogin());
        // Needs no platform guard, unlike the check above: where the entry lives in the registry,
        // this file does not exist either way.
        QVERIFY(!QFileInfo::exists(entry));
        QVERIFY(rig.background.keepMonitoring());
        qunsetenv("XDG_CONFIG_HOME");
    }

    void withoutATrayTheSettingSaysSo()
    {
        TrayRig rig(false);
        // The wish is on but cannot be met. The switch must show what really happens, so it is off
        // as well as disabled, and closing still ends the program.
        rig.background.setKeepMonitoring(true);
        SettingsPage page(rig.services());
        page.show();
        QVERIFY(!page.keepMonitoringSwitch()->isEnabled());
        QVERIFY(!page.keepMonitoringSwitch()->isChecked());
        QVERIFY(page.trayNote() && page.trayNote()->isVisible());
        QCOMPARE(page.trayNote()->text(),
                 QStringLiteral("This desktop has no tray to keep the program in, so closing the window ends the "
                                "program."));
        QVERIFY(!rig.background.closeHides());
    }
};

// The class with Q_OBJECT is defined in this source file, so moc's output is included after it;
// without that the test does not link.
QTEST_MAIN(StatusTrayTest)
#include "status_tray_test.moc"
