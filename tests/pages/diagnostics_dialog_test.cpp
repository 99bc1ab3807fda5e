// The diagnostics dialog: its rows as a pure function, then the real dialog offscreen,
// driven by clicks, over a recording bridge and scripted router pings.
#include "pages_rig.h"

#include "http_test_server.h"
#include "shown_widget.h"
#include "net/probe/http204.h"
#include "ui/dialogs/confirm.h"
#include "ui/dialogs/diagnostics_dialog.h"
#include "ui/dialogs/toast.h"
#include "ui/platform_words.h"
#include "ui/widgets/fonts.h"

#include <QAccessible>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTcpServer>

using namespace pages_test;

namespace {

// Builds a scripted ping result. The times are the replies that came back, so ping(5, {1, 2, 3,
// 4}) stands for five sent and one lost.
PingResult ping(int sent, QList<double> times)
{
    PingResult r;
    r.sent = sent;
    r.timesMs = times;
    return r;
}

// Returns the value of the first row with this label. The marker for an absent label keeps a lost
// row from passing as an empty value and shows up readably in a failed comparison.
QString rowValue(const QList<QPair<QString, QString>> &rows, const QString &label)
{
    for (const auto &row : rows)
        if (row.first == label)
            return row.second;
    return QStringLiteral("<missing>");
}

// A shown main window and a diagnostics dialog opened over it, as the flow opens it.
struct Opened
{
    // Owns the dialog through Qt's parent and child relation. Members are destroyed in reverse
    // order, so the task handle goes before the window.
    std::unique_ptr<QWidget> window;
    // Becomes null by itself when the dialog is deleted, which the tests use to see that closing
    // has deleted it.
    QPointer<DiagnosticsDialog> dialog;
    // Shared with the coroutine, so the flag is still there to be set if the flow ends after this
    // struct is gone.
    std::shared_ptr<bool> done = std::make_shared<bool>(false);
    QCoro::Task<> task;
};

// Sets the flag once the dialog flow has returned, which is how tests see that closing ended it.
// Parameters are by value because the coroutine outlives the call.
QCoro::Task<> showAndMark(QWidget *screen, AppServices services, std::shared_ptr<bool> done)
{
    co_await showDiagnosticsDialog(screen, services);
    *done = true;
}

// Opens the dialog over a new 900 by 700 window, using the rig's services. The rig is taken by
// reference and has to outlive the result; what the dialog should show at first is set on the rig
// beforehand.
std::unique_ptr<Opened> open(PagesRig &rig)
{
    auto opened = std::make_unique<Opened>();
    opened->window = std::make_unique<QWidget>();
    opened->window->resize(900, 700);
    opened->window->show();
    opened->task = showAndMark(opened->window.get(), rig.services(), opened->done);
    // A plain pointer for the search below; ownership stays with the struct.
    QWidget *window = opened->window.get();
    // Callers check the dialog; a flow that never opened it leaves it null.
    if (!QTest::qWaitFor([&] { return (opened->dialog = window->findChild<DiagnosticsDialog *>()) != nullptr; }, 1000))
        qWarning("the diagnostics dialog did not open");
    return opened;
}

// An HTTP check that gives its result once the gate is completed. It lets a test look at the
// dialog, or close it, while the check is still pending, without depending on timing.
QCoro::Task<HttpCheck> heldCheck(std::shared_ptr<Completion> gate, HttpCheck result)
{
    co_await gate->wait();
    co_return result;
}

// The log keeps its newest entry first. An empty log gives an empty string, so a waiting
// comparison can poll before anything has been written.
QString newestLine(const AppLog &log)
{
    return log.entries().isEmpty() ? QString() : log.entries().first().message;
}

} // namespace

// Each test builds its own rig, so bridge calls, engine state and log start afresh with it. A
// click starts work that ends in the event loop, so results are awaited with the QTRY macros,
// while plain comparisons are for what must hold at once.
class DiagnosticsDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { registerFonts(); }
    // Notices are shared by the whole program and several tests compare the complete history, so
    // none may be left over from an earlier test.
    void init() { toasts::clear(); }

    // Each row checks one label of the table for one network and one optional router ping.
    void rows_data()
    {
        QTest::addColumn<NetworkInfo>("info");
        QTest::addColumn<std::optional<PingResult>>("gatewayPing");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("value");
        // QtTest checks that a value has exactly its column's type, so the empty ping needs a
        // typed variable; a bare std::nullopt would not match.
        const std::optional<PingResult> none;
        QTest::newRow("wifi signal") << samples::homeWifi() << none << "Signal" << "86%";
        QTest::newRow("link rate rounded") << samples::homeWifi() << none << "Link rate" << "867 Mbps";
        QTest::newRow("connection label") << samples::homeWifi() << none << "Connection" << "Wi-Fi";
        QTest::newRow("dns servers joined") << samples::homeWifi() << none << "DNS servers" << "192.168.1.1, 1.1.1.1";
        QTest::newRow("dns automatic") << samples::homeWifi() << none << "DNS mode" << "Automatic (DHCP)";
        QTest::newRow("os internet yes") << samples::homeWifi() << none << "OS says internet" << "Yes";
        QTest::newRow("metered on wifi") << samples::homeWifi() << none << "Metered" << "N/A";
        QTest::newRow("ethernet signal") << samples::staticEthernet() << none << "Signal" << "N/A";
        NetworkInfo withheld = samples::homeWifi();
        withheld.signalPct.reset();
        // With this flag set, the missing signal is explained by the permission text. The Ethernet
        // row, also without a signal, shows N/A.
        withheld.wlanLocationDenied = true;
        QTest::newRow("wifi details withheld by Windows")
            << withheld << none << "Signal" << "Windows needs location permission to show Wi-Fi details";
        QTest::newRow("ethernet metered") << samples::staticEthernet() << none << "Metered" << "N/A";
        QTest::newRow("ethernet dns manual") << samples::staticEthernet() << none << "DNS mode" << "Manual";
        QTest::newRow("os internet no") << samples::staticEthernet() << none << "OS says internet" << "No";
        QTest::newRow("no gateway") << samples::staticEthernet() << none << "Gateway (router)" << "N/A";
        QTest::newRow("no dns servers") << samples::staticEthernet() << none << "DNS servers" << "N/A";
        QTest::newRow("unknown type") << unknownInfo() << none << "Connection" << "Unknown";
        QTest::newRow("dns mode absent") << unknownInfo() << none << "DNS mode" << "N/A";
        QTest::newRow("os internet absent") << unknownInfo() << none << "OS says internet" << "N/A";
        QTest::newRow("name absent") << unknownInfo() << none << "Name" << "N/A";
        QTest::newRow("disconnected") << noneInfo() << none << "Connection" << "Disconnected";
        QTest::newRow("ping not run") << samples::homeWifi() << none << "Router ping" << "Not run";
        // The average covers the replies that came: (1 + 2 + 3 + 4) / 4 = 2.5. The loss counts
        // what was sent: 1 of 5 is 20%. Below 10 ms one decimal is shown.
        QTest::newRow("ping 4 of 5 below 10 ms")
            << samples::homeWifi() << std::optional<PingResult>(ping(5, {1, 2, 3, 4})) << "Router ping" << "2.5 ms avg, 20% loss";
        // 12 + 14 + 16 is 42, and 42 / 3 = 14, shown without a decimal from 10 ms on. One of four
        // lost is 25%.
        QTest::newRow("ping 3 of 4 from 10 ms")
            << samples::homeWifi() << std::optional<PingResult>(ping(4, {12, 14, 16})) << "Router ping" << "14 ms avg, 25% loss";
        // A ping that ran without replies has no average to show, and it must also read
        // differently from one that was not run.
        QTest::newRow("ping no reply")
            << samples::homeWifi() << std::optional<PingResult>(ping(5, {})) << "Router ping" << "No reply (router may block ping)";
        QTest::newRow("http not run") << samples::homeWifi() << none << "HTTP check" << "Not run";
    }
    void rows()
    {
        QFETCH(NetworkInfo, info);
        QFETCH(std::optional<PingResult>, gatewayPing);
        QFETCH(QString, label);
        QFETCH(QString, value);
        const auto rows = diagnosticsRows(info, gatewayPing, std::nullopt);
        // The number of rows does not depend on the network: an absent value is shown as N/A or a
        // similar text and its row stays.
        QCOMPARE(rows.size(), 13);
        QCOMPARE(rowValue(rows, label), value);
    }

    void dialogShowsEveryRowSelectable()
    {
        PagesRig rig;
        // Wired, with no gateway known, which is why the test button has to be disabled below.
        rig.setInfo(samples::staticEthernet());
        auto opened = open(rig);
        QVERIFY(opened->dialog);
        DiagnosticsDialog *dialog = opened->dialog;
        QVERIFY(!dialog->isWindow());
        QCOMPARE(dialog->geometry(), dialog->parentWidget()->rect());
        QCOMPARE(dialog->windowTitle(), diagnosticsTitle());
        QCOMPARE(QAccessible::queryAccessibleInterface(dialog)->text(QAccessible::Name), diagnosticsTitle());
        const QStringList expected = {"Connection", "Name", "Details", "Signal", "Link rate", "Metered",
                                      "Local IP", "Gateway (router)", "DNS servers", "DNS mode",
                                      "OS says internet", "Router ping", "HTTP check"};
        // Compares the complete list, so the order of the rows is fixed as well as their names.
        QCOMPARE(dialog->labels(), expected);
        for (const QString &label : expected)
            QVERIFY2(dialog->valueLabel(label)->textInteractionFlags() & Qt::TextSelectableByMouse, qPrintable(label));
        QCOMPARE(dialog->valueOf(QStringLiteral("Link rate")), QStringLiteral("1000 Mbps"));
        QCOMPARE(dialog->valueOf(QStringLiteral("HTTP check")), QStringLiteral("Not run"));
        // Body 520 wide; buttons in order, Close filled and default.
        QCOMPARE(dialog->findChild<QScrollArea *>()->width(), DiagnosticsDialog::bodyWidth);
        QCOMPARE(dialog->testButton()->text(), QStringLiteral("Test router && HTTP")); // shown as one "&"
        QVERIFY(!dialog->testButton()->isEnabled()); // no gateway known
        QVERIFY(dialog->flushButton()->isEnabled());
        QVERIFY(dialog->settingsButton()->isEnabled());
        QVERIFY(dialog->closeButton()->isDefault());
        // Positions are mapped to the dialog so that the four can be compared whatever widgets the
        // buttons sit in.
        const int x1 = dialog->testButton()->mapTo(dialog, QPoint()).x();
        const int x2 = dialog->flushButton()->mapTo(dialog, QPoint()).x();
        const int x3 = dialog->settingsButton()->mapTo(dialog, QPoint()).x();
        const int x4 = dialog->closeButton()->mapTo(dialog, QPoint()).x();
        QVERIFY(x1 < x2 && x2 < x3 && x3 < x4);
        QVERIFY(dialog->closeButton()->geometry().right() <= dialog->card()->width());

        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(*opened->done);
    }

    // A DNS change in force can be undone from here too, next to the DNS servers; once
    // undone (or with nothing changed) there is no such button.
    void restoreDnsBesideTheServers()
    {
        // The stored backup is what makes the restore button appear, so it has to be in the
        // settings before the rig is built from them.
        Settings settings;
        settings.dnsBackup = QJsonObject{{QStringLiteral("index"), 4},
                                         {QStringLiteral("static"), false},
                                         {QStringLiteral("servers"), QJsonArray{QStringLiteral("10.0.0.53")}}};
        PagesRig rig(settings);
        // The servers in force differ from those in the backup, as they would after a DNS change.
        NetworkInfo changed = samples::officeEthernet();
        changed.dnsServers = {QStringLiteral("9.9.9.9"), QStringLiteral("149.112.112.112")};
        rig.setInfo(changed);
        rig.bridge.automaticDns = {QStringLiteral("10.0.0.53")};
        auto opened = open(rig);
        QVERIFY(opened->dialog);
        QPushButton *restore = opened->dialog->restoreDnsButton();
        QVERIFY(restore->isVisible());
        QCOMPARE(restore->text(), QStringLiteral("Restore previous DNS"));
        // Saves a picture of the dialog when the variable names a folder; unset or empty, the step
        // is skipped.
        if (const QString folder = qEnvironmentVariable("PELINOR_SHOTS"); !folder.isEmpty())
            QVERIFY(opened->dialog->grab().save(QDir(folder).filePath(QStringLiteral("diagnostics-restore-dns.png"))));
        // On the row of the DNS servers.
        const QLabel *servers = opened->dialog->valueLabel(QStringLiteral("DNS servers"));
        // Despite its name this is the top edge of the servers label, in dialog coordinates. Top
        // is compared with top, so tops of 200 and 206 count as one row and a gap of 12 or more
        // does not.
        const int rowMiddle = servers->mapTo(opened->dialog, servers->rect().topLeft()).y();
        const int buttonTop = restore->mapTo(opened->dialog, QPoint()).y();
        QVERIFY2(qAbs(buttonTop - rowMiddle) < 12, qPrintable(QStringLiteral("%1 %2").arg(buttonTop).arg(rowMiddle)));

        QTest::mouseClick(restore, Qt::LeftButton);
        // The question is looked for under the main window, not inside the diagnostics dialog.
        ConfirmDialog *question = waitForShown<ConfirmDialog>(opened->window.get());
        QVERIFY(question);
        QCOMPARE(question->windowTitle(), QStringLiteral("Restore previous DNS?"));
        QTest::mouseClick(question->okButton(), Qt::LeftButton);
        QTRY_COMPARE(rig.bridge.calls.size(), 1);
        // The backup has "static" set to false, so restoring means a reset to automatic DNS and
        // not setting the old servers by hand.
        QCOMPARE(rig.bridge.calls.first().op, QStringLiteral("resetDns"));
        // The button goes away while the dialog stays open. The backup must be gone as well, or
        // the same restore would be offered again.
        QTRY_VERIFY(!restore->isVisible());
        QVERIFY(!rig.engine->settings().dnsBackup);
        QCOMPARE(toasts::history(), QStringList{QStringLiteral("Previous DNS settings restored.")});
    }

    void escapeAndClickOutsideClose()
    {
        PagesRig rig;
        auto first = open(rig);
        QVERIFY(first->dialog);
        QTest::keyClick(first->dialog, Qt::Key_Escape);
        QTRY_VERIFY(*first->done);

        // A second window over the same rig, so the first dialog's end leaves nothing behind that
        // would keep the next one from opening.
        auto second = open(rig);
        QVERIFY(second->dialog);
        QTest::mouseClick(second->dialog, Qt::LeftButton, {}, QPoint(3, 3));
        QTRY_VERIFY(*second->done);
    }

    void routerAndHttpTest()
    {
        PagesRig rig;
        rig.setInfo(samples::homeWifi());
        // Scripted before the dialog opens; the button's click picks it up instead of pinging a
        // real router.
        rig.pingResult = ping(5, {1, 2, 3, 4});
        auto opened = open(rig);
        DiagnosticsDialog *dialog = opened->dialog;
        QVERIFY(dialog);
        const auto gate = std::make_shared<Completion>();
        // Replaces the real HTTP check with one that waits on the gate, holding the dialog in its
        // busy state for the checks below.
        dialog->setHttpCheck([gate] { return heldCheck(gate, HttpCheck::ok); });
        // The log size and check count from before the test; both must be the same afterwards, as
        // a test run by hand is neither logged nor counted as a connection check.
        const int logLines = rig.log.entries().size();
        const qint64 checks = rig.engine->checksSent();

        QVERIFY(dialog->testButton()->isEnabled());
        QTest::mouseClick(dialog->testButton(), Qt::LeftButton);
        // Compared without waiting: the click handler has to change the text and disable the
        // button before it first suspends, or a quick second press could get through.
        QCOMPARE(dialog->testButton()->text(), QStringLiteral("Testing..."));
        QVERIFY(!dialog->testButton()->isEnabled());
        // A second press while busy does nothing.
        QTest::mouseClick(dialog->testButton(), Qt::LeftButton);
        gate->complete();
        QTRY_COMPARE(dialog->valueOf(QStringLiteral("HTTP check")), QStringLiteral("OK (HTTP 204)"));
        QCOMPARE(dialog->valueOf(QStringLiteral("Router ping")), QStringLiteral("2.5 ms avg, 20% loss"));
        QCOMPARE(dialog->testButton()->text(), QStringLiteral("Test router && HTTP")); // shown as one "&"
        QVERIFY(dialog->testButton()->isEnabled());
        // One entry after two presses: the router was pinged once, with five packets.
        QCOMPARE(rig.pinged, QStringList{QStringLiteral("192.168.1.1 x5")});
        // The result goes to the engine as well as to the row, so it is still known after the
        // dialog has closed.
        QVERIFY(rig.engine->gatewayPing().has_value());
        QCOMPARE(rig.log.entries().size(), logLines);
        QCOMPARE(rig.engine->checksSent(), checks);
        dialog->close();
        QTRY_VERIFY(*opened->done);
    }

    // Closing the dialog does not cancel the running test. The ping result must still reach the
    // engine, and the rest of the coroutine must not touch the deleted dialog.
    void testClosedWhileWaitingStoresPingShowsNothing()
    {
        PagesRig rig;
        rig.setInfo(samples::homeWifi());
        rig.pingResult = ping(5, {});
        auto opened = open(rig);
        const auto gate = std::make_shared<Completion>();
        opened->dialog->setHttpCheck([gate] { return heldCheck(gate, HttpCheck::failed); });
        QTest::mouseClick(opened->dialog->testButton(), Qt::LeftButton);
        QTest::mouseClick(opened->dialog->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(*opened->done);
        // The gate is opened after the dialog has really been deleted; otherwise the late result
        // would still find a live object.
        QTRY_VERIFY(!opened->dialog); // deleted on close
        gate->complete();
        QTRY_VERIFY(rig.engine->gatewayPing().has_value());
        // Zero replies is a stored result, different from the empty optional of a ping that was
        // not run.
        QCOMPARE(rig.engine->gatewayPing()->timesMs.size(), 0);
    }

    // The real HTTP check against local servers: 204, a redirect, a port nobody serves.
    void httpOutcomeTexts_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("text");
        QTest::newRow("204") << "/generate_204" << "OK (HTTP 204)";
        QTest::newRow("redirect") << "/portal" << "Intercepted: captive portal / sign-in page";
        // Not a path on the server but a marker, which the test swaps for the address of an unused
        // port.
        QTest::newRow("nobody listening") << "closed" << "Failed";
    }
    void httpOutcomeTexts()
    {
        QFETCH(QString, route);
        QFETCH(QString, text);
        HttpTestServer server;
        server.route(QStringLiteral("/generate_204"), {204, {}, {}, HttpTestServer::Behaviour::answer});
        server.route(QStringLiteral("/portal"),
                     {302, {{"Location", "http://portal.test/login"}}, {}, HttpTestServer::Behaviour::answer});
        QUrl url = server.url(route);
        if (route == QLatin1String("closed")) {
            QTcpServer probe;
            // Port 0 asks the system for any free port. The listener closes at the end of this
            // block, so a later connection to that port finds nobody.
            probe.listen(QHostAddress::LocalHost, 0);
            url = QUrl(QStringLiteral("http://127.0.0.1:%1/generate_204").arg(probe.serverPort()));
        } // the port is free again here

        PagesRig rig;
        rig.setInfo(samples::homeWifi());
        rig.pingResult = ping(5, {1, 1, 1, 1, 1});
        auto opened = open(rig);
        // The check gives up after two seconds, well inside the five seconds the test waits, so a
        // slow check ends with its own text and not with a test timeout.
        opened->dialog->setHttpCheck([url] { return http204(url, std::chrono::seconds(2)); });
        QTest::mouseClick(opened->dialog->testButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(opened->dialog->valueOf(QStringLiteral("HTTP check")), text, 5000);
        opened->dialog->close();
        QTRY_VERIFY(*opened->done);
    }

    // Each outcome of the bridge with the one text that must appear both in the log and as a
    // notice, and the log level that goes with it. The outcome travels as an int and is cast back
    // in the test.
    void flushOutcomes_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("text");
        QTest::addColumn<LogLevel>("level");
        QTest::newRow("success") << int(BridgeOutcome::success) << "DNS cache flushed." << LogLevel::good;
        QTest::newRow("failed") << int(BridgeOutcome::failed) << "ipconfig /flushdns failed (exit 1)" << LogLevel::error;
        QTest::newRow("cannot start") << int(BridgeOutcome::cannotStart) << "ipconfig could not be started" << LogLevel::error;
        // Having no cache is not a failure, so it is logged as information and not as an error.
        QTest::newRow("no cache to flush: information")
            << int(BridgeOutcome::noCache) << "This system keeps no DNS cache to flush." << LogLevel::info;
    }
    void flushOutcomes()
    {
        QFETCH(int, outcome);
        QFETCH(QString, text);
        QFETCH(LogLevel, level);
        PagesRig rig;
        rig.bridge.flushOutcome = BridgeOutcome(outcome);
        auto opened = open(rig);
        QTest::mouseClick(opened->dialog->flushButton(), Qt::LeftButton);
        // Waiting for the log line also waits for the bridge's answer; the comparisons after it
        // rely on that.
        QTRY_COMPARE(newestLine(rig.log), text);
        QCOMPARE(rig.log.entries().first().level, level);
        QCOMPARE(toasts::history(), QStringList{text});
        QCOMPARE(rig.bridge.ops(), QStringList{QStringLiteral("flushDns")});
        // The flush has no guard: a second press flushes again, told on its own.
        QTest::mouseClick(opened->dialog->flushButton(), Qt::LeftButton);
        // Both notices carry the same text, so the second press is recognised by the count.
        QTRY_COMPARE(toasts::history().size(), 2);
        QVERIFY(opened->dialog->isVisible());
        opened->dialog->close();
        QTRY_VERIFY(*opened->done);
    }

    void flushClosedWhileWaitingIsLoggedNotTold()
    {
        PagesRig rig;
        // The bridge and the test hold the same gate; the flush stays pending until the test
        // completes it.
        const auto gate = rig.bridge.changeGate = std::make_shared<Completion>();
        auto opened = open(rig);
        QTest::mouseClick(opened->dialog->flushButton(), Qt::LeftButton);
        QTest::keyClick(opened->dialog, Qt::Key_Escape);
        QTRY_VERIFY(*opened->done);
        gate->complete();
        // The flush was really carried out, so it is logged even with the dialog gone; a notice
        // would come up after the user has left, so there must be none.
        QTRY_COMPARE(newestLine(rig.log), QStringLiteral("DNS cache flushed."));
        QVERIFY(toasts::history().isEmpty());
    }

    // The notices expected for each outcome. An empty list means that success is silent.
    void networkSettings_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("opens") << int(BridgeOutcome::success) << QStringList();
        QTest::newRow("no tool can start") << int(BridgeOutcome::cannotStart)
                                           << QStringList{QStringLiteral("no network settings tool could be started")};
    }
    void networkSettings()
    {
        QFETCH(int, outcome);
        QFETCH(QStringList, told);
        PagesRig rig;
        rig.bridge.settingsOutcome = BridgeOutcome(outcome);
        // Taken before the dialog opens, so log lines caused by opening it would be noticed too.
        const int logLines = rig.log.entries().size();
        auto opened = open(rig);
        QCOMPARE(opened->dialog->settingsButton()->text(), QStringLiteral("Network settings"));
        QTest::mouseClick(opened->dialog->settingsButton(), Qt::LeftButton);
        QTRY_COMPARE(rig.bridge.ops(), QStringList{QStringLiteral("openNetworkSettings")});
        QTRY_COMPARE(toasts::history(), told);
        // One log line for each notice: success adds none, a tool that cannot start adds one.
        QCOMPARE(rig.log.entries().size(), logLines + told.size());
        if (!told.isEmpty())
            QCOMPARE(rig.log.entries().first().level, LogLevel::error);
        opened->dialog->close();
        QTRY_VERIFY(*opened->done);
    }

    void shortWindowScrollsTheTable()
    {
        PagesRig rig;
        auto opened = open(rig);
        QVERIFY(opened->dialog);
        // Shrinks the window before the second dialog is made, so that one is laid out in a short
        // window from the start. Resizing an open dialog is covered by the next test.
        opened->window->resize(900, 420);
        opened->dialog->close();
        QTRY_VERIFY(*opened->done);
        auto again = std::make_unique<Opened>();
        // Moves the same window into a new struct, because open() would make another one at full
        // size. The first struct no longer has a window after this.
        again->window = std::move(opened->window);
        again->task = showAndMark(again->window.get(), rig.services(), again->done);
        QTRY_VERIFY(again->window->findChild<DiagnosticsDialog *>());
        DiagnosticsDialog *dialog = again->window->findChild<DiagnosticsDialog *>();
        QCoreApplication::processEvents();
        QVERIFY(dialog->card()->height() <= 420);
        QScrollArea *scroll = dialog->findChild<QScrollArea *>();
        // A maximum above zero means the table is taller than its visible part. The range is set
        // during layout, so it is awaited.
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
        QVERIFY(scroll->verticalScrollBar()->isVisible());
        dialog->close();
        QTRY_VERIFY(*again->done);
    }

    void cardStaysInsideTheWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("wide") << QSize(900, 700);
        // 480 is less than the 520 of the table body, so the card cannot keep its preferred width
        // and has to shrink.
        QTest::newRow("narrow") << QSize(480, 700);
        QTest::newRow("narrow and short") << QSize(480, 420);
    }
    void cardStaysInsideTheWindow()
    {
        QFETCH(QSize, size);
        PagesRig rig;
        rig.setInfo(samples::homeWifi());
        auto opened = open(rig);
        QVERIFY(opened->dialog);
        DiagnosticsDialog *dialog = opened->dialog;
        // Resized while open: the dialog follows the window.
        opened->window->resize(size);
        // The dialog learns of the new size through an event, so its geometry is awaited; the
        // events processed next let the card inside it settle.
        QTRY_COMPARE(dialog->geometry(), opened->window->rect());
        QCoreApplication::processEvents();
        const QRect card = dialog->card()->geometry();
        QVERIFY2(dialog->rect().contains(card), qPrintable(QStringLiteral("card %1,%2 %3x%4")
                                                               .arg(card.x())
                                                               .arg(card.y())
                                                               .arg(card.width())
                                                               .arg(card.height())));
        // The upper limit for a wide window: the body plus one inset on each side. The card must
        // not stretch with the window.
        QVERIFY(card.width() <= DiagnosticsDialog::bodyWidth + 2 * OverlayDialog::cardInsets);
        for (QPushButton *b : {dialog->testButton(), dialog->flushButton(), dialog->settingsButton(),
                               dialog->closeButton()}) {
            // The button's rectangle in card coordinates. Being inside the card's own rectangle
            // means no button is cut off, even in the narrow windows.
            const QRect inCard(b->mapTo(dialog->card(), QPoint()), b->size());
            QVERIFY2(dialog->card()->rect().contains(inCard), qPrintable(b->text()));
        }
        dialog->close();
        QTRY_VERIFY(*opened->done);
    }

    void noScreenOpensNothing()
    {
        PagesRig rig;
        auto done = std::make_shared<bool>(false);
        auto task = showAndMark(nullptr, rig.services(), done);
        // With a null screen the flow returns without suspending, so the flag is set before any
        // event is processed.
        QVERIFY(*done);
    }
};

// Makes the QApplication and runs the slots above. The moc output is included after the class
// because the class is declared in this source file and not in a header.
QTEST_MAIN(DiagnosticsDialogTest)
#include "diagnostics_dialog_test.moc"
