// Renders the settings page, the question dialog, the diagnostics dialog and a notice as
// they appear over a window, and compares each with its reviewed reference picture in
// reference/. A mismatch writes this run's picture and a difference picture to
// picture-differences/ in the test's working folder; PELINOR_UPDATE_PICTURES=1 writes
// new references after review. With PELINOR_PICTURES_DIR set, every picture is also
// written there.
#include "pages_rig.h"
#include "picture_compare.h"
#include "shown_widget.h"

#include "shell/corvane_app.h"
#include "ui/dialogs/confirm.h"
#include "ui/dialogs/diagnostics_dialog.h"
#include "ui/dialogs/dns_results_dialog.h"
#include "ui/dialogs/toast.h"
#include "services/background_mode.h"
#include "ui/settings_page/settings_page.h"
#include "ui/tray/status_tray.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/palette.h"
#include "core/models/local_options.h"

#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace pages_test;

namespace {

// The window as drawn, with its dialogs and notices (children of the window).
QImage composite(QWidget *window)
{
    return window->grab().toImage();
}

// The parameters are taken by value because a coroutine keeps its own copies in its frame. The
// strings stay valid while the question waits for an answer, after the caller's temporaries are
// gone.
QCoro::Task<> ask(QWidget *screen, QString title, QString message, QString ok)
{
    co_await confirm(screen, title, message, ok);
}

QCoro::Task<> diagnostics(QWidget *screen, AppServices services)
{
    co_await showDiagnosticsDialog(screen, services);
}

QCoro::Task<> dnsDialog(QWidget *screen, AppServices services, QList<DnsResult> results)
{
    co_await showDnsResultsDialog(screen, services, results);
}

// The caller names T, since no argument gives it, and checks the pointer with QVERIFY before
// sending keys or clicks to the widget.
template <typename T>
T *waitFor(QWidget *window)
{
    return waitForShown<T>(window);
}

} // namespace

class PicturesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        registerFonts();
        m_dir = qEnvironmentVariable("PELINOR_PICTURES_DIR");
        if (!m_dir.isEmpty())
            QVERIFY(QDir().mkpath(m_dir));
    }

    void settingsPage_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("wide") << 1280 << 900;
        QTest::newRow("narrow") << 560 << 900;
    }
    // Takes three pictures of one page at each width: as opened, with a notice, and under the
    // reset question. Each step clears away what the one before left on the page, or it would be
    // drawn into the next picture.
    void settingsPage()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        toasts::clear();
        PagesRig rig;
        // Declared after the rig and so destroyed before it; the services it is given point into
        // the rig.
        SettingsPage page(rig.services());
        page.resize(width, height);
        page.show();
        QCoreApplication::processEvents();
        save(composite(&page), QStringLiteral("settings-page-%1.png").arg(width));

        // A refused value: the notice over the page.
        page.input(QStringLiteral("Idle"))->setText(QStringLiteral("1"));
        // Idle takes 2 to 600, so the 1 set above is refused and the page stays open to be drawn
        // with its notice.
        QTest::mouseClick(page.saveButton(), Qt::LeftButton);
        QTRY_VERIFY(toasts::shownWidget());
        save(composite(&page), QStringLiteral("settings-page-notice-%1.png").arg(width));
        toasts::clear();

        QTest::mouseClick(page.resetButton(), Qt::LeftButton);
        ConfirmDialog *question = waitFor<ConfirmDialog>(&page);
        QVERIFY(question);
        // A focused button can be drawn with a focus mark; without focus the picture shows the
        // plain button.
        question->okButton()->clearFocus();
        save(composite(&page), QStringLiteral("settings-reset-question-%1.png").arg(width));
        // Escape answers the question without a reset. The wait below lets the dialog go before
        // the page and the rig are destroyed.
        QTest::keyClick(question, Qt::Key_Escape);
        QTRY_VERIFY(!page.findChild<ConfirmDialog *>());
    }

    // The background options at the end of the page, with a tray and (narrow) without.
    void settingsBackground_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("trayAvailable");
        QTest::newRow("wide, tray") << 1280 << true;
        QTest::newRow("narrow, no tray") << 560 << false;
    }
    void settingsBackground()
    {
        QFETCH(int, width);
        QFETCH(bool, trayAvailable);
        QTemporaryDir config;
        // Code that finds its configuration folder through this variable now gets the empty
        // temporary one, so the picture does not depend on the account that runs the test.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        PagesRig rig;
        LocalOptionsStore options(rig.dir.path());
        BackgroundMode background(trayAvailable, false);
        background.setKeepMonitoring(true);
        // A copy of the rig's services, completed with the two objects the rig leaves out. Both
        // are declared before the page and so outlive it.
        AppServices services = rig.services();
        services.options = &options;
        services.background = &background;
        SettingsPage page(services);
        page.resize(width, 900);
        page.show();
        QCoreApplication::processEvents();
        // The maximum is right only once the layout has run, hence the event pass before this
        // line. The pass after it lets the scrolled contents settle before the grab.
        page.scrollArea()->verticalScrollBar()->setValue(page.scrollArea()->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        // The two rows give settings-background-1280.png and settings-background-560-no-tray.png.
        save(composite(&page),
             QStringLiteral("settings-background-%1%2.png").arg(width).arg(trayAvailable ? "" : "-no-tray"));
        // Reached even when the picture differs: a failed QVERIFY inside save() returns from
        // save() only, not from this method.
        qunsetenv("XDG_CONFIG_HOME");
    }

    // The tray's menu as it pops up while monitoring is off, and the icon in four states.
    void trayMenu()
    {
        PagesRig rig;
        BackgroundMode background(true, false);
        AppServices services = rig.services();
        services.background = &background;
        StatusTray tray(services, true);
#ifndef Q_OS_WIN
        // Drawn by the platform's own menu style: the Linux one is the reference.
        tray.menu()->adjustSize();
        // The menu is grabbed without being popped up, so it needs adjustSize() first to take the
        // size of its entries.
        save(tray.menu()->grab().toImage(), QStringLiteral("tray-menu.png"));
#endif
        // Four cells of 40 by 40, each with a 32 pixel icon and a margin of 4: the icons start at
        // x = 4, 44, 84 and 124, and the last ends at 156 of 160. A new QImage holds undefined
        // pixels, so it is filled before anything is drawn.
        QImage icons(4 * 40, 40, QImage::Format_ARGB32);
        icons.fill(C::background);
        QPainter painter(&icons);
        int x = 4;
        for (const NetState state : {NetState::stopped, NetState::normal, NetState::unstable, NetState::offline}) {
            painter.drawPixmap(x, 4, trayPicture(state).pixmap(32, 32));
            x += 40;
        }
        // Ends the painting before the image is read, so the comparison sees finished pixels.
        painter.end();
        save(icons, QStringLiteral("tray-icons.png"));
    }

    void questionWithLineBreaks()
    {
        QWidget window;
        window.setPalette(themePalette());
        window.setAutoFillBackground(true);
        window.resize(900, 640);
        window.show();
        // A QCoro task starts running when it is called, so the question comes up without anything
        // awaiting the task here.
        auto task = ask(&window, QStringLiteral("Change DNS to Cloudflare?"),
                        QStringLiteral("This sets DNS on \"Wi-Fi\" to 1.1.1.1 and 1.0.0.1.\n\n"
                                       "The system will ask for administrator permission. Your current settings "
                                       "(automatic / DHCP) are saved so you can restore them at any time."),
                        QStringLiteral("Change DNS"));
        ConfirmDialog *question = waitFor<ConfirmDialog>(&window);
        QVERIFY(question);
        save(composite(&window), QStringLiteral("confirm-dialog.png"));
        QTest::keyClick(question, Qt::Key_Escape);
        QTRY_VERIFY(!window.findChild<ConfirmDialog *>());
    }

    // The row's name becomes part of the picture's file name, so a renamed row needs its reference
    // renamed too. Rows with `known` false get no network description and press no buttons.
    void diagnosticsDialog_data()
    {
        QTest::addColumn<bool>("known");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("locationDenied");
        QTest::addColumn<bool>("traced");
        QTest::newRow("wifi") << true << 900 << 760 << false << false;
        QTest::newRow("unknown-short-window") << false << 900 << 420 << false << false;
        QTest::newRow("wifi-narrow-window") << true << 480 << 640 << false << false;
        // Windows withheld the Wi-Fi details: the sentence fits its row.
        QTest::newRow("wifi-location-denied") << true << 900 << 760 << true << false;
        // A path traced with loss from the provider's edge, in a window tall enough for it.
        QTest::newRow("traced") << true << 900 << 1100 << false << true;
    }
    void diagnosticsDialog()
    {
#ifdef Q_OS_WIN
        QSKIP("the references show the Linux dialog's words (its title and commands)");
#endif
        QFETCH(bool, known);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, locationDenied);
        QFETCH(bool, traced);
        // Also keeps the wait for the flush notice honest: a notice left by an earlier row would
        // satisfy it at once.
        toasts::clear();
        PagesRig rig;
        // Set for every row but drawn only in the traced one, as the trace runs when its button is
        // pressed.
        rig.traceResult = samples::lossyPath(3);
        if (known) {
            NetworkInfo info = samples::homeWifi();
            if (locationDenied) {
                info.name = QStringLiteral("Wi-Fi");
                info.signalPct.reset();
                info.wlanLocationDenied = true;
            }
            rig.setInfo(info);
        }
        rig.pingResult = PingResult{5, {1.2, 2.4, 3.1, 4.0}};
        QWidget window;
        window.setPalette(themePalette());
        window.setAutoFillBackground(true);
        window.resize(width, height);
        window.show();
        auto task = diagnostics(&window, rig.services());
        DiagnosticsDialog *dialog = waitFor<DiagnosticsDialog>(&window);
        QVERIFY(dialog);
        if (known) {
            // Has to be in place before the test button is pressed, so that the press gets this
            // fixed answer.
            dialog->setHttpCheck([] { return ready(HttpCheck::captivePortal); });
            QTest::mouseClick(dialog->testButton(), Qt::LeftButton);
            QTRY_VERIFY(dialog->httpText().has_value());
            QTest::mouseClick(dialog->flushButton(), Qt::LeftButton);
            QTRY_VERIFY(toasts::shownWidget());
        }
        if (traced) {
            QTest::mouseClick(dialog->traceButton(), Qt::LeftButton);
            // The rig's trace has no gate set here, so it answers without waiting and tracing()
            // soon turns false.
            QTRY_VERIFY(!dialog->tracing());
            // The scroll bars settle on the next pass of the event loop.
            QCoreApplication::processEvents();
            dialog->traceButton()->clearFocus();
        }
        dialog->testButton()->clearFocus();
        dialog->flushButton()->clearFocus();
        save(composite(&window), QStringLiteral("diagnostics-%1.png").arg(QString::fromLatin1(QTest::currentDataTag())));
        dialog->close();
    }

    // Sorted, the answers of the first three servers have the medians 12, 18 and 30. An absent
    // value is a query without an answer: one of Google's five, and all of Quad9's, which shows
    // how a server without any figure is drawn.
    void dnsResults()
    {
        // Fastest first, as the benchmark gives them.
        dnsPicture({{QStringLiteral("Cloudflare"), QStringLiteral("1.1.1.1"), {12, 14, 11, 13, 12}},
                    {QStringLiteral("Google"), QStringLiteral("8.8.8.8"), {18, 17, std::nullopt, 19, 18}},
                    {QStringLiteral("Current (system)"), QStringLiteral("192.168.1.1"), {31, 29, 30, 35, 28}},
                    {QStringLiteral("Quad9"), QStringLiteral("9.9.9.9"),
                     {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}}},
                   QStringLiteral("dns-results.png"));
    }

    // The same with the fresh names timed: each median keeps its place, the uncached
    // figure under it.
    void dnsResultsUncached()
    {
        // The value after each list is the uncached figure. Quad9 has none, so its row is drawn
        // without one.
        dnsPicture({{QStringLiteral("Cloudflare"), QStringLiteral("1.1.1.1"), {12, 14, 11, 13, 12}, 38},
                    {QStringLiteral("Google"), QStringLiteral("8.8.8.8"), {18, 17, std::nullopt, 19, 18}, 61},
                    {QStringLiteral("Current (system)"), QStringLiteral("192.168.1.1"), {31, 29, 30, 35, 28}, 245},
                    {QStringLiteral("Quad9"), QStringLiteral("9.9.9.9"),
                     {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}}},
                   QStringLiteral("dns-results-uncached.png"));
    }

private:
    // Shared by both DNS pictures. The results may be a temporary of the caller, because
    // dnsDialog() takes its list by value and keeps it for as long as the dialog is open.
    void dnsPicture(const QList<DnsResult> &results, const QString &name)
    {
        toasts::clear();
        PagesRig rig;
        rig.setInfo(samples::homeWifi());
        QWidget window;
        window.setPalette(themePalette());
        window.setAutoFillBackground(true);
        window.resize(900, 760);
        window.show();
        auto task = dnsDialog(&window, rig.services(), results);
        DnsDialog *dialog = waitFor<DnsDialog>(&window);
        QVERIFY(dialog);
        save(composite(&window), name);
        dialog->close();
    }

    // Writes the optional copy before comparing, so a picture that fails the comparison is still
    // in the chosen folder.
    void save(const QImage &image, const QString &name)
    {
        QVERIFY(!image.isNull());
        if (!m_dir.isEmpty()) {
            const QString file = QDir(m_dir).filePath(name);
            QVERIFY2(image.save(file), qPrintable(file));
        }
        // An empty text means the picture matches; otherwise it is the message the test fails
        // with.
        const QString problem =
            checkPicture(image, QStringLiteral(QT_TESTCASE_SOURCEDIR "/reference"),
                         QDir::current().filePath(QStringLiteral("picture-differences")), name);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // Set once in initTestCase(); empty means that no extra copies are written.
    QString m_dir;
};

QTEST_MAIN(PicturesTest)
#include "pages_pictures_test.moc"
