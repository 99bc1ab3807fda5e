/*
 * Fills the dashboard's three chart cards: latency, throughput and speed tests. The free functions
 * turn engine values into chips, empty-chart texts and label/value pairs. Each panel builds its
 * widgets in the constructor and then calls its own refresh(), which reads the engine anew and
 * overwrites what the widgets show, so it can be repeated at will. The number of pair labels is
 * fixed at construction and has to match the lists that the pair functions return.
 */
#include "ui/dashboard/measurement_panels.h"

#include "core/stats/load_grade.h"
#include <QCoreApplication>
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/formatters.h"
#include "ui/widgets/line_chart.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/pulse_dot.h" // before pill.h, which needs the type complete
#include "ui/widgets/pill.h"

#include <QLabel>
#include <QVBoxLayout>

std::optional<double> lossPercent(const WindowStats &stats)
{
    return stats.lossPct();
}

ChipLook lossChip(const WindowStats &stats, bool measuring)
{
    // Not measuring is treated like having no loss figure, so both end in the same muted chip.
    const std::optional<double> loss = measuring ? lossPercent(stats) : std::nullopt;
    if (!loss)
        return {QCoreApplication::translate("Dashboard", "LOSS ") + naText(), C::muted, false};
    // The colour goes by the exact loss and the text by the formatted one: 0 is green, 0.4 is
    // already amber, 9.9 still amber, and 10 is red.
    const QColor color = *loss == 0 ? C::green : *loss < 10 ? C::amber : C::red;
    return {QCoreApplication::translate("Dashboard", "LOSS %1%").arg(fixedText(*loss, 0)), color, false};
}

QString latencyEmptyText(NetState state)
{
    // Only the stopped state asks for a press of the button; offline counts as waiting, like the
    // other running states.
    return state == NetState::stopped ? QCoreApplication::translate("Dashboard", "Press START BOOST to begin")
                                      : QCoreApplication::translate("Dashboard", "Waiting for first probe...");
}

QString trafficEmptyText(NetState state)
{
    return state == NetState::stopped ? QCoreApplication::translate("Dashboard", "Shown while monitoring")
                                      : QCoreApplication::translate("Dashboard", "Sampling system counters...");
}

QString speedEmptyText()
{
    return QCoreApplication::translate("Dashboard", "Speed tests run only when you press \"Test internet speed\".");
}

QList<Kv> latencyPairs(NetState state, const WindowStats &stats, std::optional<double> baselineMs)
{
    // Four pairs, for the four labels LatencyPanel creates. Min / max falls back to a plain "N/A"
    // only when both ends are absent; with one present, fmtMs() formats each end. 12 answers to 15
    // probes read "12/15 answered".
    return {
        kv(QCoreApplication::translate("Dashboard", "Activity state"), label(state), C::state(state)),
        kv(QCoreApplication::translate("Dashboard", "Min / max"), stats.minMs || stats.maxMs
                                            ? QCoreApplication::translate("Dashboard", "%1 / %2 ms").arg(fmtMs(stats.minMs), fmtMs(stats.maxMs))
                                            : naText()),
        kv(QCoreApplication::translate("Dashboard", "Baseline"), withUnit(fmtMs(baselineMs), u" ms")),
        kv(QCoreApplication::translate("Dashboard", "Window"), QCoreApplication::translate("Dashboard", "%1/%2 answered").arg(stats.answered).arg(stats.sent)),
    };
}

QList<Kv> trafficPairs(const Ring<double> &downKbps, const Ring<double> &upKbps)
{
    // These take the rates in kbps as the engine holds them, unlike the chart above them, which
    // gets them through inMbps().
    return {
        kv(QCoreApplication::translate("Dashboard", "Now down"), fmtKbps(downKbps.lastOrNull())),
        kv(QCoreApplication::translate("Dashboard", "Now up"), fmtKbps(upKbps.lastOrNull())),
    };
}

namespace {

// A chart with a wrapping row of label/value pairs under it.
QWidget *chartWithPairs(LineChart *chart, int gapBelowChart, int pairCount, QList<KvLabel *> &pairs,
                        QWidget *note = nullptr)
{
    // The chart and the note arrive without a parent and are given to this body, which the caller
    // hands to the panel as its content.
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    chart->setParent(body);
    column->addWidget(chart);
    column->addSpacing(gapBelowChart);
    auto *rowHolder = new QWidget(body);
    auto *row = new FlowLayout(18, 6, rowHolder);
    for (int i = 0; i < pairCount; ++i) {
        auto *pair = new KvLabel(rowHolder);
        row->addWidget(pair);
        // The caller's list receives the labels in the order they are laid out, and showPairs()
        // relies on that order to match label and pair.
        pairs.append(pair);
    }
    column->addWidget(rowHolder);
    if (note) {
        column->addSpacing(4);
        note->setParent(body);
        column->addWidget(note);
    }
    return body;
}

void showPairs(const QList<KvLabel *> &labels, const QList<Kv> &pairs)
{
    // Stops at the end of the shorter list: a label too many keeps its old text, and a pair too
    // many is not shown.
    for (int i = 0; i < labels.size() && i < pairs.size(); ++i)
        labels[i]->setPair(pairs[i]);
}

QList<std::optional<double>> inMbps(const Ring<double> &kbps)
{
    // The optional element type is what a chart series takes; here every value is present. 2500
    // kbps becomes 2.5.
    QList<std::optional<double>> values;
    const QList<double> items = kbps.items();
    values.reserve(items.size());
    for (double v : items)
        values.append(v / 1000.0);
    return values;
}

} // namespace

LatencyPanel::LatencyPanel(AppServices services, QWidget *parent)
    : Panel(parent)
    , m_services(services)
    , m_loss(new Pill)
    , m_chart(new LineChart({}, QStringLiteral("ms"), 170, 50, QString()))
{
    setTitle(QCoreApplication::translate("Dashboard", "Live latency (TCP RTT to 1.1.1.1)"));
    setTrailing(m_loss);
    // Fills m_pairs, so it has to run before the refresh() below. The 4 is the number of pairs
    // from latencyPairs(); with fewer labels the last pairs would be missing.
    setContent(chartWithPairs(m_chart, 10, 4, m_pairs));
    m_chart->setAccessibleName(QCoreApplication::translate("Dashboard", "Latency chart"));
    refresh();
}

void LatencyPanel::refresh()
{
    const NetworkEngine &engine = *m_services.engine;
    const WindowStats stats = engine.stats();
    // Only monitoring with background checks off counts as not measuring. When stopped, the chip
    // shows the loss of the engine's window even if the checks are off.
    applyChip(m_loss, lossChip(stats, engine.settings().backgroundChecks || engine.state() == NetState::stopped));
    m_chart->setEmptyText(latencyEmptyText(engine.state()));
    m_chart->setSeries({Series{QCoreApplication::translate("Dashboard", "Latency"), engine.latencyHistory().items(), C::accent}});
    showPairs(m_pairs, latencyPairs(engine.state(), stats, engine.baselineMs()));
}

TrafficPanel::TrafficPanel(AppServices services, QWidget *parent)
    : Panel(parent)
    , m_services(services)
    , m_unavailable(new Pill(naText(), C::muted, false))
    , m_chart(new LineChart({}, QStringLiteral("Mbps"), 150, 1, QString()))
{
    setTitle(QCoreApplication::translate("Dashboard", "Live throughput (all apps)"));
    setTrailing(m_unavailable);
    auto *note = new QLabel(QCoreApplication::translate("Dashboard", "Read from OS byte counters. No traffic is generated to measure this."));
    note->setFont(uiFont(11));
    note->setWordWrap(true);
    C::setTextColor(note, C::muted);
    // The 2 matches trafficPairs(). The note goes below the pairs.
    setContent(chartWithPairs(m_chart, 6, 2, m_pairs, note));
    m_chart->setAccessibleName(QCoreApplication::translate("Dashboard", "Throughput chart"));
    m_unavailable->setAccessibleName(QCoreApplication::translate("Dashboard", "Traffic counters unavailable"));
    refresh();
}

void TrafficPanel::refresh()
{
    const NetworkEngine &engine = *m_services.engine;
    // The chip's text never changes, so it is built once in the constructor and only shown or
    // hidden here.
    m_unavailable->setVisible(!engine.countersAvailable());
    m_chart->setEmptyText(trafficEmptyText(engine.state()));
    // The chart is labelled in Mbps while the engine counts in kbps, hence the conversion of both
    // series.
    m_chart->setSeries({
        Series{QCoreApplication::translate("Dashboard", "Download"), inMbps(engine.downKbps()), C::green},
        Series{QCoreApplication::translate("Dashboard", "Upload"), inMbps(engine.upKbps()), C::violet},
    });
    showPairs(m_pairs, trafficPairs(engine.downKbps(), engine.upKbps()));
}

// The text for an empty chart does not depend on the state, so it is given here once and refresh()
// leaves it alone.
SpeedPanel::SpeedPanel(AppServices services, QWidget *parent)
    : Panel(parent)
    , m_services(services)
    , m_chart(new LineChart({}, QStringLiteral("Mbps"), 130, 10, speedEmptyText()))
{
    setTitle(QCoreApplication::translate("Dashboard", "Speed test history"));
    m_underLoad = new QLabel;
    m_underLoad->setFont(uiFont(12));
    m_underLoad->setWordWrap(true);
    m_underLoadDetails = new QLabel;
    m_underLoadDetails->setFont(uiFont(11));
    m_underLoadDetails->setWordWrap(true);
    C::setTextColor(m_underLoadDetails, C::muted);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(m_chart);
    // Both labels are created without a parent; adding them to the layout of content makes them
    // its children.
    column->addWidget(m_underLoad);
    column->addWidget(m_underLoadDetails);
    setContent(content);
    m_chart->setAccessibleName(QCoreApplication::translate("Dashboard", "Speed test history chart"));
    m_underLoad->setAccessibleName(QCoreApplication::translate("Dashboard", "Latency under load"));
    refresh();
}

void SpeedPanel::refresh()
{
    QList<std::optional<double>> down;
    QList<std::optional<double>> up;
    // Each result adds one entry to both lists, so they stay equally long and the same position in
    // both curves belongs to the same test.
    for (const SpeedResult &r : m_services.engine->speedHistory()) {
        down.append(r.downMbps);
        up.append(r.upMbps);
    }
    m_chart->setSeries({
        Series{QCoreApplication::translate("Dashboard", "Download"), down, C::green},
        Series{QCoreApplication::translate("Dashboard", "Upload"), up, C::violet},
    });
    showUnderLoad();
}

// The last test's rates and how its latency grew under load, under the chart.
void SpeedPanel::showUnderLoad()
{
    const std::optional<SpeedResult> &last = m_services.engine->lastSpeed();
    // The presence of a result is tested first, as reading its latency without one would be
    // undefined. A test with idleSent at 0 counts as not measured.
    const bool measured = last && last->latency.idleSent > 0;
    // Hidden labels take no room in the layout, so without a measured test the chart stands alone.
    m_underLoad->setVisible(measured);
    m_underLoadDetails->setVisible(measured);
    // Their old texts may stay in the hidden labels; they are written again below before anything
    // new is seen.
    if (!measured)
        return;
    const SpeedLatency &latency = last->latency;
    m_underLoad->setText(underLoadText(latency));
    // Without a grade the line stays muted. The colour is set on each call, so that of an earlier
    // test does not linger.
    QColor color = C::muted;
    if (latency.grade)
        color = gradeIsGood(latency.grade) ? C::green : C::amber;
    C::setTextColor(m_underLoad, color);
    // Rates and details come from the same result as the line above, so the two labels describe
    // one test.
    m_underLoadDetails->setText(QCoreApplication::translate("Dashboard", "Last test: down %1 Mbps, up %2 Mbps. %3")
                                    .arg(fmtMbps(last->downMbps), fmtMbps(last->upMbps),
                                         underLoadDetails(latency)));
}
