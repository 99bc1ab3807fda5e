// The real dashboard widgets, offscreen, over a scripted engine on simulated time.
#include "dashboard_scenes.h"

#include "shell/corvane_app.h"
#include "ui/dashboard/action_button.h"
#include "ui/dashboard/big_button.h"
#include "ui/dashboard/controls_panel.h"
#include "ui/dashboard/mode_selector.h"
#include "ui/widgets/toggle_switch.h"
#include "ui/dashboard/dashboard.h"
#include "ui/dashboard/elided_text.h"
#include "ui/dashboard/header.h"
#include "ui/dashboard/hero_panel.h"
#include "ui/dashboard/kv.h"
#include "ui/dashboard/log_panel.h"
#include "ui/dashboard/measurement_panels.h"
#include "ui/dashboard/metric_tiles.h"
#include "ui/dashboard/recommendations_panel.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/line_chart.h"
#include "ui/widgets/metric.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/pulse_dot.h"
#include "ui/widgets/pill.h"
#include "ui/widgets/score_ring.h"
#include "ui/widgets/web_address.h"
#include "net/engine/recommendations.h"

#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using scenes::SceneRig;

namespace {
// A shown dashboard of a given width over a rig.
std::unique_ptr<Dashboard> showDashboard(SceneRig &rig, int width, int height = 900)
{
    auto dashboard = std::make_unique<Dashboard>(rig.services());
    // Captured by value in the clock, so the time source lives for as long as the dashboard can
    // ask it for the time.
    const std::shared_ptr<SimulatedTimeSource> clock = rig.time;
    dashboard->setClock([clock] { return clock->now(); });
    dashboard->resize(width, height);
    dashboard->show();
    // Part of the layout work arrives as posted events; handling them here lets a test measure
    // positions as soon as this returns.
    QCoreApplication::processEvents();
    return dashboard;
}

QPoint topLeftIn(const QWidget *w, const QWidget *ancestor)
{
    // The ancestor must really be a parent of the widget, directly or further up, or mapTo gives
    // no meaningful result. Measuring against the scrolled body makes positions independent of how
    // far it is scrolled.
    return w->mapTo(ancestor, QPoint(0, 0));
}
} // namespace

// Drives the widgets with clicks, key presses and steps of the rig, then reads back what they
// show. Slots that use an engine declare the rig before the dashboard or app, so the widgets are
// destroyed first and don't outlive the services they use. Keep that order when adding a case.
class DashboardScreenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this once before the first case. Text widths and line breaks depend on the
    // fonts, so they must be registered before a dashboard is laid out.
    void initTestCase() { registerFonts(); }

    void layoutHoldsStillAndLinesUp_data()
    {
        QTest::addColumn<int>("width");
        // 599 and 1079 lie just under a layout limit, 760 and 1080 exactly on one; the others are
        // sizes in between and beyond.
        QTest::newRow("480") << 480;
        QTest::newRow("599") << 599;
        QTest::newRow("760") << 760;
        QTest::newRow("1079") << 1079;
        QTest::newRow("1080") << 1080;
        QTest::newRow("1280") << 1280;
        QTest::newRow("1920") << 1920;
    }
    void layoutHoldsStillAndLinesUp()
    {
        QFETCH(int, width);
        SceneRig rig;
        auto dashboard = showDashboard(rig, width);
        // Puts the panel in the slot where it is looked up again at the end of this case.
        dashboard->setControls(new ControlsPanel(rig.services(), dashboard.get()));
        QCoreApplication::processEvents();
        HeroPanel *hero = dashboard->hero();

        // Every state sentence whole, and at the same height: nothing below the hero
        // moves with the state.
        const int controlsTop = topLeftIn(dashboard->controlsSlot(), dashboard->body()).y();
        // The sentence is set on the widget directly, so all six states can be tried without
        // bringing the engine into them.
        for (NetState state : {NetState::stopped, NetState::idle, NetState::normal, NetState::busy,
                               NetState::unstable, NetState::offline}) {
            hero->sentence()->setText(stateSentence(state));
            // Forces the new layout now; otherwise the position read below could still be the one
            // from the previous sentence.
            dashboard->body()->layout()->activate();
            QCoreApplication::processEvents();
            // Asks for the lines as they break at the present width. Joined with spaces they must
            // give the full sentence, so a dropped word or an ellipsis fails the case.
            const QStringList lines = hero->sentence()->linesFor(hero->sentence()->width());
            QCOMPARE(lines.join(QLatin1Char(' ')), stateSentence(state));
            QCOMPARE(topLeftIn(dashboard->controlsSlot(), dashboard->body()).y(), controlsTop);
        }

        // Panel headings side by side share their top line.
        QLabel *latencyTitle = dashboard->latencyPanel()->titleLabel();
        QLabel *trafficTitle = dashboard->trafficPanel()->titleLabel();
        QLabel *speedTitle = dashboard->speedPanel()->titleLabel();
        QLabel *logTitle = dashboard->logPanel()->titleLabel();
        // With one column these panels lie below one another, so only the two-column form has
        // headings to line up.
        if (dashboard->arrangement().twoColumns) {
            QCOMPARE(topLeftIn(latencyTitle, dashboard->body()).y(), topLeftIn(trafficTitle, dashboard->body()).y());
            QCOMPARE(topLeftIn(speedTitle, dashboard->body()).y(), topLeftIn(logTitle, dashboard->body()).y());
        }
        // A title that does not fit ends in an ellipsis, never cut mid-letter.
        for (QLabel *title : {latencyTitle, trafficTitle, speedTitle, logTitle}) {
            // Measures the text the label holds now, so a title already shortened passes if its
            // short form fits; the one extra pixel allows for rounding.
            const int needed = title->fontMetrics().horizontalAdvance(title->text());
            QVERIFY2(needed <= title->width() + 1, qPrintable(title->text()));
        }

        // The controls row: one height for every control.
        auto *controls = dashboard->controlsSlot()->findChild<ControlsPanel *>();
        QVERIFY(controls);
        const int rowHeight = controls->speedButton()->height();
        QCOMPARE(controls->modeSelector()->height(), rowHeight);
        // The switch is compared through its parent, since that is the widget that fills the row's
        // height.
        QCOMPARE(controls->backgroundSwitch()->parentWidget()->height(), rowHeight);
        QCOMPARE(controls->dnsButton()->height(), rowHeight);
        QCOMPARE(controls->diagnosticsButton()->height(), rowHeight);
    }

    void arrangementFollowsWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("margin");
        QTest::addColumn<bool>("heroWide");
        QTest::addColumn<bool>("twoColumns");
        QTest::newRow("599") << 599 << 14 << false << false;
        QTest::newRow("600") << 600 << 24 << false << false;
        QTest::newRow("759") << 759 << 24 << false << false;
        QTest::newRow("760") << 760 << 24 << true << false;
        QTest::newRow("1079") << 1079 << 24 << true << false;
        QTest::newRow("1080") << 1080 << 24 << true << true;
    }
    void arrangementFollowsWidth()
    {
        QFETCH(int, width);
        QFETCH(int, margin);
        QFETCH(bool, heroWide);
        QFETCH(bool, twoColumns);
        SceneRig rig;
        auto dashboard = showDashboard(rig, width);
        QWidget *body = dashboard->body();

        QCOMPARE(dashboard->hero()->isWide(), heroWide);
        QCOMPARE(topLeftIn(dashboard->hero(), body).x(), margin);
        QCOMPARE(topLeftIn(dashboard->latencyPanel(), body).x(), margin);
        // The ring is the one part of the hero whose own size also changes at the 760 limit.
        QCOMPARE(dashboard->hero()->gauge()->ringSize(), heroWide ? 132 : 108);

        // The four rectangles share the body's coordinates, so their edges can be compared
        // directly.
        const QRect latency(topLeftIn(dashboard->latencyPanel(), body), dashboard->latencyPanel()->size());
        const QRect traffic(topLeftIn(dashboard->trafficPanel(), body), dashboard->trafficPanel()->size());
        const QRect log(topLeftIn(dashboard->logPanel(), body), dashboard->logPanel()->size());
        const QRect speed(topLeftIn(dashboard->speedPanel(), body), dashboard->speedPanel()->size());
        if (twoColumns) {
            // One row of three fifths and two fifths, equally tall; below, two halves.
            QCOMPARE(latency.top(), traffic.top());
            QCOMPARE(latency.height(), traffic.height());
            // QRect::right() is the last pixel inside, left + width - 1, hence the extra 1: a
            // panel at 24 that is 100 wide has right() 123, and a neighbour at 140 leaves 140 -
            // 123 - 1 = 16.
            QCOMPARE(traffic.left() - latency.right() - 1, 16);
            // Widths of three to two make the two products equal. Rounding that moves one pixel
            // from one panel to the other changes the difference by 2 + 3 = 5, hence the
            // tolerance.
            QVERIFY(qAbs(latency.width() * 2 - traffic.width() * 3) <= 5);
            QCOMPARE(log.top(), speed.top());
            QVERIFY(qAbs(log.width() - speed.width()) <= 1);
            QCOMPARE(speed.top() - latency.bottom() - 1, 16);
        } else {
            // In one column the order is fixed as well: traffic directly below latency, and the
            // log below the speed tests.
            QCOMPARE(traffic.top() - latency.bottom() - 1, 16);
            // The margins hold on both sides of the scrolling body.
            QCOMPARE(latency.width(), dashboard->viewport()->width() - 2 * margin);
            QCOMPARE(traffic.width(), latency.width());
            QVERIFY(log.top() > speed.top());
        }
        // Wide: the buttons block sits left of the figure at 260 pixels; narrow: below it.
        BigButton *start = dashboard->hero()->startButton();
        // Compared through the body because the button and the figure may have different parents,
        // so their own x and y can't be compared.
        if (heroWide) {
            QCOMPARE(start->width(), 260);
            QVERIFY(start->mapTo(body, QPoint()).x() < dashboard->hero()->figure()->mapTo(body, QPoint()).x());
        } else {
            QVERIFY(start->mapTo(body, QPoint()).y() > dashboard->hero()->figure()->mapTo(body, QPoint()).y());
        }
    }

    void bigButtonKeptPictureFollowsItsState()
    {
        // The bar keeps a picture of itself at rest; after a fade to disabled and a
        // new label it must look exactly like a bar drawn fresh in that state.
        const std::pair<QColor, QColor> colors{QColor::fromRgba(0xFF22D3EE), QColor::fromRgba(0xFF3B82F6)};
        // Returns the host together with the button: the host owns the button as its child, so the
        // plain pointer is valid only while the host is kept.
        const auto shown = [&](const QString &label) {
            auto host = std::make_unique<QWidget>();
            host->setFixedSize(300, 80);
            auto *button = new BigButton(label, Icon::play, colors, host.get());
            button->setGeometry(20, 10, 260, BigButton::barHeight);
            host->show();
            return std::pair{std::move(host), button};
        };
        auto [host, changed] = shown(QStringLiteral("START BOOST"));
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        // Makes the button paint itself while enabled, so there is an old picture that could
        // wrongly be reused, and keeps the image for the last check.
        const QImage before = changed->grab().toImage();
        changed->setEnabled(false);
        changed->setText(QStringLiteral("STOP"));
        // The fade runs over time, so this waits for its end; grabbing earlier would compare two
        // half-faded bars.
        QTRY_COMPARE(changed->shownOpacity(), BigButton::disabledOpacity);

        auto [freshHost, fresh] = shown(QStringLiteral("STOP"));
        QVERIFY(QTest::qWaitForWindowExposed(freshHost.get()));
        // This button had its final label from the start and goes through the same fade, so only a
        // stale picture could make the two differ.
        fresh->setEnabled(false);
        QTRY_COMPARE(fresh->shownOpacity(), BigButton::disabledOpacity);
        const QImage after = changed->grab().toImage();
        QCOMPARE(after, fresh->grab().toImage());
        // Without this, a bar that painted the same in every state would pass the comparison
        // above.
        QVERIFY(after != before);
    }

    void tilesWrapIntoTwoColumnsWhenNarrow()
    {
        SceneRig rig;
        auto dashboard = showDashboard(rig, 700);
        MetricTiles *tiles = dashboard->hero()->tiles();
        // Makes sure the case tests what it means to: four columns begin at 700 of inner width,
        // and the margins bring a 700-wide window below that.
        QVERIFY(tiles->width() < 700);
        QCOMPARE(tiles->columns(), 2);
        // Tiles fill row by row: the second stands beside the first and the third starts a new row
        // under it.
        QCOMPARE(tiles->tiles()[1]->y(), tiles->tiles()[0]->y());
        QVERIFY(tiles->tiles()[2]->y() > tiles->tiles()[0]->y());
        QCOMPARE(tiles->tiles()[2]->x(), tiles->tiles()[0]->x());
        // The second row is inside the tiles area and the hero card, not cut off.
        QVERIFY(tiles->tiles()[3]->geometry().bottom() < tiles->height());
        QVERIFY(tiles->mapTo(dashboard->hero(), QPoint(0, tiles->height())).y() <= dashboard->hero()->height());

        dashboard->resize(1000, 900);
        QCoreApplication::processEvents();
        // The wider window must leave at least 700 inside for the four tiles to stand in one row.
        QVERIFY(tiles->width() >= 700);
        QCOMPARE(tiles->tiles()[3]->y(), tiles->tiles()[0]->y());
        // The gap of 12 is the one the tile width calculation takes off; as above, the 1 is there
        // because right() is the last pixel inside.
        QCOMPARE(tiles->tiles()[1]->x() - tiles->tiles()[0]->geometry().right() - 1, 12);
    }

    void stoppedScreen()
    {
        std::unique_ptr<SceneRig> rig = scenes::makeScene(QStringLiteral("first-start"));
        auto dashboard = showDashboard(*rig, 1280);
        HeroPanel *hero = dashboard->hero();
        QVERIFY(hero->startButton()->isEnabled());
        // START is enabled from the beginning, so it must have full opacity at once, while the
        // check for STOP waits for its fade.
        QCOMPARE(hero->startButton()->shownOpacity(), 1.0);
        QVERIFY(!hero->stopButton()->isEnabled());
        QTRY_COMPARE(hero->stopButton()->shownOpacity(), BigButton::disabledOpacity);

        Pill *headerChip = dashboard->header()->chip();
        QCOMPARE(headerChip->text(), QStringLiteral("WI-FI"));
        QCOMPARE(headerChip->color(), C::muted);
        QVERIFY(!headerChip->isPulsing());
        QCOMPARE(hero->stateChipWidget()->text(), QStringLiteral("STOPPED"));
        QVERIFY(!hero->stateChipWidget()->isPulsing());
        QCOMPARE(hero->sentence()->text(), QStringLiteral("Monitoring is off. Nothing is being sent."));
        QCOMPARE(hero->figure()->text(), QStringLiteral("N/A"));
        QCOMPARE(hero->figure()->color(), C::muted);
        // The gauge gets no score at all while stopped, which differs from a score of 0.
        QCOMPARE(hero->gauge()->score(), std::nullopt);
        QCOMPARE(hero->summary()->text(), QStringLiteral("median N/A ms · jitter N/A ms · loss N/A%"));

        // The tiles are read by position: the first belongs to the speed test, the third to the
        // connection and the fourth counts the checks, so moving a tile means changing the indexes
        // here.
        const QList<Metric *> &tiles = hero->tiles()->tiles();
        QCOMPARE(tiles[0]->value(), QStringLiteral("N/A"));
        QCOMPARE(tiles[0]->caption(), QStringLiteral("Run a speed test"));
        QCOMPARE(tiles[2]->label(), QStringLiteral("Wi-Fi"));
        QCOMPARE(tiles[2]->value(), QStringLiteral("72"));
        QCOMPARE(tiles[2]->caption(), QStringLiteral("Home-5G"));
        QCOMPARE(tiles[3]->caption(), QStringLiteral("0 checks sent"));

        QCOMPARE(dashboard->latencyPanel()->chart()->emptyText(), QStringLiteral("Press START BOOST to begin"));
        QVERIFY(dashboard->latencyPanel()->chart()->showsEmptyText());
        QCOMPARE(dashboard->latencyPanel()->lossChipWidget()->text(), QStringLiteral("LOSS N/A"));
        QCOMPARE(dashboard->trafficPanel()->chart()->emptyText(), QStringLiteral("Shown while monitoring"));
        // isHidden tells whether this widget itself was hidden, so the result doesn't depend on
        // whether its parents are shown. Before monitoring starts, missing counters aren't
        // reported.
        QVERIFY(dashboard->trafficPanel()->unavailableChip()->isHidden());
        QCOMPARE(dashboard->speedPanel()->chart()->emptyText(), speedEmptyText());
        QCOMPARE(dashboard->recommendationsPanel()->emptyLabel()->text(),
                 QStringLiteral("Start monitoring or run a DNS test to get recommendations."));
        // The log isn't empty on a first start: one line is already there before the user does
        // anything.
        QCOMPARE(dashboard->logPanel()->list()->model()->rowCount(), 1);
    }

    void disconnectedHeaderChip()
    {
        SceneRig rig;
        rig.bridge.info = noneInfo();
        // Changing the bridge alone isn't enough: the engine keeps its own copy of the network
        // info and has to read it again.
        auto task = rig.engine->refreshInfo();
        Q_UNUSED(task);
        auto dashboard = showDashboard(rig, 900);
        QCOMPARE(dashboard->header()->chip()->text(), QStringLiteral("DISCONNECTED"));
        QCOMPARE(dashboard->header()->chip()->color(), C::red);
    }

    void startAndStopFromTheKeyboard()
    {
        SceneRig rig;
        rig.bridge.info = scenes::sceneWifi();
        rig.primaryAnswer = [](int) { return std::nullopt; }; // first probe lost, fallbacks answer
        auto dashboard = showDashboard(rig, 1280);
        HeroPanel *hero = dashboard->hero();
        // The key press below goes straight to the button, so it wouldn't show whether a user can
        // reach it; the focus policy is checked for that.
        QCOMPARE(hero->startButton()->focusPolicy(), Qt::StrongFocus);

        QTest::keyClick(hero->startButton(), Qt::Key_Space);
        // Losing the first probe to the primary target doesn't make the network offline, because
        // the fallbacks answered.
        QCOMPARE(rig.engine->state(), NetState::normal);
        QVERIFY(!hero->startButton()->isEnabled());
        QVERIFY(hero->stopButton()->isEnabled());
        QCOMPARE(dashboard->header()->chip()->text(), QStringLiteral("NORMAL"));
        QVERIFY(dashboard->header()->chip()->isPulsing());
        QVERIFY(hero->stateChipWidget()->isPulsing());
        // One probe sent and lost: the chart has no present sample yet.
        QCOMPARE(dashboard->latencyPanel()->chart()->emptyText(), QStringLiteral("Waiting for first probe..."));
        QVERIFY(dashboard->latencyPanel()->chart()->showsEmptyText());
        // The two charts wait for different things, so their texts differ although neither has
        // anything to draw.
        QCOMPARE(dashboard->trafficPanel()->chart()->emptyText(), QStringLiteral("Sampling system counters..."));
        QCOMPARE(dashboard->recommendationsPanel()->emptyLabel()->text(),
                 QStringLiteral("Collecting measurements (need at least 5 probes)..."));

        QTest::mouseClick(hero->stopButton(), Qt::LeftButton);
        QCOMPARE(rig.engine->state(), NetState::stopped);
        QVERIFY(hero->startButton()->isEnabled());
        QVERIFY(!hero->stateChipWidget()->isPulsing());
        // The newest entry comes first in the log, so first() is the line that stopping has just
        // written.
        QCOMPARE(rig.log.entries().first().message, QStringLiteral("Monitoring stopped. No further requests will be sent."));
    }

    void liveFigureFollowsTheEngine()
    {
        SceneRig rig;
        // Probes count from 0: starting sends number 0 and the seven steps send 1 to 7, so the
        // 9.94 belongs to the newest probe. The figure must show it as 9.9 and not one of the
        // earlier 30s.
        rig.primaryAnswer = [](int i) { return std::optional<double>(i == 7 ? 9.94 : 30.0); };
        auto dashboard = showDashboard(rig, 1280);
        rig.start();
        rig.runSteps(7);
        HeroPanel *hero = dashboard->hero();
        QCOMPARE(hero->figure()->text(), QStringLiteral("9.9"));
        QCOMPARE(hero->figure()->color(), C::accent);
        QVERIFY(hero->gauge()->score().has_value());
        // Eight probes are past the minimum of five, so the text moves from collecting to the
        // result that nothing is wrong.
        QCOMPARE(dashboard->recommendationsPanel()->emptyLabel()->text(),
                 QStringLiteral("No problems detected. Nothing to change."));
        QCOMPARE(dashboard->latencyPanel()->lossChipWidget()->text(), QStringLiteral("LOSS 0%"));
        QCOMPARE(dashboard->latencyPanel()->lossChipWidget()->color(), C::green);
        QCOMPARE(dashboard->latencyPanel()->pairs()[3]->pair().value, QStringLiteral("8/8 answered"));

        // Passive mode: the figure reads N/A although the history still holds samples.
        Settings passive = rig.engine->settings().copy();
        passive.backgroundChecks = false;
        rig.engine->updateSettings(passive);
        QCOMPARE(hero->figure()->text(), QStringLiteral("N/A"));
        // Only the figure is withheld; the chart still draws the samples taken before the switch.
        QVERIFY(!dashboard->latencyPanel()->chart()->showsEmptyText());
    }

    void lossOfOneInEightReadsThirteen()
    {
        SceneRig rig;
        // Only the fourth probe is lost. Eight are sent in all, so the loss is 12.5 %, shown as 13
        // % and coloured red because it is over 10.
        rig.primaryAnswer = [](int i) { return i == 3 ? std::nullopt : std::optional<double>(20.0); };
        auto dashboard = showDashboard(rig, 1280);
        rig.start();
        rig.runSteps(7);
        // Confirms the count that the percentage rests on; with another number of probes the
        // expected text would be wrong.
        QCOMPARE(rig.engine->stats().sent, 8);
        QVERIFY(dashboard->hero()->summary()->text().endsWith(QStringLiteral("loss 13%")));
        QCOMPARE(dashboard->latencyPanel()->lossChipWidget()->text(), QStringLiteral("LOSS 13%"));
        QCOMPARE(dashboard->latencyPanel()->lossChipWidget()->color(), C::red);
    }

    void namedStates()
    {
        std::unique_ptr<SceneRig> unstable = scenes::makeScene(QStringLiteral("unstable"));
        auto dashboard = showDashboard(*unstable, 1280);
        QCOMPARE(unstable->engine->state(), NetState::unstable);
        QCOMPARE(dashboard->header()->chip()->color(), C::orange);
        // The panel is compared with the engine's own list, so the case holds if the wording
        // changes but fails if the panel drops or reorders a line.
        const QStringList advice = unstable->engine->recommendations();
        QVERIFY(!advice.isEmpty());
        QCOMPARE(dashboard->recommendationsPanel()->shownRecommendations(), advice);
        QVERIFY(dashboard->recommendationsPanel()->emptyLabel()->isHidden());

        std::unique_ptr<SceneRig> noCounters = scenes::makeScene(QStringLiteral("no-counters"));
        auto second = showDashboard(*noCounters, 1280);
        TrafficPanel *traffic = second->trafficPanel();
        // Monitoring runs here but the counters can't be read, so the chip appears, unlike on the
        // stopped screen.
        QVERIFY(!traffic->unavailableChip()->isHidden());
        QCOMPARE(traffic->unavailableChip()->text(), QStringLiteral("N/A"));
        QCOMPARE(traffic->chart()->emptyText(), QStringLiteral("Sampling system counters..."));
        QVERIFY(traffic->chart()->showsEmptyText());
        QCOMPARE(traffic->pairs()[0]->pair().value, QStringLiteral("N/A"));
        QCOMPARE(traffic->pairs()[1]->pair().value, QStringLiteral("N/A"));
        // Counters that come back later (a link that had no carrier) fill the chart, and
        // the chip goes with their return.
        noCounters->bridge.counters = CounterPair{0, 0};
        noCounters->runSteps(4);
        QVERIFY(traffic->unavailableChip()->isHidden());

        std::unique_ptr<SceneRig> normal = scenes::makeScene(QStringLiteral("normal"));
        auto third = showDashboard(*normal, 1280);
        const QList<Metric *> &tiles = third->hero()->tiles()->tiles();
        QCOMPARE(tiles[0]->value(), QStringLiteral("176.3"));
        // Only the start is compared, because the rest of the caption depends on how long ago the
        // test was in simulated time.
        QVERIFY2(tiles[0]->caption().startsWith(QStringLiteral("Last test ")), qPrintable(tiles[0]->caption()));
        QCOMPARE(tiles[1]->value(), QStringLiteral("36.9"));
        QVERIFY(!third->speedPanel()->chart()->showsEmptyText());
        // One series holds one value for each of the scene's three finished speed tests.
        QCOMPARE(third->speedPanel()->chart()->series()[0].values.size(), 3);

        std::unique_ptr<SceneRig> offline = scenes::makeScene(QStringLiteral("offline"));
        auto fourth = showDashboard(*offline, 1280);
        QCOMPARE(offline->engine->state(), NetState::offline);
        QCOMPARE(fourth->hero()->stateChipWidget()->text(), QStringLiteral("OFFLINE"));
        QCOMPARE(fourth->hero()->figure()->text(), QStringLiteral("N/A"));
        // The tile still shows the link speed while offline: it comes from the network info and
        // not from the probes.
        QCOMPARE(fourth->hero()->tiles()->tiles()[2]->value(), QStringLiteral("1000"));
    }

    // A portal answering the check: the state line and the first advice say the network
    // wants a sign-in, the portal's address is shown, and the button hands exactly that
    // address to the browser; the check answering 204 again clears it all.
    void signInPageFromTheDashboard()
    {
        QList<QUrl> opened;
        // Replaces the real browser call, so the test opens nothing and can see exactly which
        // addresses were handed over.
        setWebAddressOpener([&opened](const QUrl &url) {
            opened << url;
            return true;
        });
        SceneRig rig;
        rig.bridge.info = scenes::sceneWifi();
        rig.httpAnswer = HttpCheckResult(HttpCheck::captivePortal, QUrl(QStringLiteral("http://portal.test/login?from=check")));
        rig.start();
        rig.runSteps(2);
        // Built only after the portal was found, so the widgets must take their first content from
        // the engine's present state and not just from later changes.
        auto dashboard = showDashboard(rig, 1280);
        RecommendationsPanel *advice = dashboard->recommendationsPanel();
        QCOMPARE(dashboard->hero()->sentence()->text(),
                 QStringLiteral("This network wants you to sign in before it lets traffic through."));
        // value(0) gives an empty string for an empty list, so a missing advice line fails the
        // comparison instead of stopping the program.
        QCOMPARE(advice->shownRecommendations().value(0), signInAdvice());
        // isVisible is the stricter check: the widget and all its parents must be shown.
        QVERIFY(advice->signInAddress()->isVisible());
        QCOMPARE(advice->signInAddress()->text(), QStringLiteral("Sign-in page: http://portal.test/login?from=check"));
        QVERIFY(advice->signInButton()->isVisible());
        QCOMPARE(advice->signInButton()->label(), QStringLiteral("Open sign-in page"));
        // The two pictures go to the working directory to be looked at; no check reads them.
        dashboard->hero()->grab().save(QStringLiteral("sign-in-hero.png"));
        advice->grab().save(QStringLiteral("sign-in-advice.png"));

        QTest::mouseClick(advice->signInButton(), Qt::LeftButton);
        // One click opens one address, with its query part unchanged.
        QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("http://portal.test/login?from=check"))});

        // A portal that names no address: the way to it is said, no button.
        rig.httpAnswer = HttpCheckResult(HttpCheck::captivePortal);
        rig.runSteps(1);
        QCoreApplication::processEvents();
        // A button with no address to open would do nothing, so it is hidden and the text explains
        // instead.
        QVERIFY(advice->signInButton()->isHidden());
        QVERIFY(advice->signInAddress()->text().startsWith(QLatin1String("The portal gave no address")));

        rig.httpAnswer = HttpCheck::ok;
        rig.runSteps(1);
        QCoreApplication::processEvents();
        QVERIFY(!advice->signInAddress()->isVisible());
        QVERIFY(!advice->shownRecommendations().contains(signInAdvice()));
        QCOMPARE(dashboard->hero()->sentence()->text(), stateSentence(rig.engine->state()));
        // Still the one from the click: neither change of the portal's answer opened a page by
        // itself.
        QCOMPARE(opened.size(), 1);
        // The opener refers to the local list, so it must be taken out before the list goes away.
        setWebAddressOpener({});
    }

    // Only web addresses reach the browser.
    void onlyWebAddressesAreOpened_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        QTest::newRow("http") << "http://portal.test/login" << true;
        QTest::newRow("https") << "https://portal.test/" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        // The scheme is accepted, but there is no host to go to; the next row has neither scheme
        // nor host.
        QTest::newRow("no host") << "http:///login" << false;
        QTest::newRow("relative") << "/login" << false;
    }
    void onlyWebAddressesAreOpened()
    {
        QFETCH(QString, address);
        QFETCH(bool, opens);
        int calls = 0;
        // Counts the call and returns true, so a false result can only come from openWebAddress
        // itself.
        setWebAddressOpener([&calls](const QUrl &) { return ++calls > 0; });
        QCOMPARE(openWebAddress(QUrl(address)), opens);
        // A refused address must not reach the opener at all; the return value alone wouldn't show
        // that.
        QCOMPARE(calls, opens ? 1 : 0);
        setWebAddressOpener({});
    }

    void logPanelListsClearsAndScrolls()
    {
        SceneRig rig;
        auto dashboard = showDashboard(rig, 1280);
        LogPanel *panel = dashboard->logPanel();
        QCOMPARE(panel->list()->height(), LogPanel::listHeight);
        QCOMPARE(panel->list()->model()->rowCount(), 1);

        QTest::mouseClick(panel->clearButton(), Qt::LeftButton);
        // Clearing also removes the line written at the start, so the one added next is the only
        // entry.
        QCOMPARE(panel->list()->model()->rowCount(), 0);
        rig.log.add(QStringLiteral("Only line"), LogLevel::warn);
        QCOMPARE(panel->list()->model()->rowCount(), 1);
        const QModelIndex first = panel->list()->model()->index(0, 0);
        QCOMPARE(first.data(LogListModel::MessageRole).toString(), QStringLiteral("Only line"));
        // The time comes from the rig's simulated clock, which hasn't been moved in this case, so
        // the text is fixed.
        QCOMPARE(first.data(LogListModel::TimeRole).toString(), QStringLiteral("12:00:00"));

        // Together with the line above this makes 306, which has to be more than
        // AppLog::maxEntries for the next check to show that old lines are dropped. Raise the
        // count if that limit is raised. The long text makes rows of differing height possible.
        for (int i = 0; i < 305; ++i)
            rig.log.add(QStringLiteral("Line %1 with enough words to wrap onto a second row in a narrow list").arg(i));
        QCOMPARE(panel->list()->model()->rowCount(), AppLog::maxEntries);
        QCoreApplication::processEvents();
        QScrollBar *bar = panel->list()->verticalScrollBar();
        // The list may work out its row heights only after events have run, so the scroll range is
        // waited for.
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
        // The newest line is at the top and the oldest kept one at the bottom.
        QCOMPARE(panel->list()->model()->index(0, 0).data(LogListModel::MessageRole).toString(),
                 QStringLiteral("Line 304 with enough words to wrap onto a second row in a narrow list"));
        // Takes the row 5 pixels above the lower edge. If the scroll range were too short for the
        // wrapped rows, another row would be found there, and an empty spot would give row -1.
        const QModelIndex bottom = panel->list()->indexAt(QPoint(10, panel->list()->viewport()->height() - 5));
        QCOMPARE(bottom.row(), AppLog::maxEntries - 1);
    }

    void everyControlHasAnAccessibleName()
    {
        SceneRig rig;
        auto dashboard = showDashboard(rig, 1280);
        QCOMPARE(dashboard->hero()->startButton()->accessibleName(), QStringLiteral("START BOOST"));
        QCOMPARE(dashboard->hero()->stopButton()->accessibleName(), QStringLiteral("STOP"));
        QCOMPARE(dashboard->header()->settingsButton()->accessibleName(), QStringLiteral("Settings"));
        QCOMPARE(dashboard->header()->settingsButton()->toolTip(), QStringLiteral("Settings"));
        QVERIFY(!dashboard->logPanel()->clearButton()->accessibleName().isEmpty());
        // The name carries the value and its unit, because a screen reader user gets no other hint
        // of what the bare number means.
        QCOMPARE(dashboard->hero()->figure()->accessibleName(), QStringLiteral("Live latency: N/A ms"));
        QCOMPARE(dashboard->latencyPanel()->pairs()[3]->accessibleName(), QStringLiteral("Window: 0/0 answered"));
        // The casts give the three button types one common pointer type, which the braced list
        // needs.
        for (QWidget *w : {static_cast<QWidget *>(dashboard->hero()->startButton()),
                           static_cast<QWidget *>(dashboard->header()->settingsButton()),
                           static_cast<QWidget *>(dashboard->logPanel()->clearButton())})
            QVERIFY(w->focusPolicy() & Qt::TabFocus);
    }

    void settingsButtonAsksForTheSettingsPage()
    {
        SceneRig rig;
        CorvaneApp app(rig.services());
        int built = 0;
        // Counts how often a page is asked for and returns a plain label, so the case tests the
        // switching of pages without the real settings page.
        app.setSettingsPageFactory([&built](const AppServices &) {
            ++built;
            return new QLabel(QStringLiteral("settings"));
        });
        app.resize(900, 700);
        app.show();
        QTest::mouseClick(app.dashboard()->header()->settingsButton(), Qt::LeftButton);
        QCOMPARE(built, 1);
        QWidget *page = app.currentPage();
        QVERIFY(page != app.dashboard());
        // The page may be deleted once it has closed, so the pointer isn't used after this line.
        page->close(); // closing the page returns to the dashboard
        // Waits because the return may need the event loop; the cast gives both sides the same
        // type, as the macro requires.
        QTRY_COMPARE(app.currentPage(), static_cast<QWidget *>(app.dashboard()));
    }

    void pulsingStopsWhenHidden()
    {
        SceneRig rig;
        auto dashboard = showDashboard(rig, 1280);
        // The chip pulses only while monitoring runs, so without this the dot would have nothing
        // to animate.
        rig.start();
        PulseDot *dot = dashboard->header()->chip()->pulseDot();
        QVERIFY(dot);
        QTRY_VERIFY(dot->isAnimating());
        dashboard->hide();
        // Checked without waiting: hiding must stop the animation at once, so that a hidden window
        // causes no repainting.
        QVERIFY(!dot->isAnimating());
        dashboard->show();
        // The engine kept running while the window was hidden, so showing it again is enough to
        // bring the pulse back.
        QTRY_VERIFY(dot->isAnimating());
    }
};

// These cases build real widgets, which need a full QApplication, unlike the rule tests.
QTEST_MAIN(DashboardScreenTest)
#include "dashboard_screen_test.moc"
