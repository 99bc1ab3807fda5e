// Measures what the dashboard pays for its display elements, each against a reference
// measured in the same run on the same machine:
//  1. one full repaint of a LineChart with two full 120-sample series and of a
//     ScoreRing, rendered to an image (median of many runs), against a plain Qt
//     reference drawing (a QLabel of the same size) and the 5 ms budget of one full
//     dashboard redraw;
//  2. the CPU used by a window with two pulsing chips over a few seconds, against a
//     plain Qt window with two naive dots animated at 60 fps.
// Run it offscreen: QT_QPA_PLATFORM=offscreen widgets_bench
#include "ui/widgets/fonts.h"
#include "ui/widgets/line_chart.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/pill.h"
#include "ui/widgets/score_ring.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// CPU time of the whole process (all threads), in ms: unlike the wall clock it does
// not count the time other programs on a busy machine hold the cores.
double processCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Median CPU time of one run of the work.
double medianMs(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    times.reserve(runs);
    for (int i = 0; i < runs; ++i) {
        const double start = processCpuMs();
        work();
        times.push_back(processCpuMs() - start);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

QList<std::optional<double>> fullRing(double base, double swing, int salt)
{
    QList<std::optional<double>> values;
    for (int i = 0; i < 120; ++i)
        values.append(i % 29 == 28 ? std::nullopt
                                   : std::optional<double>(base + swing * std::sin((i + salt) / 5.0)));
    return values;
}

// The naive reference: a dot that repaints its whole window at 60 fps.
class NaiveDot : public QWidget
{
public:
    NaiveDot()
    {
        setFixedSize(18, 18);
        connect(&m_timer, &QTimer::timeout, this, [this] { window()->update(); });
        m_timer.start(16);
        m_clock.start();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal phase = (m_clock.elapsed() % 1400) / 1400.0;
        p.setPen(Qt::NoPen);
        p.setBrush(C::withAlpha(C::green, (1 - phase) * 0.5));
        p.drawEllipse(QPointF(9, 9), 3 + 5 * phase, 3 + 5 * phase);
        p.setBrush(C::green);
        p.drawEllipse(QPointF(9, 9), 4, 4);
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
};

// CPU share of one core used while a window is shown for the given time.
double cpuShare(QWidget &window, int ms)
{
    window.show();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    const double share = (cpuSeconds() - cpu0) / (wall.nsecsElapsed() / 1e9) * 100.0;
    window.hide();
    return share;
}

QWidget *darkWindow(QWidget *content)
{
    auto *w = new QWidget;
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, C::background);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
    auto *layout = new QHBoxLayout(w);
    layout->addWidget(content);
    w->resize(1200, 800);
    return w;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    registerFonts();
    const int runs = 300;

    // 1. Full repaints rendered to an image.
    QImage chartImage(QSize(700, 200), QImage::Format_ARGB32_Premultiplied);
    LineChart chart({{QStringLiteral("Download"), fullRing(40, 25, 0), C::green},
                     {QStringLiteral("Upload"), fullRing(12, 8, 7), C::violet}},
                    QStringLiteral("Mbps"), 150, 1, QString());
    chart.resize(700, chart.heightForWidth(700));
    int flip = 0;
    const double chartMs = medianMs(runs, [&] {
        // A new sample arrives: the cached drawing is invalid, everything is redrawn.
        auto series = chart.series();
        series[0].values[119] = 40.0 + (++flip % 2);
        chart.setSeries(series);
        chartImage.fill(Qt::transparent);
        chart.render(&chartImage);
    });
    const double chartCachedMs = medianMs(runs, [&] {
        chartImage.fill(Qt::transparent);
        chart.render(&chartImage);
    });

    QImage ringImage(QSize(132, 132), QImage::Format_ARGB32_Premultiplied);
    ScoreRing ring(87, 132);
    ring.resize(132, 132);
    const double ringMs = medianMs(runs, [&] {
        ringImage.fill(Qt::transparent);
        ring.render(&ringImage);
    });
    const double ringColdMs = medianMs(runs, [&] {
        // Changing the size drops the cached track: the slowest possible repaint.
        ring.setRingSize(ring.ringSize() == 132 ? 131 : 132);
        ringImage.fill(Qt::transparent);
        ring.render(&ringImage);
    });

    // The dashboard's three charts as they are filled in use: latency (one series of
    // 120), throughput (two of 120), speed history (two of 30).
    LineChart latency({{QStringLiteral("Latency"), fullRing(30, 10, 3), C::accent}}, QStringLiteral("ms"), 170,
                      50, QString());
    latency.resize(700, latency.heightForWidth(700));
    auto speedDown = fullRing(80, 20, 1).mid(90);
    auto speedUp = fullRing(20, 5, 2).mid(90);
    LineChart speed({{QStringLiteral("Download"), speedDown, C::green}, {QStringLiteral("Upload"), speedUp, C::violet}},
                    QStringLiteral("Mbps"), 130, 10, QString());
    speed.resize(700, speed.heightForWidth(700));
    QImage panelImage(QSize(700, 220), QImage::Format_ARGB32_Premultiplied);
    const auto fresh = [&](LineChart &c) {
        auto series = c.series();
        series[0].values.last() = series[0].values.last().value_or(0) + ((++flip % 2) ? 1 : -1);
        c.setSeries(series);
        panelImage.fill(Qt::transparent);
        c.render(&panelImage);
    };
    const double dashboardChartsMs = medianMs(runs, [&] {
        fresh(latency);
        fresh(chart);
        fresh(speed);
        ring.setRingSize(ring.ringSize() == 132 ? 131 : 132);
        ringImage.fill(Qt::transparent);
        ring.render(&ringImage);
    });

    QLabel reference(QStringLiteral("A plain Qt label of the chart's size, for reference"));
    reference.resize(700, 200);
    const double referenceMs = medianMs(runs, [&] {
        chartImage.fill(Qt::transparent);
        reference.render(&chartImage);
    });

    std::printf("Full repaint, median CPU time of %d runs (rendered to an image):\n", runs);
    std::printf("  LineChart 2 x 120 samples, new data : %7.3f ms\n", chartMs);
    std::printf("  LineChart, unchanged (cached)       : %7.3f ms\n", chartCachedMs);
    std::printf("  ScoreRing 132 px, same score (kept) : %7.3f ms\n", ringMs);
    std::printf("  ScoreRing 132 px, drawn anew        : %7.3f ms\n", ringColdMs);
    std::printf("  reference: plain QLabel 700 x 200   : %7.3f ms\n", referenceMs);
    std::printf("  dashboard's 3 charts + ring, fresh  : %7.3f ms (budget 5 ms: %s)\n", dashboardChartsMs,
                dashboardChartsMs < 5 ? "within" : "OVER");
    const double worstMs = 3 * chartMs + ringColdMs;
    std::printf("  worst case, 3 x (2 x 120) + ring    : %7.3f ms (budget 5 ms: %s)\n", worstMs,
                worstMs < 5 ? "within" : "OVER");

    // 2. CPU of pulsing chips against naive 60 fps dots, each window shown in turn.
    const int windowMs = 4000;
    auto *pills = new QWidget;
    auto *pillRow = new QHBoxLayout(pills);
    pillRow->addWidget(new Pill(QStringLiteral("NORMAL"), C::green, true));
    pillRow->addWidget(new Pill(QStringLiteral("NORMAL"), C::green, true));
    pillRow->addStretch();
    std::unique_ptr<QWidget> ours(darkWindow(pills));

    auto *naive = new QWidget;
    auto *naiveRow = new QHBoxLayout(naive);
    naiveRow->addWidget(new NaiveDot);
    naiveRow->addWidget(new NaiveDot);
    naiveRow->addStretch();
    std::unique_ptr<QWidget> plain(darkWindow(naive));

    auto *idle = new QWidget;
    std::unique_ptr<QWidget> still(darkWindow(idle));

    const double idleShare = cpuShare(*still, windowMs);
    const double oursShare = cpuShare(*ours, windowMs);
    const double naiveShare = cpuShare(*plain, windowMs);
    std::printf("CPU over %d s, %% of one core (1200 x 800 window):\n", windowMs / 1000);
    std::printf("  two pulsing Pills                   : %6.2f %%\n", oursShare);
    std::printf("  reference: two naive 60 fps dots    : %6.2f %%\n", naiveShare);
    std::printf("  reference: the same window, no dots : %6.2f %%\n", idleShare);
    std::printf("  ratio pulsing / naive               : %6.2f\n", naiveShare > 0 ? oursShare / naiveShare : 0.0);
    return 0;
}
