// The root object ties the engine to the view's life: one network read at start, a stop
// when the view is detached, disposal last.
#include "dashboard_scenes.h"

#include "shell/corvane_app.h"
#include "shell/root_view.h"

#include <QDialog>
#include <QPointer>
#include <QTest>

using scenes::SceneRig;

namespace {
// Held without the level tag; the console check puts "[info] " in front.
const QString stopLine = QStringLiteral("Monitoring stopped. No further requests will be sent.");

int countLines(const QStringList &console, const QString &text)
{
    int n = 0;
    for (const QString &line : console)
        n += line == text ? 1 : 0;
    return n;
}

// The root view as main builds it: the app as content, its state told of detaching.
RootView *rootViewFor(CorvaneApp *app)
{
    auto *view = new RootView;
    // appState() is also the context object, so the connection ends with it and the lambda is not
    // run on a deleted state.
    QObject::connect(view, &RootView::detached, app->appState(),
                     [state = app->appState()] { state->lifecycleChanged(AppLifecycle::detached); });
    view->setContent(app);
    return view;
}
} // namespace

class DashboardLifecycleTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsTheNetworkOnceAtStart()
    {
        SceneRig rig;
        // Set before the app is built, because building it triggers the read; until then the
        // engine says unknown.
        rig.bridge.info = scenes::sceneWifi();
        QCOMPARE(rig.engine->info().type, QStringLiteral("unknown"));
        CorvaneApp app(rig.services());
        // Compared straight after construction; the test runs no event loop in between.
        QCOMPARE(rig.engine->info(), scenes::sceneWifi());
        QCOMPARE(rig.engine->state(), NetState::stopped);
        QCOMPARE(rig.probes, 0); // nothing sent before START BOOST
        QCOMPARE(CorvaneApp::title(), QStringLiteral("Pelinor"));
        QCOMPARE(app.palette().color(QPalette::Window), QColor::fromRgba(0xFF080B12));
        QCOMPARE(app.locale(), QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void closingStopsMonitoringOnce_data()
    {
        QTest::addColumn<bool>("monitoring");
        QTest::addColumn<int>("stopLines");
        // One stop line when monitoring was running, none when it was already stopped; two would
        // mean that the stop was reported twice.
        QTest::newRow("while monitoring") << true << 1;
        QTest::newRow("while stopped") << false << 0;
    }
    void closingStopsMonitoringOnce()
    {
        QFETCH(bool, monitoring);
        SceneRig rig(Settings(), false);
        QStringList console;
        // trimmed drops the line break at the end, so that whole lines can be compared.
        rig.log.setConsoleWriter([&console](const QByteArray &line) { console << QString::fromUtf8(line).trimmed(); });
        auto *app = new CorvaneApp(rig.services());
        RootView *view = rootViewFor(app);
        view->resize(1000, 700);
        view->show();
        if (monitoring) {
            rig.start();
            rig.runSteps(3);
        }
        // Both values are taken before the view goes, as the checks below measure against them:
        // the generation must rise and the log may grow by the stop line alone.
        const int generation = rig.engine->generation();
        const int linesBefore = int(rig.log.entries().size());

        // The rig is a local of the test and outlives the view, so the engine can still be asked
        // afterwards.
        delete view; // the window closes: detached, then the screens, then disposal

        QTEST(countLines(console, QStringLiteral("[info] ") + stopLine), "stopLines");
        QCOMPARE(int(rig.log.entries().size()), linesBefore + (monitoring ? 1 : 0));
        QCOMPARE(rig.engine->state(), NetState::stopped);
        // Disposed: a new generation, no loop or timer left, and listeners dropped.
        QVERIFY(rig.engine->generation() > generation);
        QVERIFY(!rig.engine->trafficTimerRunning());
        const int probes = rig.probes;
        // Five minutes on the rig's clock give a loop that was still alive the time to send a
        // probe.
        rig.time->advance(std::chrono::minutes(5));
        QCOMPARE(rig.probes, probes);
    }

    void dialogsGoBeforeTheServices()
    {
        SceneRig rig(Settings(), false);
        QWidget window;
        RootView *view = rootViewFor(new CorvaneApp(rig.services()));
        view->setParent(&window);
        const QPointer<QDialog> dialog = new QDialog(&window);
        dialog->show();
        delete view; // the services the dialog reads go with the view
        QVERIFY(dialog.isNull());
    }

    void minimisingKeepsMonitoring()
    {
        SceneRig rig;
        CorvaneApp app(rig.services());
        app.show();
        rig.start();
        // These are the states short of detached, the one that closing the view reports.
        for (AppLifecycle state : {AppLifecycle::inactive, AppLifecycle::hidden, AppLifecycle::paused,
                                   AppLifecycle::resumed})
            app.appState()->lifecycleChanged(state);
        app.showMinimized();
        QCOMPARE(rig.engine->state(), NetState::normal);
        const int probes = rig.probes;
        rig.runSteps(3);
        // One probe per step shows that the loop itself still runs, not just that the state says
        // so.
        QCOMPARE(rig.probes, probes + 3);
    }
};

// The views are widgets and need the QApplication that QTEST_MAIN creates.
QTEST_MAIN(DashboardLifecycleTest)
#include "dashboard_lifecycle_test.moc"
