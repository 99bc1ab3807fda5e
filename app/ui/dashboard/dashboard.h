#pragma once

#include "services/app_services.h"
#include "ui/dashboard/arrangement.h"

#include <QDateTime>
#include <QList>
#include <QScrollArea>

#include <functional>

class Header;
class HeroPanel;
class LatencyPanel;
class LogPanel;
class RecommendationsPanel;
class SpeedPanel;
class TrafficPanel;

// The home screen: header, hero panel, the controls panel's place, the measurement
// panels, recommendations and the activity log, in one vertically scrolling column that
// rearranges with the width (see arrangementFor). It holds no data: whenever the engine
// notifies, the panels read its current values again; the log panel alone follows the log.
class Dashboard : public QScrollArea
{
    Q_OBJECT
public:
    explicit Dashboard(AppServices services, QWidget *parent = nullptr);

    const AppServices &services() const { return m_services; }
    DashboardArrangement arrangement() const { return m_arrangement; }

    // Where the controls panel goes, right under the hero panel: an empty container
    // whose layout takes one widget.
    QWidget *controlsSlot() const { return m_controlsSlot; }
    void setControls(QWidget *controls);

    // Gives the keyboard to the first control in reading order, the header's first
    // button; Tab goes on from there down the screen.
    void focusFirstControl();

    // Reads the engine and the log again (what a notification does).
    void refresh();

    // The clock the "ago" captions are measured against (a simulated one in tests and
    // pictures); the local clock by default.
    void setClock(std::function<QDateTime()> clock);

    // Height of the content at the current width: the body's margins and every panel,
    // without the free space below them.
    int contentHeight() const;

    Header *header() const { return m_header; }
    HeroPanel *hero() const { return m_hero; }
    LatencyPanel *latencyPanel() const { return m_latency; }
    TrafficPanel *trafficPanel() const { return m_traffic; }
    SpeedPanel *speedPanel() const { return m_speed; }
    RecommendationsPanel *recommendationsPanel() const { return m_recommendations; }
    LogPanel *logPanel() const { return m_log; }
    QWidget *body() const { return m_body; }

Q_SIGNALS:
    // The header's settings button was pressed.
    void settingsRequested();
    // The header's history button was pressed.
    void historyRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Return and Enter press the focused button, as Space does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The parts of the column, top to bottom.
    QList<QWidget *> parts() const;
    void orderFocus();
    void refreshEngineViews();
    void applyArrangement(const DashboardArrangement &arrangement);
    void arrangeLowerPanels();

    AppServices m_services;
    DashboardArrangement m_arrangement;
    bool m_arranged = false;
    QWidget *m_body;
    Header *m_header;
    HeroPanel *m_hero;
    QWidget *m_controlsSlot;
    QWidget *m_lower;
    LatencyPanel *m_latency;
    TrafficPanel *m_traffic;
    SpeedPanel *m_speed;
    RecommendationsPanel *m_recommendations;
    LogPanel *m_log;
};
