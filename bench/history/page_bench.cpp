// The History page opening 30 days of a generated history (a check a minute, an outage
// every other day, four unstable spells a day, each diagnosed): the longest turn of the
// event loop from the press of the range button until the page shows the range, and how
// many turns took over 5 ms, beside the same page opening an empty range and 24 h of the
// same history, measured in the same run.
//   QT_QPA_PLATFORM=offscreen offline-run build-x/bench/history/history_page_bench [ROUNDS]
#include "core/history/history_store.h"
#include "ui/history/history_page.h"
#include "ui/widgets/text_list.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/palette.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

const QDateTime t0(QDate(2024, 3, 1), QTime(0, 0), Qt::UTC);
constexpr int days = 30;

void fill(HistoryStore &store)
{
    NetState state = NetState::normal;
    const auto change = [&store, &state](const QDateTime &at, NetState to) {
        store.addStateChange({at, state, to, QStringLiteral("generated")});
        state = to;
    };
    for (int i = 0; i < days * 1440; ++i) {
        const QDateTime at = t0.addSecs(60 * qint64(i) + 30);
        const int minuteOfDay = i % 1440;
        const bool outage = (i / 1440) % 2 == 1 && minuteOfDay >= 600 && minuteOfDay < 612;
        const bool unstable = !outage && minuteOfDay % 360 >= 120 && minuteOfDay % 360 < 135;
        const NetState now = outage ? NetState::offline : unstable ? NetState::unstable : NetState::normal;
        if (now != state) {
            if (state == NetState::offline)
                store.endOutage(at);
            change(at, now);
            if (now == NetState::offline)
                store.beginOutage(at);
            if (now == NetState::unstable)
                store.addDiagnosis({at.addSecs(20), QStringLiteral("Router answered in 2 ms with no loss."),
                                    QStringLiteral("DNS answered in 24 ms."),
                                    {QStringLiteral("The trouble lies beyond your home network: contact your provider if it lasts.")},
                                    true});
        }
        StepRecord step;
        step.at = at;
        step.state = now;
        if (!outage && i % 97 != 0)
            step.sampleMs = (unstable ? 120.0 : 18.0) + (i * 7919 % 131) / 8.0;
        store.addStep(step);
        if (i % 5000 == 0)
            store.flush();
    }
    store.flush();
}

// With PELINOR_BENCH_EVENTS set, each turn over 5 ms is listed with the event deliveries
// over 0.5 ms it held: what a long turn was made of.
class TimingApp : public QApplication
{
public:
    using QApplication::QApplication;
    bool listing = qEnvironmentVariableIsSet("PELINOR_BENCH_EVENTS");

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (!listing || m_depth > 0)
            return QApplication::notify(receiver, event);
        const QByteArray what = QByteArray(receiver->metaObject()->className()) + ' ' + receiver->objectName().toUtf8()
                                + " event " + QByteArray::number(int(event->type()));
        ++m_depth;
        QElapsedTimer t;
        t.start();
        const bool done = QApplication::notify(receiver, event);
        --m_depth;
        if (const double ms = t.nsecsElapsed() / 1e6; ms > 0.5)
            held += QByteArray("        ") + QByteArray::number(ms, 'f', 2) + " ms  " + what + '\n';
        return done;
    }
    QByteArray held;

private:
    int m_depth = 0;
};

struct Opening
{
    double longestMs = 0;
    int over5 = 0;
    double totalMs = 0;
    int periods = 0;
};

// Presses the range button and lets the loop run until the page has shown the range,
// timing the press and then every turn of the event loop (one processEvents each, so a
// turn here may hold more than one of the program's: the figure errs long).
Opening open(HistoryPage &page, HistoryRange range)
{
    Opening o;
    QSignalSpy loaded(&page, &HistoryPage::loaded);
    QElapsedTimer total;
    total.start();
    QElapsedTimer turn;
    auto *app = static_cast<TimingApp *>(QCoreApplication::instance());
    const auto timed = [&o, &turn, app](const std::function<void()> &work) {
        app->held.clear();
        turn.start();
        work();
        const double ms = turn.nsecsElapsed() / 1e6;
        if (app->listing && ms > 5.0)
            std::printf("      a turn of %.2f ms:\n%s", ms, app->held.constData());
        o.longestMs = std::max(o.longestMs, ms);
        o.over5 += ms > 5.0;
    };
    timed([&page, range] { page.rangeButton(range)->click(); });
    for (int i = 0; i < 2000000 && loaded.isEmpty(); ++i)
        timed([] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
    // The layouts and the paint that follow the last texts.
    for (int i = 0; i < 20; ++i)
        timed([] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
    o.totalMs = total.nsecsElapsed() / 1e6;
    o.periods = int(page.periodsList()->text().split(QLatin1Char(0x0a)).size());
    return o;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TimingApp app(argc, argv);
    registerFonts();
    const int rounds = argc > 1 ? qBound(1, atoi(argv[1]), 50) : 5;

    QTemporaryDir filled;
    QTemporaryDir empty;
    const QDateTime now = t0.addDays(days);
    HistoryStore store(filled.path(), nullptr, [now] { return now; });
    HistoryStore nothing(empty.path(), nullptr, [now] { return now; });
    fill(store);

    const auto pageOver = [](HistoryStore *history) {
        AppServices services;
        services.history = history;
        auto *page = new HistoryPage(services);
        page->setPalette(themePalette());
        page->resize(1280, 800);
        page->show();
        return page;
    };
    std::unique_ptr<HistoryPage> full(pageOver(&store));
    std::unique_ptr<HistoryPage> bare(pageOver(&nothing));
    QSignalSpy firstFull(full.get(), &HistoryPage::loaded);
    QSignalSpy firstBare(bare.get(), &HistoryPage::loaded);
    for (int i = 0; i < 2000 && (firstFull.isEmpty() || firstBare.isEmpty()); ++i)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

    QList<Opening> month, day, none;
    for (int r = 0; r < rounds; ++r) {
        month.append(open(*full, HistoryRange::month));
        day.append(open(*full, HistoryRange::day));
        none.append(open(*bare, r % 2 ? HistoryRange::day : HistoryRange::month));
    }
    const auto report = [](const char *what, const QList<Opening> &runs) {
        QList<double> longest;
        int over5 = 0;
        double total = 0;
        for (const Opening &o : runs) {
            longest.append(o.longestMs);
            over5 += o.over5;
            total += o.totalMs;
        }
        std::sort(longest.begin(), longest.end());
        std::printf("  %-30s %3d periods; longest turn median %6.2f ms, worst %6.2f ms; turns over 5 ms %d; "
                    "shown after %.0f ms\n",
                    what, runs.first().periods, longest[longest.size() / 2], longest.last(), over5, total / runs.size());
        return longest.last();
    };
    std::printf("History page at 1280x800, %d openings each:\n", rounds);
    const double worst = report("30 days of history", month);
    report("24 h of the same history", day);
    report("reference: an empty history", none);
    std::printf("budget (no turn over 5 ms opening 30 days): %s\n", worst <= 5.0 ? "met" : "NOT met");
    return worst <= 5.0 ? 0 : 1;
}
