// One full dashboard redraw with full rings (120 latency and throughput samples, 30
// speed results, 300 log entries): the panels read the engine again and every pixel is painted, against
// painting a plain Qt window of the same size in the same run.
//   QT_QPA_PLATFORM=offscreen offline-run build-x/bench/ui/ui_redraw_bench [ITERATIONS]
// With PELINOR_BENCH_BY_WIDGET set it also lists each widget's own painting cost.
#include "dashboard_scenes.h"

#include "shell/corvane_app.h"
#include "ui/dashboard/dashboard.h"
#include "ui/widgets/fonts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPixmap>
#include <QWindow>

#include <algorithm>
#include <cstdio>

namespace {
// A plain window: a filled background and a few lines of text.
class PlainWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xFF080B12));
        p.setPen(Qt::white);
        for (int y = 40; y < height(); y += 40)
            p.drawText(20, y, QStringLiteral("Plain Qt reference line %1").arg(y));
    }
};

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}
} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerFonts();
    const int iterations = argc > 1 ? qBound(10, atoi(argv[1]), 5000) : 200;

    std::unique_ptr<scenes::SceneRig> rig = scenes::makeScene(QStringLiteral("normal"));
    for (int i = 0; i < 30; ++i)
        rig->speedResults.append(SpeedResult{150.0 + i, 30.0 + i % 7, 1048576, std::nullopt, {}});
    for (int i = 0; i < 27; ++i)
        rig->runSpeedTest();
    rig->runSteps(140);
    // The activity log at its cap, with messages of the lengths it really shows.
    for (int i = 0; rig->log.entries().size() < AppLog::maxEntries && i < 1000; ++i)
        rig->log.add(i % 3 ? QStringLiteral("Speed: down 176.3 Mbps, up 36.9 Mbps, used 30.0 MB.")
                           : QStringLiteral("Latency spike: 180 ms (baseline 21 ms). Router ping 2 ms, DNS 31 ms."),
                     i % 5 ? LogLevel::info : LogLevel::warn);
    std::printf("rings: latency %lld, down %lld, speed %lld, log %lld\n", qlonglong(rig->engine->latencyHistory().size()),
                qlonglong(rig->engine->downKbps().size()), qlonglong(rig->engine->speedHistory().size()),
                qlonglong(rig->log.entries().size()));

    Dashboard dashboard(rig->services());
    dashboard.setPalette(themePalette());
    dashboard.resize(1280, 720);
    dashboard.show();
    QApplication::processEvents();

    PlainWindow plain;
    plain.resize(1280, 720);
    plain.show();
    QApplication::processEvents();

    QPixmap target(1280, 720);
    QList<double> redraw;
    QList<double> refreshOnly;
    QList<double> reference;
    QList<double> unchanged;
    // A redraw as the program does it: the panels take the new values, the layouts
    // they posted run, and the whole window is painted. A shown window is painted on
    // the screen's schedule, which would make the figure depend on timing, so the
    // dashboard is hidden and the whole picture is taken with render().
    dashboard.hide();
    QCoreApplication::processEvents();
    QList<double> layoutsDone;
    for (int i = 0; i < iterations; ++i) {
        // New data each time, so no chart can reuse its last picture.
        rig->runSteps(1);
        QElapsedTimer t;
        t.start();
        dashboard.refresh();
        refreshOnly.append(t.nsecsElapsed() / 1e6);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        layoutsDone.append(t.nsecsElapsed() / 1e6);
        dashboard.render(&target);
        redraw.append(t.nsecsElapsed() / 1e6);

        QElapsedTimer again;
        again.start();
        dashboard.render(&target);
        unchanged.append(again.nsecsElapsed() / 1e6);

        QElapsedTimer r;
        r.start();
        plain.render(&target);
        reference.append(r.nsecsElapsed() / 1e6);
    }
    if (qEnvironmentVariableIsSet("PELINOR_BENCH_BY_WIDGET")) {
        // Each widget's own painting (children left out) after new data, most
        // expensive first: where the redraw's time goes.
        QList<QPair<double, QString>> costs;
        const QList<QWidget *> all = dashboard.findChildren<QWidget *>();
        for (QWidget *w : all) {
            if (!w->isVisibleTo(&dashboard) || w->size().isEmpty())
                continue;
            QPixmap part(w->size());
            QList<double> times;
            for (int i = 0; i < 30; ++i) {
                rig->runSteps(1);
                dashboard.refresh();
                QCoreApplication::sendPostedEvents();
                QElapsedTimer t;
                t.start();
                w->render(&part, QPoint(), QRegion(), QWidget::RenderFlags());
                times.append(t.nsecsElapsed() / 1e6);
            }
            costs.append({median(times), QStringLiteral("%1 \"%2\" %3x%4")
                                             .arg(QString::fromLatin1(w->metaObject()->className()), w->accessibleName())
                                             .arg(w->width())
                                             .arg(w->height())});
        }
        std::sort(costs.begin(), costs.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        for (int i = 0; i < std::min<qsizetype>(25, costs.size()); ++i)
            std::printf("  %.3f ms  %s\n", costs[i].first, qPrintable(costs[i].second));
    }
    const double full = median(redraw);
    std::printf("full dashboard redraw (read engine, lay out, paint the 1280x720 window): median %.2f ms, p90 %.2f ms\n", full,
                [&] { auto v = redraw; std::sort(v.begin(), v.end()); return v[int(v.size() * 0.9)]; }());
    std::printf("  of which reading the engine and updating the panels: median %.2f ms\n", median(refreshOnly));
    std::printf("  of which the layouts and events that follow: median %.2f ms\n",
                median(layoutsDone) - median(refreshOnly));
    std::printf("  repaint of the same data (cached charts and cards): median %.2f ms\n", median(unchanged));
    std::printf("reference, plain Qt window 1280x720 paint: median %.2f ms\n", median(reference));
    std::printf("budget 5 ms: %s\n", full < 5.0 ? "met" : "NOT met");
    return full < 5.0 ? 0 : 1;
}
