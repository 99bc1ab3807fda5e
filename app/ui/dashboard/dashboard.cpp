/*
 * Lays out the home screen as one scrolling column and keeps it up to date. Two inputs drive it:
 * the engine's changed signal makes the engine-fed panels read their values again, and the
 * widget's width picks an arrangement that sets margins, the hero's form and one or two columns
 * below. The arrangement last applied is remembered, so repeated resizes cost little. The controls
 * panel is handed in later through setControls(), after which the focus order is built again.
 */
#include "ui/dashboard/dashboard.h"

#include "ui/dashboard/big_button.h"
#include <QCoreApplication>
#include "ui/dashboard/header.h"
#include "ui/dashboard/hero_panel.h"
#include "ui/dashboard/log_panel.h"
#include "ui/dashboard/measurement_panels.h"
#include "ui/dashboard/recommendations_panel.h"
#include "ui/widgets/keyboard.h"
#include "ui/widgets/palette.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
void ignoreWidthHint(QWidget *w)
{
    // Columns split by their stretch factors alone, never by what their texts would like.
    QSizePolicy policy = w->sizePolicy();
    // Only the horizontal part is replaced in the policy read back, so the vertical policy and the
    // height-for-width flag stay as the widget set them.
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    w->setSizePolicy(policy);
}
} // namespace

Dashboard::Dashboard(AppServices services, QWidget *parent)
    : QScrollArea(parent)
    , m_services(services)
    , m_body(new QWidget)
    , m_header(new Header(services, m_body))
    , m_hero(new HeroPanel(services, m_body))
    , m_controlsSlot(new QWidget(m_body))
    , m_lower(new QWidget(m_body))
    , m_latency(new LatencyPanel(services, m_lower))
    , m_traffic(new TrafficPanel(services, m_lower))
    , m_speed(new SpeedPanel(services, m_lower))
    , m_recommendations(new RecommendationsPanel(services, m_lower))
    , m_log(new LogPanel(services, m_lower))
{
    setFrameShape(QFrame::NoFrame);
    // The body follows the viewport's width. With the horizontal scroll bar off, anything wider
    // would be cut off with no way to reach it.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAccessibleName(QCoreApplication::translate("Dashboard", "Dashboard"));
    // The scroll area is not a Tab stop itself; only the controls inside it are.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
    m_body->setAutoFillBackground(false);
    verticalScrollBar()->setStyleSheet(C::scrollBarStyle());

    auto *controls = new QVBoxLayout(m_controlsSlot);
    controls->setContentsMargins(0, 0, 0, 0);
    m_controlsSlot->setAccessibleName(QCoreApplication::translate("Dashboard", "Controls"));

    auto *column = new QVBoxLayout(m_body);
    column->setSpacing(0);
    column->addWidget(m_header);
    column->addSpacing(16);
    column->addWidget(m_hero);
    column->addSpacing(16);
    column->addWidget(m_controlsSlot);
    // The slot's own gap appears only once it holds the controls panel.
    column->addWidget(m_lower);
    // Takes up the free height on a tall window, so the panels keep their own heights and stay at
    // the top.
    column->addStretch(1);
    for (QWidget *w : {static_cast<QWidget *>(m_header), static_cast<QWidget *>(m_hero), m_controlsSlot, m_lower})
        ignoreWidthHint(w);
    for (QWidget *w : std::initializer_list<QWidget *>{m_latency, m_traffic, m_speed, m_recommendations, m_log})
        ignoreWidthHint(w);
    // A hidden widget takes no room in a box layout, so until controls arrive the lower panels sit
    // 16 pixels below the hero.
    m_controlsSlot->hide();

    setWidget(m_body);
    orderFocus();

    connect(m_header, &Header::settingsRequested, this, &Dashboard::settingsRequested);
    connect(m_header, &Header::historyRequested, this, &Dashboard::historyRequested);
    connect(m_services.engine, &NetworkEngine::changed, this, &Dashboard::refreshEngineViews);

    // The lower panels have no layout until this first call, so it can't wait for a resize event.
    applyArrangement(arrangementFor(width()));
}

// Replaces whatever the slot holds; null empties and hides it. The old widget is deleted at once,
// before the new one is added, so the caller must not pass the widget already in the slot or keep
// pointers to the old one.
void Dashboard::setControls(QWidget *controls)
{
    QLayout *slot = m_controlsSlot->layout();
    // takeAt() gives up the layout item, and deleting an item does not delete its widget, so both
    // are deleted here.
    while (QLayoutItem *item = slot->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The gap under the controls is a margin inside the slot, so it disappears together with the
    // slot when that is hidden.
    if (controls) {
        controls->setParent(m_controlsSlot);
        slot->addWidget(controls);
        slot->setContentsMargins(0, 0, 0, m_arrangement.spacing);
    }
    m_controlsSlot->setVisible(controls != nullptr);
    orderFocus();
}

QList<QWidget *> Dashboard::parts() const
{
    return {m_header, m_hero, m_controlsSlot, m_lower};
}

void Dashboard::orderFocus()
{
    // Top to bottom as drawn. The controls panel arrives after the lower panels exist,
    // so the order the widgets were made in would put it last.
    QList<QWidget *> order;
    for (QWidget *part : parts())
        order += focusableUnder(part);
    chainFocus(order);
}

void Dashboard::focusFirstControl()
{
    // The keyboard starts where reading starts, so a screen reader's user meets the
    // screen in the order it is drawn and Tab never has to wrap to reach the header.
    for (QWidget *part : parts()) {
        const QList<QWidget *> stops = tabStops(part);
        // Parts without a Tab stop are passed over. If none has one, the focus stays where it was.
        if (!stops.isEmpty()) {
            stops.first()->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void Dashboard::keyPressEvent(QKeyEvent *event)
{
    // Keys that don't press a button go on to the base class, which keeps scrolling by keyboard
    // working.
    if (!pressFocusedButton(this, event))
        QScrollArea::keyPressEvent(event);
}

void Dashboard::refresh()
{
    refreshEngineViews();
    m_log->refresh();
}

void Dashboard::setClock(std::function<QDateTime()> clock)
{
    m_hero->setClock(std::move(clock));
}

int Dashboard::contentHeight() const
{
    // Runs any layout still pending, so the geometry read next is current. QRect::bottom() is top
    // + height - 1, hence the + 1: lower panels at 500 with height 300 end at 799, giving 800 plus
    // the bottom margin.
    m_body->layout()->activate();
    return m_lower->geometry().bottom() + 1 + m_arrangement.bottomMargin;
}

void Dashboard::refreshEngineViews()
{
    m_header->refresh();
    m_hero->refresh();
    m_latency->refresh();
    m_traffic->refresh();
    m_speed->refresh();
    m_recommendations->refresh();
}

void Dashboard::resizeEvent(QResizeEvent *event)
{
    // The rules follow the screen's width, not the viewport's (which is what `event`
    // describes here): a scroll bar appearing must not flip the arrangement.
    applyArrangement(arrangementFor(width()));
    QScrollArea::resizeEvent(event);
}

void Dashboard::applyArrangement(const DashboardArrangement &arrangement)
{
    // The flag is needed because the first arrangement may equal the default one, and would then
    // be skipped without ever being applied.
    if (m_arranged && arrangement == m_arrangement)
        return;
    // Margins and the hero are cheap to set each time; the lower panels' layout is rebuilt only
    // when the number of columns changes.
    const bool lowerChanged = !m_arranged || arrangement.twoColumns != m_arrangement.twoColumns;
    m_arrangement = arrangement;
    m_arranged = true;
    m_body->layout()->setContentsMargins(arrangement.sideMargin, arrangement.topMargin, arrangement.sideMargin,
                                         arrangement.bottomMargin);
    m_hero->setWide(arrangement.heroWide);
    if (lowerChanged)
        arrangeLowerPanels();
}

void Dashboard::arrangeLowerPanels()
{
    // A widget refuses a second layout while it has one, so the old one goes first. This deletes
    // the nested rows too, but not the panels, which are children of m_lower and move into the new
    // layout.
    delete m_lower->layout();
    const int gap = m_arrangement.spacing;
    auto *column = new QVBoxLayout(m_lower);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_arrangement.twoColumns) {
        auto *top = new QHBoxLayout;
        top->setSpacing(gap);
        // The widths split 3 to 2, since the panels' width hints are ignored: 1000 pixels with a
        // gap of 20 leave 980, shared as 588 and 392.
        top->addWidget(m_latency, 3);
        top->addWidget(m_traffic, 2);
        column->addLayout(top);
        column->addSpacing(gap);

        auto *bottom = new QHBoxLayout;
        bottom->setSpacing(gap);
        auto *left = new QVBoxLayout;
        left->setSpacing(gap);
        left->addWidget(m_speed);
        left->addWidget(m_recommendations);
        // When the log is the taller side, this stretch takes the spare height, so the two left
        // panels don't grow. The top alignment below does the same for the log when the left side
        // is taller.
        left->addStretch(1);
        bottom->addLayout(left, 1);
        bottom->addWidget(m_log, 1, Qt::AlignTop);
        column->addLayout(bottom);
        column->addSpacing(gap);
    } else {
        for (QWidget *panel : std::initializer_list<QWidget *>{m_latency, m_traffic, m_speed, m_recommendations, m_log}) {
            column->addWidget(panel);
            // The gap follows the last panel too, as in the two-column form, so contentHeight()
            // includes it in both.
            column->addSpacing(gap);
        }
    }
}
