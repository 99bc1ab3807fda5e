#pragma once

#include "services/app_services.h"
#include "ui/dashboard/chip_look.h"
#include "ui/widgets/panel.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class BigButton;
class ElidedText;
class MetricTiles;
class Pill;
class QBoxLayout;
class QLabel;
class FigureRow;
class ScoreRing;

// The sentence beside the state chip, one per state.
QString stateSentence(NetState state);
// The sentence shown: the state's, or while monitoring finds a network that wants a
// sign-in (and is not offline), the sentence that says so.
QString heroSentence(NetState state, bool signInWanted);
// The hero's state chip: the state's name in its colour, pulsing unless stopped.
ChipLook stateChip(NetState state);

// The live latency figure: "N/A" while stopped or in passive mode, else the newest
// latency sample; muted unless a present newest sample is shown while monitoring.
struct LiveFigure
{
    QString text;
    QColor color;
    bool operator==(const LiveFigure &) const = default;
};
LiveFigure liveFigure(NetState state, bool backgroundChecks, const Ring<std::optional<double>> &history);

// "median {median} ms · jitter {jitter} ms · loss {loss}%", absent figures as "N/A"
// with their units kept.
QString latencySummary(const WindowStats &stats);

// The gauge's score: none while stopped, else the engine's.
std::optional<int> heroScore(NetState state, std::optional<int> engineScore);

// The live latency figure in very large equal-width digits with "ms" after it on the
// same baseline.
class FigureRow : public QWidget
{
    Q_OBJECT
public:
    explicit FigureRow(QWidget *parent = nullptr);

    QString text() const { return m_figure.text; }
    QColor color() const { return m_figure.color; }
    void setFigure(const LiveFigure &figure);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LiveFigure m_figure;
};

// The dashboard's main card: START BOOST and STOP, the state chip and sentence, the live
// latency figure, the stability gauge and the four metric tiles. Wide, the buttons, the
// figure and the gauge share one row; narrow, the figure and gauge come first and the
// buttons span the width below them.
class HeroPanel : public Panel
{
    Q_OBJECT
public:
    explicit HeroPanel(AppServices services, QWidget *parent = nullptr);

    bool isWide() const { return m_wide; }
    void setWide(bool wide);

    // Reads the engine again.
    void refresh();

    // The clock the "ago" captions are measured against; the local clock by default.
    void setClock(std::function<QDateTime()> clock);

    BigButton *startButton() const { return m_start; }
    BigButton *stopButton() const { return m_stop; }
    Pill *stateChipWidget() const { return m_chip; }
    ElidedText *sentence() const { return m_sentence; }
    FigureRow *figure() const { return m_figure; }
    ElidedText *summary() const { return m_summary; }
    ScoreRing *gauge() const { return m_ring; }
    MetricTiles *tiles() const { return m_tiles; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void arrange();

    AppServices m_services;
    std::function<QDateTime()> m_clock;
    // The state last drawn; absent before the first refresh.
    std::optional<NetState> m_shownState;
    bool m_wide = true;
    QWidget *m_body;
    QWidget *m_buttons;
    QWidget *m_live;
    BigButton *m_start;
    BigButton *m_stop;
    Pill *m_chip;
    ElidedText *m_sentence;
    FigureRow *m_figure;
    ElidedText *m_summary;
    ScoreRing *m_ring;
    MetricTiles *m_tiles;
};
