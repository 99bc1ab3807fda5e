// What one monitoring step costs on screen: the real window (page stack, dashboard and
// controls) shown on a private Xvfb, the engine on simulated time with scripted probes
// (nothing touches the network), Manual 2 s. For each step the main thread's CPU time
// (CLOCK_THREAD_CPUTIME_ID) is taken over the step itself and the event-loop turns that
// follow it for one second: the repaints it asks for and every transition it starts.
// The same second without a step (the pulsing chip alone) is measured between the steps,
// and the whole window painted in full is the reference, all in the same run. Then the
// program's share of a core over a stretch of steps every 2 s of wall time.
//   offline-run build-x/bench/ui/ui_step_bench [STEPS]   (default 20; Xvfb when found,
//   else the offscreen platform)
// With PELINOR_BENCH_BY_WIDGET set it lists which widgets painted during one step.
#include "dashboard_scenes.h"

#include "shell/corvane_app.h"
#include "ui/dashboard/dashboard.h"
#include "ui/widgets/fonts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QPaintEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double processCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

double p90(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[std::min<qsizetype>(v.size() - 1, qsizetype(v.size() * 0.9))];
}

void runLoopFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Counts the paint events each widget class receives.
class PaintCounter : public QObject
{
public:
    QHash<QString, int> counts;
    bool armed = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (armed && event->type() == QEvent::Paint && watched->isWidgetType()) {
            const auto *w = static_cast<QWidget *>(watched);
            const QRect r = static_cast<QPaintEvent *>(event)->rect();
            counts[QStringLiteral("%1 \"%2\" %3x%4")
                       .arg(QString::fromLatin1(w->metaObject()->className()), w->accessibleName())
                       .arg(r.width())
                       .arg(r.height())]++;
        }
        return false;
    }
};

// Every widget of the window asks to be painted again; the update of the screen that
// carries them is sent.
void paintWhole(QWidget &window)
{
    window.update();
    for (QWidget *w : window.findChildren<QWidget *>())
        if (w->isVisible())
            w->update();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// A calm connection that still moves every step: 16 to 24 ms on a slow wave.
std::optional<double> calm(int i)
{
    return 20.0 + 4.0 * std::sin(i * 0.45) + (i % 3) * 0.7;
}

// A private Xvfb, stopped by its own process object when the bench ends.
struct PrivateDisplay
{
    QProcess server;
    QString name;

    bool start()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return false;
        int n = 190 + int(getpid() % 40);
        while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            ++n;
        name = QStringLiteral(":%1").arg(n);
        server.setStandardOutputFile(QProcess::nullDevice());
        server.setStandardErrorFile(QProcess::nullDevice());
        server.start(xvfb, {name, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1920x1080x24"),
                            QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!server.waitForStarted(5000))
            return false;
        for (int i = 0; i < 200 && !QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)); ++i)
            QThread::msleep(25);
        return QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n));
    }
    ~PrivateDisplay()
    {
        if (server.state() != QProcess::NotRunning) {
            server.terminate();
            if (!server.waitForFinished(5000)) {
                server.kill();
                server.waitForFinished();
            }
        }
    }
};

} // namespace

int main(int argc, char *argv[])
{
    PrivateDisplay display;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        if (display.start()) {
            qputenv("QT_QPA_PLATFORM", "xcb");
            qputenv("DISPLAY", display.name.toLocal8Bit());
        } else {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    }
    QApplication app(argc, argv);
    registerFonts();
    const int steps = argc > 1 ? qBound(5, atoi(argv[1]), 500) : 20;

    Settings settings;
    settings.adaptive = false;
    settings.manualIntervalSec = 2;
    scenes::SceneRig rig(settings);
    rig.bridge.info = scenes::sceneWifi();
    rig.primaryAnswer = calm;
    rig.bridge.trafficSteps = {{37500, 6000}, {90000, 12000}, {150000, 26000}, {60000, 9000},
                               {240000, 30000}, {42000, 7000}, {120000, 15000}, {70000, 11000}};
    rig.start();
    rig.runSteps(40);

    CorvaneApp window(rig.services());
    const std::shared_ptr<SimulatedTimeSource> clock = rig.time;
    window.dashboard()->setClock([clock] { return clock->now(); });
    window.resize(1280, 800);
    window.show();
    for (int i = 0; i < 200 && !(window.windowHandle() && window.windowHandle()->isExposed()); ++i)
        runLoopFor(10);
    runLoopFor(1500);
    std::printf("platform %s, window %dx%d, exposed %s, %lld s between steps\n",
                qPrintable(QGuiApplication::platformName()), window.width(), window.height(),
                window.windowHandle() && window.windowHandle()->isExposed() ? "yes" : "no",
                qlonglong(rig.engine->nextInterval().count()));

    PaintCounter counter;
    app.installEventFilter(&counter);

    // Interleaved, so that a drift of the machine's speed touches both alike.
    constexpr int windowMs = 1000;
    QList<double> stepOnly;
    QList<double> stepWindow;
    QList<double> idleWindow;
    QList<double> fullRepaint;
    for (int i = 0; i < steps; ++i) {
        counter.armed = i == steps / 2;
        double t0 = threadCpuMs();
        rig.runSteps(1);
        stepOnly.append(threadCpuMs() - t0);
        runLoopFor(windowMs);
        stepWindow.append(threadCpuMs() - t0);
        counter.armed = false;

        t0 = threadCpuMs();
        runLoopFor(windowMs);
        idleWindow.append(threadCpuMs() - t0);

        // The reference: every widget of the window painted and sent to the screen once.
        counter.armed = i == 0;
        t0 = threadCpuMs();
        paintWhole(window);
        fullRepaint.append(threadCpuMs() - t0);
        if (i == 0) {
            int paints = 0;
            for (int n : std::as_const(counter.counts))
                paints += n;
            std::printf("the whole window painted once: %d widgets painted\n", paints);
            counter.counts.clear();
            counter.armed = false;
        }
    }
    app.removeEventFilter(&counter);

    // The program's share of a core with a step every 2 s of wall time.
    const int cycles = std::max(5, steps / 2);
    const double cpu0 = threadCpuMs();
    const double proc0 = processCpuMs();
    QElapsedTimer wall;
    wall.start();
    for (int i = 0; i < cycles; ++i) {
        rig.runSteps(1);
        runLoopFor(2000);
    }
    const double wallMs = wall.nsecsElapsed() / 1e6;
    const double threadShare = (threadCpuMs() - cpu0) / wallMs * 100;
    const double processShare = (processCpuMs() - proc0) / wallMs * 100;

    if (qEnvironmentVariableIsSet("PELINOR_BENCH_BY_WIDGET")) {
        std::printf("paint events during one step and the second after it:\n");
        QList<QPair<int, QString>> rows;
        for (auto it = counter.counts.cbegin(); it != counter.counts.cend(); ++it)
            rows.append({it.value(), it.key()});
        std::sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        for (const auto &r : rows)
            std::printf("  %4d  %s\n", r.first, qPrintable(r.second));
    }

    const double perStep = median(stepWindow) - median(idleWindow);
    std::printf("thread CPU, median (p90) of %d steps:\n", steps);
    std::printf("  the step itself (engine, panels read again):           %6.2f ms (%.2f)\n", median(stepOnly),
                p90(stepOnly));
    std::printf("  the step and the 1 s of event loop after it:           %6.2f ms (%.2f)\n", median(stepWindow),
                p90(stepWindow));
    std::printf("  1 s of event loop without a step (pulsing chip):       %6.2f ms (%.2f)\n", median(idleWindow),
                p90(idleWindow));
    std::printf("  => one step with its repaints and transitions:         %6.2f ms\n", perStep);
    std::printf("  reference, the whole window painted once:              %6.2f ms (%.2f)\n", median(fullRepaint),
                p90(fullRepaint));
    std::printf("Manual 2 s over %d steps (%.0f s): main thread %.2f %% of a core, process %.2f %%\n", cycles,
                wallMs / 1000, threadShare, processShare);
    const bool met = perStep <= 2.0 && processShare <= 0.5;
    std::printf("budgets (a step <= 2 ms, Manual 2 s <= 0.5 %% of a core): %s\n", met ? "met" : "NOT met");
    return met ? 0 : 1;
}
