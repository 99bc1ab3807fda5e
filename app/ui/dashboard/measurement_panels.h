#pragma once

#include "services/app_services.h"
#include "ui/dashboard/chip_look.h"
#include "ui/dashboard/kv.h"
#include "ui/widgets/panel.h"

#include <QList>
#include <QString>

#include <optional>

class KvLabel;
class QLabel;
class LineChart;
class Pill;
class QLabel;

// Loss of the probe window in percent; absent when nothing was sent.
std::optional<double> lossPercent(const WindowStats &stats);
// "LOSS {loss}%", or "LOSS N/A": muted when absent, green at exactly 0, amber below 10,
// red from 10 on (decided on the unrounded loss). Not `measuring` (passive mode, where
// nothing is sent): "LOSS N/A" in muted, whatever the window held before.
ChipLook lossChip(const WindowStats &stats, bool measuring = true);

QString latencyEmptyText(NetState state);
QString trafficEmptyText(NetState state);
QString speedEmptyText();

// The four pairs under the latency chart: state, min / max, baseline, window.
QList<Kv> latencyPairs(NetState state, const WindowStats &stats, std::optional<double> baselineMs);
// "Now down" and "Now up": the newest throughput samples.
QList<Kv> trafficPairs(const Ring<double> &downKbps, const Ring<double> &upKbps);

// The live TCP handshake times with loss, extremes, baseline and window counts.
class LatencyPanel : public Panel
{
    Q_OBJECT
public:
    explicit LatencyPanel(AppServices services, QWidget *parent = nullptr);
    void refresh();

    Pill *lossChipWidget() const { return m_loss; }
    LineChart *chart() const { return m_chart; }
    const QList<KvLabel *> &pairs() const { return m_pairs; }

private:
    AppServices m_services;
    Pill *m_loss;
    LineChart *m_chart;
    QList<KvLabel *> m_pairs;
};

// Download and upload throughput of the whole system, from the OS byte counters.
class TrafficPanel : public Panel
{
    Q_OBJECT
public:
    explicit TrafficPanel(AppServices services, QWidget *parent = nullptr);
    void refresh();

    // The "N/A" chip, shown only once the counters could not be read.
    Pill *unavailableChip() const { return m_unavailable; }
    LineChart *chart() const { return m_chart; }
    const QList<KvLabel *> &pairs() const { return m_pairs; }

private:
    AppServices m_services;
    Pill *m_unavailable;
    LineChart *m_chart;
    QList<KvLabel *> m_pairs;
};

// The results of the speed tests run so far.
class SpeedPanel : public Panel
{
    Q_OBJECT
public:
    explicit SpeedPanel(AppServices services, QWidget *parent = nullptr);
    void refresh();

    LineChart *chart() const { return m_chart; }

private:
    void showUnderLoad();

    AppServices m_services;
    LineChart *m_chart;
    QLabel *m_underLoad = nullptr;
    QLabel *m_underLoadDetails = nullptr;
};
