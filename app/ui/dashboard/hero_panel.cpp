/*
 * Turns the state of the network engine into the dashboard's main card. The free functions at the
 * top map engine values to texts, colours and an optional score without touching a widget;
 * refresh() reads the engine, sends the values through them and hands the results to the child
 * widgets. A click on a button starts an engine operation and changes nothing on the card by
 * itself: that waits for the next refresh(). arrange() lays the same widgets out in a wide or a
 * narrow form. The constructor measures chip and sentence for the six states beforehand, so that
 * later changes of state don't shift the card.
 */
#include "ui/dashboard/hero_panel.h"

#include "core/tasks/unawaited.h"
#include <QCoreApplication>

#include "ui/dashboard/big_button.h"
#include "ui/dashboard/elided_text.h"
#include "ui/dashboard/metric_tiles.h"
#include "ui/widgets/announce.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/formatters.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/pulse_dot.h" // before pill.h, which needs the type complete
#include "ui/widgets/pill.h"
#include "ui/widgets/score_ring.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// Passive wordings exist only for the states in which monitoring runs and the network is there.
// Stopped and offline leave the first switch by break and get the same sentence in both modes.
// Neither switch has a default, so a compiler can warn when a state is added; the empty string at
// the end is for a value that matches no case.
QString stateSentence(NetState state, bool passive)
{
    if (passive) {
        switch (state) {
        case NetState::idle:
            return QCoreApplication::translate("Dashboard", "Network is quiet. Passive mode: nothing is sent or measured.");
        case NetState::normal:
        case NetState::unstable:
            return QCoreApplication::translate("Dashboard", "Passive mode: nothing is sent or measured.");
        case NetState::busy:
            return QCoreApplication::translate("Dashboard", "Heavy traffic detected. Passive mode: nothing is sent or measured.");
        case NetState::stopped:
        case NetState::offline:
            break;
        }
    }
    switch (state) {
    case NetState::stopped:
        return QCoreApplication::translate("Dashboard", "Monitoring is off. Nothing is being sent.");
    case NetState::idle:
        return QCoreApplication::translate("Dashboard", "Network is quiet. Minimal check rate.");
    case NetState::normal:
        return QCoreApplication::translate("Dashboard", "Regular lightweight checks.");
    case NetState::busy:
        return QCoreApplication::translate("Dashboard", "Heavy traffic detected. Backing off to stay out of the way.");
    case NetState::unstable:
        return QCoreApplication::translate("Dashboard", "Loss or jitter detected. Running controlled diagnostics.");
    case NetState::offline:
        return QCoreApplication::translate("Dashboard", "No connectivity. Waiting for the network to return.");
    }
    return {};
}

QString heroSentence(NetState state, bool signInWanted, bool passive)
{
    // The sign-in notice is tested before passive mode, so it wins over it: normal, signInWanted
    // and passive together give the sign-in sentence. Stopped and offline keep their own sentences
    // even with the flag set.
    if (signInWanted && state != NetState::stopped && state != NetState::offline)
        return QCoreApplication::translate("Dashboard", "This network wants you to sign in before it lets traffic through.");
    return stateSentence(state, passive);
}

ChipLook stateChip(NetState state)
{
    return {label(state), C::state(state), state != NetState::stopped};
}

LiveFigure liveFigure(NetState state, bool backgroundChecks, const Ring<std::optional<double>> &history)
{
    const std::optional<double> newest = history.lastOrNull();
    const bool stopped = state == NetState::stopped;
    // Passive mode forces "N/A" here because the history can still hold a sample, which would
    // otherwise be shown as a live reading.
    const QString text = stopped || !backgroundChecks ? naText() : fmtMs(newest);
    // "N/A" is always drawn muted, as everywhere else, also in passive mode.
    const QColor color = stopped || !newest || text == naText() ? C::muted : C::accent;
    return {text, color};
}

QString latencySummary(const WindowStats &stats)
{
    // An absent loss is replaced before formatting, since fixedText() is given a plain number; the
    // two latencies go to fmtMs() as they are.
    const std::optional<double> loss = stats.lossPct();
    const QString lossText = loss ? fixedText(*loss, 0) : naText();
    return QCoreApplication::translate("Dashboard", "median %1 · jitter %2 · loss %3")
        .arg(withUnit(fmtMs(stats.medianMs), u" ms"), withUnit(fmtMs(stats.jitterMs), u" ms"), withUnit(lossText, u"%"));
}

std::optional<int> heroScore(NetState state, std::optional<int> engineScore)
{
    if (state == NetState::stopped)
        return std::nullopt;
    // In the other states the engine's value passes unchanged, so the gauge can be without a score
    // while monitoring as well.
    return engineScore;
}

namespace {
QString monitoringFailed()
{
    return QCoreApplication::translate("Dashboard", "Monitoring operation failed: ");
}

// sizeHint() and paintEvent() both take their fonts from these two functions. With different
// fonts, the room asked for would no longer fit the text that is drawn.
QFont bigFigureFont()
{
    return figureFont(58, QFont::Black);
}
QFont unitFont()
{
    return uiFont(18, QFont::Medium);
}
constexpr int unitGap = 6;
} // namespace

FigureRow::FigureRow(QWidget *parent)
    : QWidget(parent)
{
    // The fixed vertical policy holds the row at the height of sizeHint(). paintEvent() counts the
    // baseline from the bottom edge, so a stretched row would move the figure down.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Starts as an absent reading, so sizeHint() has a text to measure before the first
    // setFigure().
    m_figure = {naText(), C::muted};
    setAccessibleName(QCoreApplication::translate("Dashboard", "Live latency: N/A"));
}

void FigureRow::setFigure(const LiveFigure &figure)
{
    // The comparison covers text and colour, so a change of colour alone still gets through to the
    // repaint.
    if (figure == m_figure)
        return;
    // Digits are of equal width: a new reading usually keeps the size, and only a
    // change of size needs the layouts to run again.
    const QSize before = sizeHint();
    // sizeHint() measures m_figure, so the old size has to be taken before this assignment; taken
    // after it, the two sizes would be equal and the layouts would not be told.
    m_figure = figure;
    setAccessibleName(QCoreApplication::translate("Dashboard", "Live latency: %1").arg(withUnit(figure.text, u" ms")));
    if (sizeHint() != before)
        updateGeometry();
    // Needed in either case: updateGeometry() concerns the layout, and a figure of the same width
    // still has to be redrawn.
    update();
}

QSize FigureRow::sizeHint() const
{
    const QFontMetricsF fm(bigFigureFont());
    const QFontMetricsF um(unitFont());
    // The width of "ms" and its gap is counted for "N/A" too, although paintEvent() then draws no
    // unit.
    const qreal w = fm.horizontalAdvance(m_figure.text) + unitGap + um.horizontalAdvance(QStringLiteral("ms"));
    // Digits and capitals only: the figure needs no room for descenders.
    return {int(std::ceil(w)) + 2, int(std::ceil(fm.capHeight() + um.descent())) + 4};
}

void FigureRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFont ff = bigFigureFont();
    const QFont uf = unitFont();
    const QFontMetricsF fm(ff);
    const QFontMetricsF um(uf);
    // Matches the 4 spare pixels in sizeHint(). With a capital height of 42 and a descent of 5 the
    // row is 51 high, the baseline lies at 51 - 5 - 2 = 44, and the capitals begin 2 pixels below
    // the top.
    const qreal baseline = height() - um.descent() - 2;
    p.setFont(ff);
    p.setPen(m_figure.color);
    p.drawText(QPointF(0, baseline), m_figure.text);
    // An absent figure has no unit; the room for it stays, so nothing moves.
    if (m_figure.text == naText())
        return;
    p.setFont(uf);
    p.setPen(C::muted);
    p.drawText(QPointF(fm.horizontalAdvance(m_figure.text) + unitGap, baseline), QStringLiteral("ms"));
}

// The initialisers follow the order of the members in the class, which matters: m_body must exist
// before m_buttons and m_live, and those two before the widgets that take them as parent.
HeroPanel::HeroPanel(AppServices services, QWidget *parent)
    : Panel(parent)
    , m_services(services)
    , m_body(new QWidget)
    , m_buttons(new QWidget(m_body))
    , m_live(new QWidget(m_body))
    , m_start(new BigButton(QCoreApplication::translate("Dashboard", "START BOOST"), Icon::play,
                            {QColor::fromRgba(0xFF22D3EE), QColor::fromRgba(0xFF3B82F6)}, m_buttons))
    , m_stop(new BigButton(QCoreApplication::translate("Dashboard", "STOP"), Icon::stop,
                           {QColor::fromRgba(0xFFEF4444), QColor::fromRgba(0xFFB91C1C)}, m_buttons))
    , m_chip(new Pill(m_buttons))
    , m_sentence(new ElidedText(uiFont(13), C::muted, 3, m_buttons))
    , m_figure(new FigureRow(m_live))
    , m_summary(new ElidedText(figureFont(13, QFont::Normal), C::muted, 3, m_live))
    , m_ring(new ScoreRing(std::nullopt, 132, m_body))
    , m_tiles(new MetricTiles(m_body))
{
    setAccessibleName(QCoreApplication::translate("Dashboard", "Monitoring"));
    // Room for the longest state sentence whole, whatever the state: nothing below the
    // hero moves when the state changes, and no sentence is cut short beside the chip.
    QStringList sentences;
    for (NetState s : {NetState::stopped, NetState::idle, NetState::normal, NetState::busy, NetState::unstable,
                       NetState::offline})
        sentences << stateSentence(s) << stateSentence(s, true);
    // The sign-in sentence belongs to no single state, so the loop above misses it. Normal stands
    // here for the states in which it can appear.
    sentences << heroSentence(NetState::normal, true);
    m_sentence->setReservedTexts(sentences);
    // The chip as wide as its widest state, so the sentence beside it keeps one width
    // too: a wider chip (UNSTABLE after NORMAL) would push the sentence onto another line.
    int widestChip = 0;
    for (NetState s : {NetState::stopped, NetState::idle, NetState::normal, NetState::busy, NetState::unstable,
                       NetState::offline}) {
        // The real chip is dressed in each state in turn to be measured. It is left showing the
        // last one, offline, until refresh() at the end of the constructor sets the true state.
        applyChip(m_chip, stateChip(s));
        widestChip = std::max(widestChip, m_chip->sizeHint().width());
    }
    m_chip->setMinimumWidth(widestChip);
    m_start->setAccessibleDescription(QCoreApplication::translate("Dashboard", "Start monitoring the connection"));
    m_stop->setAccessibleDescription(QCoreApplication::translate("Dashboard", "Stop monitoring; nothing more is sent"));

    auto *buttons = new QVBoxLayout(m_buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    buttons->addWidget(m_start);
    buttons->addSpacing(10);
    buttons->addWidget(m_stop);
    buttons->addSpacing(12);
    auto *stateRow = new QHBoxLayout;
    stateRow->setSpacing(8);
    stateRow->addWidget(m_chip, 0, Qt::AlignTop);
    stateRow->addWidget(m_sentence, 1);
    buttons->addLayout(stateRow);

    auto *live = new QVBoxLayout(m_live);
    live->setContentsMargins(0, 0, 0, 0);
    live->setSpacing(0);
    auto *caption = new QLabel(QCoreApplication::translate("Dashboard", "LIVE LATENCY"), m_live);
    QFont captionFont = headingFont(11);
    caption->setFont(captionFont);
    C::setTextColor(caption, C::muted);
    live->addWidget(caption);
    live->addSpacing(4);
    live->addWidget(m_figure);
    live->addWidget(m_summary);

    setContent(m_body);

    // Stretch the glow holder (this card) whenever a button's glow changes strength.
    for (BigButton *b : {m_start, m_stop})
        connect(b, &BigButton::glowChanged, this, [this, b] {
            // glowRect() is in the coordinates of the button's parent, but the card paints the
            // glow, so the corner is mapped to the card. Only that rectangle is repainted.
            update(QRect(b->parentWidget()->mapTo(this, b->glowRect().topLeft()), b->glowRect().size()));
        });
    // Started and left to run: the engine notifies at once (state normal or stopped), so
    // the buttons change before the operation has finished.
    connect(m_start, &BigButton::clicked, this, [this] {
        runUnawaited(m_services.engine->start(), this, m_services.log, monitoringFailed());
    });
    connect(m_stop, &BigButton::clicked, this, [this] {
        runUnawaited(m_services.engine->stop(), this, m_services.log, monitoringFailed());
    });

    // The first layout has to be made here: m_wide starts as true, and setWide(true) would return
    // without building anything. refresh() follows to replace the measuring state of the chip.
    arrange();
    refresh();
}

void HeroPanel::setClock(std::function<QDateTime()> clock)
{
    // An empty function is allowed and brings back the local clock, because refresh() tests
    // m_clock before calling it. Refreshing at once measures the captions against the new clock.
    m_clock = std::move(clock);
    refresh();
}

void HeroPanel::setWide(bool wide)
{
    if (wide == m_wide)
        return;
    m_wide = wide;
    arrange();
}

void HeroPanel::arrange()
{
    // A widget accepts a new layout only when the old one is gone. Deleting it also deletes the
    // nested row but not the widgets, which belong to m_body and its holders. On the first call
    // there is no layout, and deleting null does nothing.
    delete m_body->layout();
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    m_ring->setRingSize(m_wide ? 132 : 108);
    if (m_wide) {
        m_buttons->setFixedWidth(260);
        row->addWidget(m_buttons, 0, Qt::AlignVCenter);
        row->addSpacing(28);
        // The stretch of 1 gives the live figure all the spare width, which keeps the gauge at the
        // right edge.
        row->addWidget(m_live, 1, Qt::AlignVCenter);
        row->addWidget(m_ring, 0, Qt::AlignVCenter);
        column->addLayout(row);
    } else {
        // setFixedWidth() in the wide form sets both the minimum and the maximum to 260. Both have
        // to be undone, or the buttons would stay 260 wide in the narrow form.
        m_buttons->setMinimumWidth(0);
        m_buttons->setMaximumWidth(QWIDGETSIZE_MAX);
        row->addWidget(m_live, 1, Qt::AlignVCenter);
        row->addWidget(m_ring, 0, Qt::AlignVCenter);
        column->addLayout(row);
        column->addSpacing(16);
        column->addWidget(m_buttons);
    }
    column->addSpacing(18);
    column->addWidget(m_tiles);
    // The glows are painted on the card at the buttons' places, so the card is repainted when
    // those places may have moved.
    update();
}

void HeroPanel::refresh()
{
    const NetworkEngine &engine = *m_services.engine;
    const NetState state = engine.state();
    const bool stopped = state == NetState::stopped;
    // STOP first: when START loses keyboard focus by being disabled, it passes to STOP.
    m_stop->setEnabled(!stopped);
    m_start->setEnabled(stopped);
    applyChip(m_chip, stateChip(state));
    const bool passive = !engine.settings().backgroundChecks;
    const QString sentence = heroSentence(state, engine.signInWanted(), passive);
    m_sentence->setText(sentence);
    // Setting a description can send an accessibility event, so an unchanged sentence is not set
    // again on each refresh.
    if (m_chip->accessibleDescription() != sentence)
        m_chip->setAccessibleDescription(sentence);
    // A screen reader hears every change of state (UNSTABLE, OFFLINE, ...) as it
    // happens; the state the screen opens with is no news.
    if (m_shownState && *m_shownState != state)
        announce(m_chip, QCoreApplication::translate("Dashboard", "State %1 -> %2. %3").arg(label(*m_shownState), label(state), stateSentence(state)));
    // Stored only after the comparison above; stored earlier, old and new state would always be
    // equal and no change would be announced. Going from normal to offline is announced once, and
    // a further refresh while offline stays silent.
    m_shownState = state;
    m_figure->setFigure(liveFigure(state, engine.settings().backgroundChecks, engine.latencyHistory()));
    // The window still holds the answers of before passive mode; they are not now.
    const WindowStats stats = passive && !stopped ? WindowStats{} : engine.stats();
    // The empty window stands in only while monitoring in passive mode. When stopped, the summary
    // shows the engine's own window, whatever the setting.
    m_summary->setText(latencySummary(stats));
    m_ring->setScore(heroScore(state, engine.score()));
    // The time is read once for all tiles, so their captions are measured against the same moment.
    m_tiles->showTiles(heroTiles(engine, m_clock ? m_clock() : QDateTime::currentDateTime()));
}

// The card draws the glows because Qt clips a child widget to its own rectangle. The base class
// paints first, then the glows, and Qt paints the child widgets after their parent, so the buttons
// end up on top of the light.
void HeroPanel::paintEvent(QPaintEvent *event)
{
    Panel::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (BigButton *b : {m_start, m_stop}) {
        // Most repaints are of a pulse dot or a figure elsewhere on the card.
        const QPoint at = b->parentWidget()->mapTo(this, QPoint(0, 0));
        // The glow rectangle is relative to the button's holder. With the holder at (20, 24) on
        // the card, a glow starting at (-18, -18) starts at (2, 6) in card coordinates, which are
        // those of the event's region.
        if (!event->region().intersects(b->glowRect().translated(at)))
            continue;
        p.save();
        // paintGlow() gets a painter whose origin is the holder's corner. Saving and restoring
        // around it keeps the first button's shift from being added to the second's.
        p.translate(at);
        b->paintGlow(p);
        p.restore();
    }
}
