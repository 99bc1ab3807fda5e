// The three flows over the real engine on test parts, with real questions, notices and
// dialogs offscreen.
#include "flows_rig.h"

#include "ui/dialogs/diagnostics_dialog.h"
#include "ui/dialogs/dns_results_dialog.h"
#include "ui/dialogs/tool_flows.h"

#include <QStackedWidget>
#include <QVBoxLayout>

using namespace flows_testing;

namespace {
// Every other setting keeps its default, so a test built on this differs from a plain rig only in
// the metered budget, given in megabytes.
Settings meteredAt(int mb)
{
    Settings s;
    s.meteredBudgetMb = mb;
    return s;
}

// Built anew on each call, so a test can hand one copy to the rig and compare what comes out
// against another by value.
QList<DnsResult> someResults()
{
    return {DnsResult{QStringLiteral("Current (system)"), QStringLiteral("192.168.1.1"), {30, 30, 30, 30, 30}},
            DnsResult{QStringLiteral("Google"), QStringLiteral("8.8.8.8"), {12, 12, 12, 12, 12}}};
}

// How the starting screen goes away while a test runs.
enum class Gone { deleted, windowClosed, coveredByPage };

// Each case uses only one of the first three arguments. After the deleted case the caller's
// pointer to the screen dangles and must not be used again.
void takeAway(FlowRig &rig, QWidget *screen, QStackedWidget *stack, Gone how)
{
    switch (how) {
    case Gone::deleted:
        delete screen;
        break;
    case Gone::windowClosed:
        rig.screen->close();
        break;
    case Gone::coveredByPage:
        // Index 1 is the blank page the test adds after the dashboard. Showing it hides the
        // dashboard but leaves it alive.
        stack->setCurrentIndex(1);
        break;
    }
    // Pending events are handled here, so the change has taken effect before the caller lets the
    // running tests finish.
    QCoreApplication::processEvents();
}
} // namespace

// Lets the enum travel through the QTest data table and QFETCH. The macro has to stand at global
// scope, hence its place after the namespace closes.
Q_DECLARE_METATYPE(Gone)

class ToolFlowsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { registerFonts(); }

    void dataFigure_data()
    {
        QTest::addColumn<int>("mb");
        QTest::addColumn<QString>("figure");
        // The figure is one and a half times the budget: 8 gives 12 and 40 gives 60, with no
        // rounding needed.
        QTest::newRow("8 MB gives 12") << 8 << "12";
        QTest::newRow("1 MB gives 2 (a half upwards)") << 1 << "2";
        // 3 MB comes to 4.5. This row tells rounding a half up (5) from rounding a half to even
        // (4); for 1 MB, at 1.5, both would give 2.
        QTest::newRow("3 MB gives 5 (a half upwards)") << 3 << "5";
        QTest::newRow("40 MB gives 60") << 40 << "60";
    }
    void dataFigure()
    {
        QFETCH(int, mb);
        QFETCH(QString, figure);
        QCOMPARE(speedDataFigure(qint64(mb) * 1048576), figure);
    }

    // Only mobile data and a connection marked metered ask first; without a yes nothing
    // is measured.
    void mobileDataQuestion_data()
    {
        QTest::addColumn<QString>("network"); // "wifi", "cellular", "metered wifi"
        QTest::addColumn<int>("meteredMb");
        QTest::addColumn<QString>("answer"); // "yes", "cancel", "escape", "outside", "-" (no question)
        QTest::addColumn<QString>("figure");
        QTest::newRow("wifi: no question") << "wifi" << 8 << "-" << "";
        QTest::newRow("cellular, continue") << "cellular" << 8 << "yes" << "12";
        QTest::newRow("cellular, 1 MB") << "cellular" << 1 << "yes" << "2";
        // The refusing rows need a figure as well, because the question's text is checked before
        // it is answered.
        QTest::newRow("cellular, cancel") << "cellular" << 8 << "cancel" << "12";
        QTest::newRow("cellular, escape") << "cellular" << 8 << "escape" << "12";
        QTest::newRow("cellular, click outside") << "cellular" << 8 << "outside" << "12";
        QTest::newRow("metered wifi, continue") << "metered wifi" << 8 << "yes" << "12";
        QTest::newRow("metered wifi, cancel") << "metered wifi" << 1 << "cancel" << "2";
    }
    void mobileDataQuestion()
    {
        QFETCH(QString, network);
        QFETCH(int, meteredMb);
        QFETCH(QString, answer);
        QFETCH(QString, figure);
        const bool cellular = network == QLatin1String("cellular");
        NetworkInfo info = cellular ? samples::cellular() : samples::routerWifi();
        // This overwrites the flag for every row, so the cellular rows run with metered false and
        // show that mobile data alone is enough to raise the question.
        info.metered = network == QLatin1String("metered wifi");
        FlowRig rig(meteredAt(meteredMb), info);
        // The flow is kept and not awaited yet, since it cannot finish until the question below
        // has been answered.
        auto flow = runSpeedTestFlow(rig.screen.get(), rig.services());
        if (answer != QLatin1String("-")) {
            ConfirmDialog *q = waitForWindow<ConfirmDialog>();
            QVERIFY(q);
            QCOMPARE(q->windowTitle(), cellular ? QStringLiteral("Use mobile data?")
                                                : QStringLiteral("Use metered connection?"));
            QCOMPARE(q->message(), QStringLiteral("You are on a metered connection. The speed test downloads and "
                                                  "uploads up to ")
                                       + figure + QStringLiteral(" MB of test data from ") + speedTestHost()
                                       + QStringLiteral(" (limit adjustable in Settings)."));
            QCOMPARE(q->okButton()->text(), QStringLiteral("Continue"));
            // Checked while the question is still open: no measurement may start ahead of the
            // answer.
            QVERIFY(rig.speedBudgets.isEmpty());
            // The last branch, "outside", sends its click to the dialog widget itself at (3, 3),
            // near its top left corner, and expects that to count as a refusal.
            if (answer == QLatin1String("yes"))
                QTest::mouseClick(q->okButton(), Qt::LeftButton);
            else if (answer == QLatin1String("cancel"))
                QTest::mouseClick(q->cancelButton(), Qt::LeftButton);
            else if (answer == QLatin1String("escape"))
                QTest::keyClick(q, Qt::Key_Escape);
            else
                QTest::mouseClick(q, Qt::LeftButton, {}, QPoint(3, 3));
        } else {
            QVERIFY(shownWindows<ConfirmDialog>().isEmpty());
        }
        testing_support::awaitVoid(std::move(flow), 3s);
        const bool measured = answer == QLatin1String("-") || answer == QLatin1String("yes");
        QCOMPARE(rig.speedBudgets.size(), measured ? 1 : 0);
        // The budget passed on is the plain limit, not the figure shown in the question: with 8 MB
        // on cellular the text says 12, but 8 * 1048576 = 8388608 bytes arrive. Plain wifi ignores
        // the row's 8 and gets 40 MB.
        if (measured)
            QCOMPARE(rig.speedBudgets.first(), qint64(network != QLatin1String("wifi") ? meteredMb : 40) * 1048576);
        // Neither a refusal nor a clean measurement leaves a notice.
        QVERIFY(toasts::history().isEmpty());
    }

    // A result with an error is told once; one without is not told at all.
    void speedIssueNotice_data()
    {
        QTest::addColumn<QString>("error");
        QTest::newRow("download failed, upload worked") << "download: HTTP 503";
        QTest::newRow("no error") << "";
    }
    void speedIssueNotice()
    {
        QFETCH(QString, error);
        FlowRig rig;
        rig.speedResult.upMbps = 12;
        // Without an error the field is left untouched rather than set to an empty string.
        if (!error.isEmpty())
            rig.speedResult.error = error;
        testing_support::awaitVoid(runSpeedTestFlow(rig.screen.get(), rig.services()), 3s);
        // The whole history is compared, so a notice shown twice fails just as a missing one does.
        const QStringList expected = error.isEmpty() ? QStringList() : QStringList{QStringLiteral("Speed test issue: ") + error};
        QCOMPARE(toasts::history(), expected);
    }

    // A screen that is gone, closed or covered by then gets no notice and no dialog,
    // but the test itself completes.
    void nothingOpensOnAScreenNoLongerShown_data()
    {
        QTest::addColumn<Gone>("how");
        QTest::newRow("screen deleted") << Gone::deleted;
        QTest::newRow("window closed") << Gone::windowClosed;
        QTest::newRow("covered by another page") << Gone::coveredByPage;
    }
    void nothingOpensOnAScreenNoLongerShown()
    {
        QFETCH(Gone, how);
        FlowRig rig;
        auto *stack = new QStackedWidget(rig.screen.get());
        auto *dashboard = new QWidget;
        stack->addWidget(dashboard);
        stack->addWidget(new QWidget);
        (new QVBoxLayout(rig.screen.get()))->addWidget(stack);
        QCoreApplication::processEvents();
        // Confirms the dashboard counts as shown at first; otherwise the checks for silence below
        // would pass without proving anything.
        QVERIFY(flowScreenShown(dashboard));

        // The gates hold both tests open until the screen has been taken away. The error and the
        // results set here are what would raise a notice and a dialog on a visible screen.
        const auto speedGate = rig.speedGate = std::make_shared<Completion>();
        rig.speedResult.error = QStringLiteral("download: HTTP 503");
        const auto dnsGate = rig.benchmarkGate = std::make_shared<Completion>();
        rig.benchmarkResults = someResults();
        auto speed = runSpeedTestFlow(dashboard, rig.services());
        auto dns = runDnsFlow(dashboard, rig.services());
        QVERIFY(rig.engine->speedTesting());
        QVERIFY(rig.engine->dnsTesting());

        takeAway(rig, dashboard, stack, how);
        speedGate->complete();
        dnsGate->complete();
        testing_support::awaitVoid(std::move(speed), 3s);
        testing_support::awaitVoid(std::move(dns), 3s);
        QVERIFY(!rig.engine->speedTesting());
        // The outcome is still stored in the engine, though no screen was left to show it.
        QVERIFY(rig.engine->lastSpeed().has_value());
        QCOMPARE(rig.engine->dnsResults(), std::optional<QList<DnsResult>>(someResults()));
        QVERIFY(toasts::history().isEmpty());
        QVERIFY(shownWindows<DnsDialog>().isEmpty());

        // The diagnostics flow too: the refresh runs, the dialog does not open.
        const int reads = rig.bridge.infoReads;
        // A deleted dashboard is passed as null because its pointer dangles; in the other two
        // cases the widget is alive, only not visible.
        testing_support::awaitVoid(showDiagnostics(how == Gone::deleted ? nullptr : dashboard, rig.services()), 3s);
        QCOMPARE(rig.bridge.infoReads, reads + 1);
        QVERIFY(shownWindows<DiagnosticsDialog>().isEmpty());
    }

    // The DNS flow opens the results dialog with the benchmark's results and completes
    // when it is closed; a second flow while the benchmark runs opens nothing.
    void dnsFlowOpensTheResultsOnce()
    {
        FlowRig rig;
        const auto gate = rig.benchmarkGate = std::make_shared<Completion>();
        rig.benchmarkResults = someResults();
        auto first = runDnsFlow(rig.screen.get(), rig.services());
        // The first flow is still held at the gate, so this second one has to finish by itself
        // within a second, without starting another benchmark.
        testing_support::awaitVoid(runDnsFlow(rig.screen.get(), rig.services()), 1s);
        QCOMPARE(rig.benchmarks, 1);
        QVERIFY(shownWindows<DnsDialog>().isEmpty());

        gate->complete();
        DnsDialog *dialog = waitForWindow<DnsDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->results(), someResults());
        QCOMPARE(shownWindows<DnsDialog>().size(), 1);
        // The open dialog keeps the flow pending; only the click on its close button lets the wait
        // below succeed.
        QVERIFY(!first.isReady());
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        testing_support::awaitVoid(std::move(first), 2s);
        QVERIFY(shownWindows<DnsDialog>().isEmpty());
    }

    // Diagnostics reads the network first, so the dialog shows the adapter as it is now.
    void diagnosticsShowsAFreshRead()
    {
        FlowRig rig;
        // Renamed after the rig was built, so the new name can reach the dialog only through a
        // read made by the flow.
        rig.bridge.info.name = QStringLiteral("Renamed adapter");
        auto flow = showDiagnostics(rig.screen.get(), rig.services());
        DiagnosticsDialog *dialog = waitForWindow<DiagnosticsDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->valueOf(QStringLiteral("Name")), QStringLiteral("Renamed adapter"));
        QVERIFY(!flow.isReady());
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        testing_support::awaitVoid(std::move(flow), 2s);
    }
};

// The test class is declared in this source file with Q_OBJECT, so the moc output has to be
// included after it for the program to link.
QTEST_MAIN(ToolFlowsTest)
#include "tool_flows_test.moc"
