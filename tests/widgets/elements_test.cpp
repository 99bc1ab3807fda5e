// The display elements as real widgets on the offscreen platform: their transitions,
// their animation lifecycle, their arrangement and how they look. Set
// PELINOR_WIDGET_PNG_DIR to a folder to get a PNG of every rendered widget.
#include "ui/widgets/card.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/formatters.h"
#include "ui/widgets/line_chart.h"
#include "ui/widgets/metric.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/pill.h"
#include "ui/widgets/pulse_dot.h"
#include "ui/widgets/pulse_frame_clock.h"
#include "ui/widgets/score_ring.h"

#include "settle.h"
#include "stepped_animation_clock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRawFont>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <memory>

using namespace std::chrono_literals;

namespace {

// Shows a widget on a dark backdrop, as on the dashboard.
std::unique_ptr<QWidget> stage(QWidget *child, QSize size)
{
    // The host owns the child once it is in the layout, which is why the tests create widgets with
    // new and never delete them. The caller must keep the returned pointer as long as it uses the
    // child.
    auto host = std::make_unique<QWidget>();
    QPalette pal = host->palette();
    pal.setColor(QPalette::Window, C::background);
    host->setPalette(pal);
    // Without this a child widget would not paint the palette's window colour, and the backdrop
    // would depend on the platform's style.
    host->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(host.get());
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(child);
    host->resize(size);
    host->show();
    return host;
}

void savePng(QWidget *widget, const QString &name)
{
    // With the variable unset nothing is rendered or written, so normal runs leave no files
    // behind.
    const QString dir = qEnvironmentVariable("PELINOR_WIDGET_PNG_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    // In a helper QVERIFY marks the test as failed but returns only from the helper; the calling
    // test goes on.
    QVERIFY(widget->grab().save(QDir(dir).filePath(name + QStringLiteral(".png"))));
}

// Counts the events of one type a watched object receives.
struct EventCounter : QObject
{
    QEvent::Type type;
    int count = 0;
    explicit EventCounter(QEvent::Type t) : type(t) {}
    // Called before the watched widget handles the event. Returning false passes the event on, so
    // counting does not change how the widget paints.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == type)
            ++count;
        return false;
    }
};

// Colour of one pixel of a widget as rendered.
QColor pixel(QWidget *widget, QPoint at)
{
    // grab() renders the widget anew, so the result does not depend on what the screen has shown
    // so far. The position counts in image pixels, which match the widget's own at a device pixel
    // ratio of 1.
    return widget->grab().toImage().pixelColor(at);
}

// A repeatable curve: a sine plus a small sawtooth of seven steps. With base 24 and swing 9 the
// values stay between 15 and 24 + 9 + 6 * 0.72 = 37.32. A gapEvery of 17 leaves out samples 16,
// 33, 50 and so on; 0 leaves out none.
QList<std::optional<double>> wave(int count, double base, double swing, int gapEvery)
{
    QList<std::optional<double>> out;
    for (int i = 0; i < count; ++i) {
        if (gapEvery > 0 && i % gapEvery == gapEvery - 1)
            out.append(std::nullopt);
        else
            out.append(base + swing * std::sin(i / 6.0) + (i % 7) * swing * 0.08);
    }
    return out;
}

} // namespace

// Checks of a moment inside a transition drive a SteppedAnimationClock by hand, so a slow machine
// cannot run past that moment. Starting, stopping and frame rate are checked in real time with
// generous limits. Widgets that should animate are first staged and waited for until exposed,
// since a hidden widget takes new values at once.
class ElementsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(registerFonts());
        QVERIFY(registerFonts()); // a second call is harmless
    }

    void figureFontHasEqualWidthDigits()
    {
        const QFont font = figureFont(40);
        // QFontInfo reports the font really in use, while QFont would only repeat the name asked
        // for. A font that failed to register would show up here as a substitute.
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("Roboto"));
        const QFontMetricsF fm(font);
        const qreal w0 = fm.horizontalAdvance(QLatin1Char('0'));
        // Each digit is measured against the zero, so one odd width is enough to fail.
        for (char d = '1'; d <= '9'; ++d)
            QCOMPARE(fm.horizontalAdvance(QLatin1Char(d)), w0);
        // So changing figures of the same length keep their width.
        QCOMPARE(fm.horizontalAdvance(QStringLiteral("11.1")), fm.horizontalAdvance(QStringLiteral("88.8")));
    }

    void iconGlyphsExist()
    {
        // QRawFont looks in this one font only. QFont could borrow a glyph from another font and
        // hide that it is missing here.
        const QRawFont raw = QRawFont::fromFont(iconFont(24));
        QVERIFY(raw.isValid());
        QCOMPARE(raw.familyName(), QStringLiteral("Material Icons"));
        const QStringList icons{Icon::arrowDown, Icon::arrowUp,  Icon::wifi,     Icon::wifiOff,
                                Icon::signalBars, Icon::ethernet, Icon::localNetwork,
                                Icon::dataUsage, Icon::play,     Icon::stop,     Icon::sliders,
                                Icon::autoMode,  Icon::timer,    Icon::speed,    Icon::dns,
                                Icon::troubleshoot, Icon::lightbulb, Icon::router, Icon::publicNet,
                                Icon::check,     Icon::warning,  Icon::error,    Icon::info,
                                Icon::close,     Icon::refresh,  Icon::settings};
        for (const QString &icon : icons)
            QVERIFY2(raw.supportsCharacter(icon.at(0)), qPrintable(QString::number(icon.at(0).unicode(), 16)));
    }

    void metricFadesOnlyWhenTheTextChanges()
    {
        auto *metric = new Metric(QStringLiteral("Download"), QStringLiteral("94.3"), QStringLiteral("Mbps"),
                                  C::green, QStringLiteral("Last test 3 min ago"), Icon::arrowDown);
        auto host = stage(metric, {240, 140});
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        // Setting the same text again must not start a fade, otherwise a figure refreshed with an
        // unchanged value would flicker.
        metric->setValue(QStringLiteral("94.3"));
        QVERIFY(!metric->isFading());
        metric->setColor(C::amber); // the colour alone does not fade the figure
        QVERIFY(!metric->isFading());
        metric->setValue(QStringLiteral("101.2"));
        QVERIFY(metric->isFading());
        // The fade runs in real time here, so its end is waited for; the limit is only an upper
        // bound.
        QTRY_VERIFY_WITH_TIMEOUT(!metric->isFading(), 2000);
        QCOMPARE(metric->value(), QStringLiteral("101.2"));
        QCOMPARE(metric->accessibleName(), QStringLiteral("Download: 101.2 Mbps"));
        QCOMPARE(metric->accessibleDescription(), QStringLiteral("Last test 3 min ago"));
        // Figure and unit together: the fade starts from the old figure with its old unit.
        metric->setFigure(QStringLiteral("1.0"), QStringLiteral("KB"), C::amber);
        QVERIFY(metric->isFading());
        // The accessible name already has the new figure and unit while the old ones are still
        // fading out.
        QCOMPARE(metric->accessibleName(), QStringLiteral("Download: 1.0 KB"));
        // Only the unit differs, from KB to MB. The figure "1.0" stays the same, and the unit must
        // still be taken over.
        metric->setFigure(QStringLiteral("1.0"), QStringLiteral("MB"), C::amber);
        QCOMPARE(metric->unit(), QStringLiteral("MB"));
        // While hidden a change is taken at once.
        host->hide();
        metric->setValue(QStringLiteral("5.00"));
        QVERIFY(!metric->isFading());
    }

    void metricNaHidesUnitAndIsMuted_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("unitShown");
        QTest::addColumn<QColor>("figure");
        QTest::newRow("present with unit") << "72" << "% signal" << true << C::green;
        QTest::newRow("N/A hides unit") << "N/A" << "Mbps" << false << C::muted;
        QTest::newRow("empty unit") << "1.5" << "" << false << C::green;
    }
    void metricNaHidesUnitAndIsMuted()
    {
        QFETCH(QString, value);
        QFETCH(QString, unit);
        QFETCH(bool, unitShown);
        QFETCH(QColor, figure);
        // The two rules are checked as plain functions first, then the drawn tile is checked to
        // follow them.
        QCOMPARE(Metric::showsUnit(value, unit), unitShown);
        QCOMPARE(Metric::figureColor(value, C::green), figure);

        // And as drawn: the unit's pixels appear right of the figure only when shown.
        auto *metric = new Metric(QStringLiteral("Download"), value, unit, C::green,
                                  QStringLiteral("Run a speed test"), Icon::arrowDown);
        auto host = stage(metric, {260, 140});
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        const QImage image = metric->grab().toImage();
        // The right end of the figure: its left edge at 14 plus the text's advance at size 26,
        // rounded up. The scan starts two pixels further on so that the figure's own soft edge is
        // not taken for a unit.
        const int figureRight = 14 + int(std::ceil(QFontMetricsF(figureFont(26)).horizontalAdvance(value)));
        bool inkRightOfFigure = false;
        for (int x = figureRight + 2; x < image.width() - 14 && !inkRightOfFigure; ++x) {
            for (int y = 40; y < 75; ++y) {
                // Ink is a pixel clearly lighter than the tile's fill; the margin of 30 keeps
                // small shade differences out.
                if (image.pixelColor(x, y).lightness() > C::tileFill.lightness() + 30) {
                    inkRightOfFigure = true;
                    // Leaves only the inner loop; the outer one ends through its own condition on
                    // inkRightOfFigure.
                    break;
                }
            }
        }
        QCOMPARE(inkRightOfFigure, unitShown);
        // The slash is removed because it would name a subfolder: "N/A hides unit" becomes
        // metric-NA-hides-unit.png.
        savePng(host.get(), QStringLiteral("metric-") + QString(QTest::currentDataTag()).replace(' ', '-').remove(QLatin1Char('/')));
    }

    void pillColourTransition()
    {
        auto *pill = new Pill(QStringLiteral("NORMAL"), C::green, false);
        auto host = stage(pill, {200, 60});
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        pill->setColor(C::green);
        QVERIFY(!pill->isTransitioning());
        // Created before the colour changes, so that the transition is driven by this clock from
        // its start.
        SteppedAnimationClock clock;
        pill->setColor(C::orange);
        QVERIFY(pill->isTransitioning());
        // color() is the target and changes at once, while shownColor() is what is painted and
        // moves towards it.
        QCOMPARE(pill->color(), C::orange);
        clock.advance(120ms);
        const QColor mid = pill->shownColor();
        QVERIFY2(mid != C::green && mid != C::orange, qPrintable(mid.name()));
        QVERIFY(pill->isTransitioning());
        // A full duration on top of the 120 ms already spent is sure to pass the end.
        clock.advance(std::chrono::milliseconds(Pill::colorTransitionMs));
        QCOMPARE(pill->shownColor(), C::orange);
        QVERIFY(!pill->isTransitioning());
        // The static dot is drawn in the chip's colour.
        QCOMPARE(pixel(pill, QPoint(15, pill->height() / 2)).rgb(), C::orange.rgb());
        QCOMPARE(pill->accessibleName(), QStringLiteral("NORMAL"));
    }

    void pillPulseLifecycle()
    {
        auto *pill = new Pill(QStringLiteral("UNSTABLE"), C::orange, true);
        auto host = stage(pill, {200, 60});
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        // A QPointer turns null when its object is destroyed. The check after setPulsing(false)
        // therefore proves that the dot is deleted at once, not later from the event loop.
        QPointer<PulseDot> dot = pill->pulseDot();
        QVERIFY(dot);
        QVERIFY(dot->isAnimating());
        // The halo grows around the chip's dot position, unclipped by the dot widget.
        QCOMPARE(QRectF(dot->geometry()).center(), QPointF(15, pill->height() / 2.0));
        pill->setPulsing(false);
        QVERIFY(!dot); // dropping the dot ends its animation
        pill->setPulsing(true);
        QVERIFY(pill->pulseDot()->isAnimating());
    }

    void transitionsWaitWhileMinimised()
    {
        // A minimised window is still "visible" to Qt; nobody sees it, so new values are
        // taken at once, start no transition and wake nothing, and are what shows on return.
        auto *row = new QWidget;
        auto *layout = new QHBoxLayout(row);
        auto *metric = new Metric(QStringLiteral("Ping"), QStringLiteral("12"), QStringLiteral("ms"), C::green,
                                  QString(), Icon::arrowDown);
        auto *ring = new ScoreRing(50, 96);
        auto *pill = new Pill(QStringLiteral("NORMAL"), C::green, false);
        layout->addWidget(metric);
        layout->addWidget(ring);
        layout->addWidget(pill);
        auto host = stage(row, {520, 140});
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        host->setWindowState(Qt::WindowMinimized);
        QTRY_VERIFY_WITH_TIMEOUT(host->isMinimized(), 1000);
        // Shows why the widgets cannot go by isVisible() alone: it is still true here.
        QVERIFY(metric->isVisible());
        metric->setValue(QStringLiteral("40"));
        ring->setScore(80);
        pill->setColor(C::orange);
        QVERIFY(!metric->isFading());
        QVERIFY(!ring->isAnimating());
        QVERIFY(!pill->isTransitioning());
        // A score of 80 is a fraction of 0.8, reached without any step in between.
        QCOMPARE(ring->displayedFraction(), 0.8);
        QCOMPARE(pill->shownColor(), C::orange);
        host->setWindowState(Qt::WindowNoState);
        QTRY_VERIFY_WITH_TIMEOUT(!host->isMinimized(), 1000);
        // Restoring the window must neither replay the change nor bring back the old value.
        QCOMPARE(metric->value(), QStringLiteral("40"));
        QCOMPARE(ring->displayedFraction(), 0.8);
    }

    void pulseDotStopsWhenHidden()
    {
        auto *dot = new PulseDot(C::green);
        auto host = stage(dot, {60, 60});
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        QVERIFY(dot->isAnimating());
        const qreal first = dot->phase();
        QTRY_VERIFY_WITH_TIMEOUT(dot->phase() != first, 1000);
        host->hide();
        // hide() and show() deliver their events directly, so the state is checked straight after
        // the call. Minimising goes through the window system and has to be waited for.
        QVERIFY(!dot->isAnimating());
        host->show();
        QVERIFY(dot->isAnimating());
        // Minimising sends a hide to the whole window: the animation stops too.
        host->setWindowState(Qt::WindowMinimized);
        QTRY_VERIFY_WITH_TIMEOUT(!dot->isAnimating(), 1000);
        host->setWindowState(Qt::WindowNoState);
        QTRY_VERIFY_WITH_TIMEOUT(dot->isAnimating(), 1000);
    }

    void pulseDotRepaintsOnlyItselfAtAModestRate()
    {
        auto *row = new QWidget;
        auto *layout = new QHBoxLayout(row);
        auto *dot = new PulseDot(C::green);
        auto *neighbour = new QLabel(QStringLiteral("neighbour"));
        layout->addWidget(dot);
        layout->addWidget(neighbour);
        auto host = stage(row, {200, 60});
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        // Counted from a frame on, once the window's first full paint is behind it.
        QSignalSpy frames(PulseFrameClock::instance(), &PulseFrameClock::frame);
        QVERIFY(frames.wait(2000));
        testing_support::settle();

        // Installed after the window has settled, so that paints caused by showing it are not
        // counted.
        EventCounter dotPaints(QEvent::Paint), neighbourPaints(QEvent::Paint);
        dot->installEventFilter(&dotPaints);
        neighbour->installEventFilter(&neighbourPaints);
        // Cleared right before the timer starts, so that the frames counted and the time measured
        // cover the same span.
        frames.clear();
        QElapsedTimer clock;
        clock.start();
        QTRY_VERIFY_WITH_TIMEOUT(frames.count() >= 8, 5000);
        // Lets the repaint requested by the last frame happen before the two counts are compared.
        // One paint either way is allowed for a frame at the edge of the span.
        testing_support::settle();
        const qint64 spentMs = clock.elapsed();
        const int framed = int(frames.count());
        // One repaint per frame of the shared clock, never more; the neighbour is left alone.
        QVERIFY2(dotPaints.count >= framed - 1 && dotPaints.count <= framed + 1,
                 qPrintable(QStringLiteral("%1 paints, %2 frames").arg(dotPaints.count).arg(framed)));
        QCOMPARE(neighbourPaints.count, 0);
        // And the frames come no faster than the clock's rate: a slow machine gives fewer, never more.
        QVERIFY2(framed <= spentMs * PulseFrameClock::framesPerSecond / 1000 + 2,
                 qPrintable(QStringLiteral("%1 frames in %2 ms").arg(framed).arg(spentMs)));
    }

    void pulseDotsShareOneFrame()
    {
        // Two pulsing chips on screen repaint on the same tick: the window is composed
        // and sent once per frame, not once per dot.
        auto *row = new QWidget;
        auto *layout = new QHBoxLayout(row);
        auto *first = new PulseDot(C::green);
        auto *second = new PulseDot(C::orange);
        layout->addWidget(first);
        layout->addWidget(second);
        auto host = stage(row, {200, 60});
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        PulseFrameClock *clock = PulseFrameClock::instance();
        QVERIFY(clock->isRunning());
        QSignalSpy frames(clock, &PulseFrameClock::frame);
        QVERIFY(frames.wait(2000));
        testing_support::settle();

        // Qt sends UpdateRequest to the top-level widget when collected repaints are to be carried
        // out, so counting them on the host counts how often the window is composed.
        EventCounter windowUpdates(QEvent::UpdateRequest), firstPaints(QEvent::Paint), secondPaints(QEvent::Paint);
        host->installEventFilter(&windowUpdates);
        first->installEventFilter(&firstPaints);
        second->installEventFilter(&secondPaints);
        frames.clear();
        QTRY_VERIFY_WITH_TIMEOUT(frames.count() >= 8, 5000);
        testing_support::settle();
        const int framed = int(frames.count());
        // Without this lower bound the test would also pass with dots that never paint.
        QVERIFY2(firstPaints.count >= framed - 1, qPrintable(QString::number(firstPaints.count)));
        QVERIFY(std::abs(firstPaints.count - secondPaints.count) <= 1);
        // Dots ticking on their own would need up to two updates per frame, 16 for 8 frames, while
        // the limit then is 10.
        QVERIFY2(windowUpdates.count <= framed + 2,
                 qPrintable(QStringLiteral("%1 window updates, %2 frames").arg(windowUpdates.count).arg(framed)));

        // The clock runs while any dot is shown, and only then.
        first->hide();
        QVERIFY(clock->isRunning());
        // Destroying a shown dot must release the clock just as hiding does; the other dot is
        // already hidden, so the clock has to stop here. Deleting the widget also takes it out of
        // its parent, so the host does not delete it again.
        delete second;
        QVERIFY(!clock->isRunning());
        first->show();
        QVERIFY(clock->isRunning());
        host->hide();
        QVERIFY(!clock->isRunning());
    }

    // The card drawn from its small patch gives exactly the pixels of the card rendered
    // at full size, at every size and density, over an opaque and a clear background.
    void cardFromItsPatchMatchesTheFullCard_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<qreal>("dpr");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("outline");
        QTest::addColumn<QColor>("background");
        const QColor clear = Qt::transparent;
        QTest::newRow("the top panel") << QSize(1232, 340) << 16.0 << 1.0 << C::panelFill << C::outline << C::background;
        QTest::newRow("a tile at density 2") << QSize(290, 105) << 12.0 << 2.0 << C::tileFill << C::outline << C::background;
        // Translucent colours reveal pieces that overlap or leave a gap where they meet: a pixel
        // painted twice would come out denser. The clear background lets the alpha be compared
        // too.
        QTest::newRow("see-through colours on nothing")
            << QSize(301, 77) << 10.5 << 1.0 << QColor(40, 80, 200, 120) << QColor(255, 255, 255, 90) << clear;
        QTest::newRow("density 3, odd size") << QSize(63, 41) << 9.0 << 3.0 << C::panelFill << C::outline << C::background;
        // Two corners of radius 16 need 32 pixels and do not fit into 30 by 20, so there is no
        // straight middle part to stretch.
        QTest::newRow("smaller than its patch") << QSize(30, 20) << 16.0 << 1.0 << C::panelFill << C::outline << C::background;
        // A fractional density gives a size that must be rounded: 90 * 1.25 = 112.5 becomes 113
        // pixels.
        QTest::newRow("density 1.25") << QSize(200, 90) << 16.0 << 1.25 << C::panelFill << C::outline << C::background;
    }
    void cardFromItsPatchMatchesTheFullCard()
    {
        QFETCH(QSize, size);
        QFETCH(qreal, radius);
        QFETCH(qreal, dpr);
        QFETCH(QColor, fill);
        QFETCH(QColor, outline);
        QFETCH(QColor, background);
        // Gives each drawing a fresh image of the same size, density and background, so that a
        // difference can come only from the card.
        const auto canvas = [&] {
            QImage image((QSizeF(size) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(dpr);
            image.fill(background);
            return image;
        };
        QImage full = canvas();
        {
            QPixmap card((QSizeF(size) * dpr).toSize());
            card.setDevicePixelRatio(dpr);
            card.fill(Qt::transparent);
            QPainter p(&card);
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(QPen(outline, 1));
            p.setBrush(fill);
            // A pen of width 1 is centred on its path, so the half-pixel inset makes the outline
            // fill the outermost pixels. For a width of 63 the path runs from 0.5 to 62.5 and the
            // stroke ends exactly at 63.
            p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), radius, radius);
            p.end();
            QPainter onto(&full);
            onto.drawPixmap(0, 0, card);
        }
        // One cache serves both drawings. Fill, outline and radius are fixed when it is made; size
        // and density come with each draw.
        CardCache cache(fill, outline, radius);
        QImage first = canvas();
        QImage again = canvas();
        for (QImage *image : {&first, &again}) { // the second from what the first kept
            QPainter onto(image);
            onto.setRenderHint(QPainter::Antialiasing, true);
            cache.draw(onto, size, dpr);
        }
        // QImage's comparison has no tolerance: a single pixel one shade off fails the row.
        QCOMPARE(first, full);
        QCOMPARE(again, full);
    }

    void panelHeading()
    {
        auto *content = new QLabel(QStringLiteral("content"));
        auto *panel = new Panel(QString(), content);
        auto host = stage(panel, {300, 120});
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        QVERIFY(!panel->titleLabel());
        QCOMPARE(content->geometry().top(), Panel::insets); // no space above the content
        QCOMPARE(content->geometry().left(), Panel::insets);
        QCOMPARE(content->width(), panel->width() - 2 * Panel::insets);

        panel->setTitle(QStringLiteral("Live latency"));
        panel->setTrailing(new Pill(QStringLiteral("LOSS 0%"), C::green));
        // The new heading moves the content only when the layout runs again from the event loop,
        // so this is waited for. The bound is passed only if the heading itself takes height
        // beyond the gap.
        QTRY_VERIFY(content->geometry().top() > Panel::insets + Panel::headingGap);
        QCOMPARE(panel->titleLabel()->text(), QStringLiteral("LIVE LATENCY"));
        QCOMPARE(panel->content(), content);
    }

    void scoreRingAnimatesOnlyAfterFirstAppearance()
    {
        auto *ring = new ScoreRing(std::nullopt, 132);
        ring->setScore(40); // before first appearance: no animation
        QVERIFY(!ring->isAnimating());
        QCOMPARE(ring->displayedFraction(), 0.4);
        auto host = stage(ring, {180, 180});
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));

        // Made only after the ring is on screen and before the next score, so that the transitions
        // below run on stepped time.
        SteppedAnimationClock clock;
        ring->setScore(90);
        QVERIFY(ring->isAnimating());
        QCOMPARE(scoreColor(ring->score()), C::green); // colour and number at once
        clock.advance(150ms); // a quarter of the transition
        const qreal mid = ring->displayedFraction();
        QVERIFY2(mid > 0.4 && mid < 0.9, qPrintable(QString::number(mid)));
        // Ease-out: more than a linear share of the way after a quarter of the time.
        QVERIFY2(mid > 0.4 + 0.5 * 0.25, qPrintable(QString::number(mid)));
        // A new target starts from what is shown now: a step later it has moved down
        // from there, not jumped back up to 0.9 first.
        ring->setScore(10);
        clock.advance(50ms);
        const qreal turning = ring->displayedFraction();
        // Below mid shows that it turned at once; above 0.1 shows that it is still on its way and
        // did not jump to the target.
        QVERIFY2(turning < mid && turning > 0.1, qPrintable(QString::number(turning)));
        clock.advance(1s);
        QCOMPARE(ring->displayedFraction(), 0.1);
        QVERIFY(!ring->isAnimating());
        QCOMPARE(ring->accessibleName(), QStringLiteral("Stability 10"));

        ring->setScore(std::nullopt);
        clock.advance(1s);
        // A missing score empties the arc like a score of 0; only the text "N/A" tells the two
        // apart.
        QCOMPARE(ring->displayedFraction(), 0.0);
        QCOMPARE(ring->accessibleName(), QStringLiteral("Stability N/A"));
    }

    void scoreRingKeptPictureFollowsTheScore_data()
    {
        QTest::addColumn<std::optional<int>>("from");
        QTest::addColumn<std::optional<int>>("to");
        QTest::newRow("other colour") << std::optional<int>(90) << std::optional<int>(30);
        // Both scores are green, so a kept picture that is renewed only on a change of colour
        // would still show 90 here.
        QTest::newRow("same colour, other number") << std::optional<int>(90) << std::optional<int>(85);
        QTest::newRow("to none") << std::optional<int>(90) << std::optional<int>();
        QTest::newRow("from none") << std::optional<int>() << std::optional<int>(62);
    }

    void scoreRingKeptPictureFollowsTheScore()
    {
        // The gauge keeps a picture of its face; after a change it must look exactly
        // like a gauge drawn fresh with the new score.
        QFETCH(std::optional<int>, from);
        QFETCH(std::optional<int>, to);
        ScoreRing changed(from, 132);
        // This first grab makes the ring paint, and so keep, its old face; without it there would
        // be no stale picture to replace.
        const QImage before = changed.grab().toImage();
        changed.setScore(to); // never shown: takes the value at once
        const QImage after = changed.grab().toImage();
        ScoreRing fresh(to, 132);
        QCOMPARE(after, fresh.grab().toImage());
        // Guards the comparison above, which would also pass if the face never depended on the
        // score.
        QVERIFY(after != before);
    }

    void lineChartEmptyAndLegend()
    {
        // The series has samples, but both are absent, and that counts as empty just like a series
        // without samples.
        auto *chart = new LineChart({{QStringLiteral("Latency"), {std::nullopt, std::nullopt}, C::accent}},
                                    QStringLiteral("ms"), 170, 50, QStringLiteral("Waiting for first probe..."));
        auto host = stage(chart, {500, 220});
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        QVERIFY(chart->showsEmptyText());
        QVERIFY(!chart->hasLegend());
        QCOMPARE(chart->height(), 170);
        QCOMPARE(chart->accessibleDescription(), QStringLiteral("Waiting for first probe..."));
        // No grid while empty: the line where the baseline would be is plain background.
        QCOMPARE(pixel(chart, QPoint(300, 170 - 6)).rgb(), C::background.rgb());

        // A second series brings the legend, since the colours now need names; the single series
        // above had none.
        chart->setSeries({{QStringLiteral("Download"), {1.0, 2.0}, C::green},
                          {QStringLiteral("Upload"), {0.5, 0.7}, C::violet}});
        QVERIFY(!chart->showsEmptyText());
        QVERIFY(chart->hasLegend());
        // The legend adds to the chart's height, and the new height arrives with the next layout
        // pass, so it is waited for.
        QTRY_COMPARE(chart->height(), chart->heightForWidth(chart->width()));
        QVERIFY(chart->height() > 170 + LineChart::legendGap);
    }

    void render()
    {
        // A small gallery of every element on the dark backdrop, to look at.
        auto *page = new QWidget;
        auto *column = new QVBoxLayout(page);
        column->setSpacing(16);

        auto *heroRow = new QHBoxLayout;
        heroRow->addWidget(new Pill(QStringLiteral("NORMAL"), C::green, true));
        heroRow->addWidget(new Pill(QStringLiteral("UNSTABLE"), C::orange, true));
        heroRow->addWidget(new Pill(QStringLiteral("STOPPED"), C::muted, false));
        heroRow->addWidget(new Pill(QStringLiteral("LOSS 10%"), C::red, false));
        heroRow->addStretch();
        heroRow->addWidget(new ScoreRing(92, 132));
        heroRow->addWidget(new ScoreRing(62, 108));
        heroRow->addWidget(new ScoreRing(31, 108));
        heroRow->addWidget(new ScoreRing(std::nullopt, 108));
        auto *heroBox = new QWidget;
        heroBox->setLayout(heroRow);
        column->addWidget(new Panel(QString(), heroBox));

        auto *tiles = new QWidget;
        auto *tileRow = new QHBoxLayout(tiles);
        tileRow->setContentsMargins(0, 0, 0, 0);
        tileRow->setSpacing(12);
        tileRow->addWidget(new Metric(QStringLiteral("Download"), fmtMbps(94.32), QStringLiteral("Mbps"), C::green,
                                      QStringLiteral("Last test 3 min ago"), Icon::arrowDown));
        tileRow->addWidget(new Metric(QStringLiteral("Upload"), fmtMbps(std::nullopt), QStringLiteral("Mbps"),
                                      C::violet, QStringLiteral("Run a speed test"), Icon::arrowUp));
        tileRow->addWidget(new Metric(QStringLiteral("Wi-Fi"), QStringLiteral("72"), QStringLiteral("% signal"),
                                      C::textColor, QStringLiteral("HomeNetwork-5G with a long name"), Icon::wifi));
        tileRow->addWidget(new Metric(QStringLiteral("Data used by app"), QStringLiteral("1.5"), QStringLiteral("KB"),
                                      C::amber, QStringLiteral("12 checks sent"), Icon::dataUsage));
        column->addWidget(new Panel(QStringLiteral("Metric tiles"), tiles));

        // 120 samples with each 17th absent make seven gaps, and 7 / 120 is about the 6% that the
        // chip beside the title shows.
        auto latency = wave(120, 24, 9, 17);
        // One spike far above the rest of the curve, which ends below 38, pushes the axis past its
        // minimum top of 50 and shows how the chart copes with a lone peak.
        latency[60] = 180.0;
        auto *latencyChart = new LineChart({{QStringLiteral("Latency"), latency, C::accent}}, QStringLiteral("ms"),
                                           170, 50, QStringLiteral("Waiting for first probe..."));
        column->addWidget(new Panel(QStringLiteral("Live latency (TCP RTT to 1.1.1.1)"), latencyChart,
                                    new Pill(QStringLiteral("LOSS 6%"), C::amber)));

        // The upload series is four times shorter. Both end at the right edge, so it fills only
        // about the last quarter of the plot.
        auto *traffic = new LineChart({{QStringLiteral("Download"), wave(120, 6, 4, 0), C::green},
                                       {QStringLiteral("Upload"), wave(30, 1.2, 0.8, 11), C::violet}},
                                      QStringLiteral("Mbps"), 150, 1, QStringLiteral("Sampling system counters..."));
        auto *empty = new LineChart({{QStringLiteral("Download"), {}, C::green}, {QStringLiteral("Upload"), {}, C::violet}},
                                    QStringLiteral("Mbps"), 130, 10,
                                    QStringLiteral("Speed tests run only when you press \"Test internet speed\"."));
        auto *charts = new QWidget;
        auto *chartRow = new QHBoxLayout(charts);
        chartRow->setContentsMargins(0, 0, 0, 0);
        chartRow->setSpacing(16);
        chartRow->addWidget(new Panel(QStringLiteral("Live throughput (all apps)"), traffic));
        chartRow->addWidget(new Panel(QStringLiteral("Speed test history"), empty));
        column->addWidget(charts);

        auto host = stage(page, {1100, 1000});
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        // Takes the height the content asks for and a width of at least 1100: a hint of 900 by
        // 1300 would give 1100 by 1300.
        host->resize(host->sizeHint().expandedTo({1100, 0}));
        testing_support::settle();
        savePng(host.get(), QStringLiteral("gallery"));

        // The same at device pixel ratio 2: a crisp picture, not an upscaled one.
        const qreal dpr = 2;
        QPixmap hi(QSizeF(host->size() * dpr).toSize());
        hi.setDevicePixelRatio(dpr);
        hi.fill(Qt::transparent);
        // Runs in each test run, even when no picture is saved, so painting at double density is
        // always exercised.
        host->render(&hi);
        if (const QString dir = qEnvironmentVariable("PELINOR_WIDGET_PNG_DIR"); !dir.isEmpty())
            QVERIFY(hi.save(QDir(dir).filePath(QStringLiteral("gallery@2x.png"))));
    }

    // There is nothing to compare here: the test passes if painting gets through these values.
    // grab() makes each paint happen at once, inside the test.
    void badNumbersDrawSafely()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        // Besides NaN and the infinities, the two large finite values matter: their difference of
        // 2e308 is beyond the range of a double and becomes infinite. The minimum top is NaN as
        // well.
        auto *chart = new LineChart({{QStringLiteral("x"), {nan, inf, -inf, 1e308, -1e308, 5.0}, C::accent}},
                                    QStringLiteral("ms"), 120, nan, QStringLiteral("empty"));
        auto host = stage(chart, {300, 160});
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        chart->grab();
        chart->setMinTop(-inf);
        chart->grab();
        chart->setSeries({{QStringLiteral("x"), {1e308, 1e308}, C::accent}});
        chart->grab();
        // A gauge of size 0 leaves no room for its arc, and the score lies below the valid range.
        // It has no parent, so the pointer owns it.
        auto ring = std::make_unique<ScoreRing>(-50, 0);
        ring->grab();
        // Beyond 100 the arc must stay at its full sweep and not wind further round.
        ring->setScore(1000);
        ring->grab();
    }
};

QTEST_MAIN(ElementsTest)
#include "elements_test.moc"
