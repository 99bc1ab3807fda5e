// The dashboard's rules that are computations: arrangement by width, ago, the texts and
// colours of chips, figures, tiles and empty states.
#include "ui/dashboard/ago.h"
#include "ui/dashboard/arrangement.h"
#include "ui/dashboard/header.h"
#include "ui/dashboard/hero_panel.h"
#include "ui/dashboard/log_panel.h"
#include "ui/dashboard/measurement_panels.h"
#include "ui/dashboard/metric_tiles.h"
#include "ui/dashboard/recommendations_panel.h"
#include "ui/widgets/palette.h"

#include <QTest>

namespace {
// Sets only the two counts and leaves the other fields at their defaults, so a case built on it
// depends on nothing but probes sent and answered.
WindowStats window(int sent, int answered)
{
    WindowStats s;
    s.sent = sent;
    s.answered = answered;
    return s;
}
} // namespace

// Calls the rule functions directly with hand-made values, without building a widget or running an
// engine. The tables put rows on both sides of a limit, so moving a limit by one makes a row fail.
class DashboardRulesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void arrangementByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("margin");
        QTest::addColumn<bool>("heroWide");
        QTest::addColumn<bool>("twoColumns");
        // The three limits are inclusive: 600 widens the margins, 760 the hero and 1080 brings the
        // second column, while 599, 759 and 1079 still give the narrower form.
        QTest::newRow("599 narrow margins") << 599 << 14 << false << false;
        QTest::newRow("600 wide margins") << 600 << 24 << false << false;
        QTest::newRow("759 narrow hero") << 759 << 24 << false << false;
        QTest::newRow("760 wide hero") << 760 << 24 << true << false;
        QTest::newRow("1079 one column") << 1079 << 24 << true << false;
        QTest::newRow("1080 two columns") << 1080 << 24 << true << true;
        QTest::newRow("zero width") << 0 << 14 << false << false;
    }
    void arrangementByWidth()
    {
        QFETCH(int, width);
        const DashboardArrangement a = arrangementFor(width);
        QTEST(a.sideMargin, "margin");
        QTEST(a.heroWide, "heroWide");
        QTEST(a.twoColumns, "twoColumns");
        // The margins above and below don't depend on the width, so they are compared outside the
        // table.
        QCOMPARE(a.topMargin, 12);
        QCOMPARE(a.bottomMargin, 24);
    }

    void tileGrid_data()
    {
        QTest::addColumn<int>("innerWidth");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("tileWidth");
        // The gaps of 12 come off first and the rest is divided, rounding down: (699 - 12) / 2
        // gives 343, (700 - 3 * 12) / 4 gives 166 and (1000 - 36) / 4 gives 241.
        QTest::newRow("699 two columns") << 699 << 2 << 343;
        QTest::newRow("700 four columns") << 700 << 4 << 166;
        QTest::newRow("1000 four columns") << 1000 << 4 << 241;
    }
    void tileGrid()
    {
        QFETCH(int, innerWidth);
        QFETCH(int, columns);
        // Checked before the next line uses the same number as input, so a wrong column count is
        // reported as such and not as a wrong tile width.
        QCOMPARE(tileColumns(innerWidth), columns);
        QTEST(tileWidth(innerWidth, columns), "tileWidth");
    }

    void agoCaption_data()
    {
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<QString>("text");
        // Parts of a unit are dropped, not rounded: 59.9 s is still under a minute, and 59 min 59
        // s stays at 59 min.
        QTest::newRow("59.9 s") << qint64(59900) << "just now";
        QTest::newRow("60 s") << qint64(60000) << "1 min ago";
        QTest::newRow("59 min 59 s") << qint64((59 * 60 + 59) * 1000) << "59 min ago";
        QTest::newRow("60 min") << qint64(3600 * 1000) << "1 h ago";
        // Hours are the largest unit in these rows: past a day the count goes on, and the 50
        // minutes are dropped.
        QTest::newRow("25 h 50 min") << qint64((25 * 3600 + 50 * 60) * 1000LL) << "25 h ago";
        // A moment two minutes after now, as when the clock has been set back, must not give a
        // negative count.
        QTest::newRow("in the future") << qint64(-120000) << "just now";
    }
    void agoCaption()
    {
        QFETCH(qint64, elapsedMs);
        // A fixed "now" keeps the result free of the machine's clock; the tested moment is found
        // by going back from it.
        const QDateTime now(QDate(2025, 6, 1), QTime(12, 0));
        QTEST(ago(now.addMSecs(-elapsedMs), now), "text");
    }

    void latencySummaryLine_data()
    {
        QTest::addColumn<int>("sent");
        QTest::addColumn<int>("answered");
        QTest::addColumn<QString>("loss");
        QTest::newRow("empty window: N/A without a unit") << 0 << 0 << "N/A";
        // 1 of 8 is exactly 12.5 %, the case where rounding half to even would give 12 instead of
        // 13.
        QTest::newRow("1 of 8 lost is 13, half away from zero") << 8 << 7 << "13%";
        QTest::newRow("none lost") << 10 << 10 << "0%";
    }
    void latencySummaryLine()
    {
        QFETCH(int, sent);
        QFETCH(int, answered);
        QFETCH(QString, loss);
        const QString line = latencySummary(window(sent, answered));
        QVERIFY2(line.endsWith(QStringLiteral("loss ") + loss), qPrintable(line));
        if (sent == 0)
            QCOMPARE(line, QStringLiteral("median N/A · jitter N/A · loss N/A"));
    }

    void lossChipTextAndColour_data()
    {
        QTest::addColumn<int>("sent");
        QTest::addColumn<int>("answered");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        // With nothing sent there is no loss to judge, so the chip is muted and not green as it is
        // for a real 0 %.
        QTest::newRow("empty") << 0 << 0 << "LOSS N/A" << C::muted;
        QTest::newRow("0 lost") << 10 << 10 << "LOSS 0%" << C::green;
        QTest::newRow("1 of 10") << 10 << 9 << "LOSS 10%" << C::red;
        QTest::newRow("1 of 3") << 3 << 2 << "LOSS 33%" << C::red;
        QTest::newRow("1 of 12, under 10") << 12 << 11 << "LOSS 8%" << C::amber;
        // 25 of 251 lost is 9.96 %. The text rounds it to 10, but the colour is chosen from the
        // unrounded value, which is still under the limit of 10 for red. Choosing it from the
        // rounded number would turn this row red.
        QTest::newRow("9.96 rounds to 10 but stays amber") << 251 << 226 << "LOSS 10%" << C::amber;
    }
    void lossChipTextAndColour()
    {
        QFETCH(int, sent);
        QFETCH(int, answered);
        const ChipLook chip = lossChip(window(sent, answered));
        QTEST(chip.text, "text");
        QTEST(chip.color, "color");
        QVERIFY(!chip.pulsing);
    }

    void connectionChipTexts_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<bool>("pulsing");
        // While stopped, the chip describes the network, and only a missing network is red. Once
        // monitoring runs, the state takes over, so the last row reads OFFLINE and not
        // DISCONNECTED although its type is also "none".
        QTest::newRow("stopped, no network") << int(NetState::stopped) << "none" << "DISCONNECTED" << C::red << false;
        QTest::newRow("stopped, wifi") << int(NetState::stopped) << "wifi" << "WI-FI" << C::muted << false;
        QTest::newRow("stopped, cellular") << int(NetState::stopped) << "cellular" << "MOBILE DATA" << C::muted << false;
        QTest::newRow("stopped, unknown") << int(NetState::stopped) << "unknown" << "UNKNOWN" << C::muted << false;
        QTest::newRow("unstable") << int(NetState::unstable) << "wifi" << "UNSTABLE" << C::orange << true;
        QTest::newRow("offline without network") << int(NetState::offline) << "none" << "OFFLINE" << C::red << true;
    }
    void connectionChipTexts()
    {
        QFETCH(int, state);
        QFETCH(QString, type);
        NetworkInfo info;
        info.type = type;
        const ChipLook chip = connectionChip(NetState(state), info);
        QTEST(chip.text, "text");
        QTEST(chip.color, "color");
        QTEST(chip.pulsing, "pulsing");
    }

    void heroStateTexts()
    {
        QCOMPARE(stateSentence(NetState::stopped), QStringLiteral("Monitoring is off. Nothing is being sent."));
        QCOMPARE(stateSentence(NetState::busy),
                 QStringLiteral("Heavy traffic detected. Backing off to stay out of the way."));
        // The whole ChipLook is compared: text, colour and whether it pulses.
        QCOMPARE(stateChip(NetState::stopped), (ChipLook{QStringLiteral("STOPPED"), C::muted, false}));
        QCOMPARE(stateChip(NetState::idle), (ChipLook{QStringLiteral("IDLE"), C::blue, true}));
        // The score passed in is dropped while stopped, so an old 90 can't stand beside a monitor
        // that isn't measuring.
        QCOMPARE(heroScore(NetState::stopped, 90), std::nullopt);
        QCOMPARE(heroScore(NetState::normal, 90), std::optional<int>(90));
    }

    void liveFigureRules_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("background");
        QTest::addColumn<QList<double>>("samples"); // negative = lost probe
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        // Being stopped or having background checks off hides the figure whatever the history
        // holds; both rows have a sample that would otherwise be shown.
        QTest::newRow("stopped with history") << int(NetState::stopped) << true << QList<double>{12.3} << "N/A" << C::muted;
        QTest::newRow("passive mode keeps N/A") << int(NetState::normal) << false << QList<double>{12.3} << "N/A"
                                                << C::muted;
        // The last value in the list is the newest; 9.94 is shown with one decimal as 9.9.
        QTest::newRow("newest answered") << int(NetState::normal) << true << QList<double>{40, 9.94} << "9.9" << C::accent;
        // The newest probe decides even when it was lost: the figure doesn't fall back to the
        // earlier 40.
        QTest::newRow("newest lost") << int(NetState::unstable) << true << QList<double>{40, -1} << "N/A" << C::muted;
        QTest::newRow("no history") << int(NetState::normal) << true << QList<double>{} << "N/A" << C::muted;
    }
    void liveFigureRules()
    {
        QFETCH(int, state);
        QFETCH(bool, background);
        QFETCH(QList<double>, samples);
        // Holds up to 120 samples; the rows add at most two, so nothing is pushed out here.
        Ring<std::optional<double>> history(120);
        // A table of doubles can't hold "no answer", so negative numbers stand for it and become
        // nullopt here.
        for (double s : samples)
            history.add(s < 0 ? std::nullopt : std::optional<double>(s));
        const LiveFigure figure = liveFigure(NetState(state), background, history);
        QTEST(figure.text, "text");
        QTEST(figure.color, "color");
    }

    void connectionTileFigure_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("signal");  // -1 unknown
        QTest::addColumn<double>("link"); // -1 unknown
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("unit");
        // Both values are known here, and the signal is the one shown; the link speed is used only
        // when there is no signal.
        QTest::newRow("signal wins over link") << "wifi" << 72 << 866.0 << "72" << "% signal";
        QTest::newRow("ethernet link") << "ethernet" << -1 << 1000.0 << "1000" << "Mbps link";
        // With neither value known, the tile keeps the link unit beside N/A.
        QTest::newRow("neither") << "other" << -1 << -1.0 << "N/A" << "Mbps link";
    }
    void connectionTileFigure()
    {
        QFETCH(QString, type);
        QFETCH(int, signal);
        QFETCH(double, link);
        NetworkInfo info;
        info.type = type;
        // Unknown values stay unset rather than becoming 0, which would count as a measured signal
        // of 0 %.
        if (signal >= 0)
            info.signalPct = signal;
        if (link >= 0)
            info.linkMbps = link;
        const TileSpec tile = connectionTile(info);
        QTEST(tile.value, "value");
        QTEST(tile.unit, "unit");
        QCOMPARE(tile.label, typeLabel(type));
        QCOMPARE(tile.caption, QString()); // no adapter name
    }

    void bytesSplitIntoValueAndUnit()
    {
        // Units step by 1024, so 1536 is 1.5 KB. The decimals differ by unit: none for bytes, one
        // for KB and two for MB, where 5767168 / 1048576 gives 5.50.
        QCOMPARE(splitBytes(1536), (std::pair<QString, QString>(QStringLiteral("1.5"), QStringLiteral("KB"))));
        QCOMPARE(splitBytes(0), (std::pair<QString, QString>(QStringLiteral("0"), QStringLiteral("B"))));
        QCOMPARE(splitBytes(5 * 1048576 + 524288), (std::pair<QString, QString>(QStringLiteral("5.50"), QStringLiteral("MB"))));
    }

    void emptyTexts()
    {
        QCOMPARE(latencyEmptyText(NetState::stopped), QStringLiteral("Press START BOOST to begin"));
        QCOMPARE(latencyEmptyText(NetState::offline), QStringLiteral("Waiting for first probe..."));
        QCOMPARE(trafficEmptyText(NetState::stopped), QStringLiteral("Shown while monitoring"));
        QCOMPARE(trafficEmptyText(NetState::busy), QStringLiteral("Sampling system counters..."));
        QCOMPARE(speedEmptyText(), QStringLiteral("Speed tests run only when you press \"Test internet speed\"."));
        // Ten probes would be enough for advice, but being stopped comes first and the text asks
        // the user to start.
        QCOMPARE(recommendationsEmptyText(NetState::stopped, window(10, 10)),
                 QStringLiteral("Start monitoring or run a DNS test to get recommendations."));
        // The limit is five probes: four are still "collecting", and the next case shows that
        // exactly five are enough.
        QCOMPARE(recommendationsEmptyText(NetState::normal, window(4, 4)),
                 QStringLiteral("Collecting measurements (need at least 5 probes)..."));
        QCOMPARE(recommendationsEmptyText(NetState::normal, window(5, 5)),
                 QStringLiteral("No problems detected. Nothing to change."));
    }

    void latencyPairsKeepUnits()
    {
        // The pairs have fixed places that callers index by number; the last one holds the count
        // of answered probes, which is 0/0 here and not N/A.
        const QList<Kv> empty = latencyPairs(NetState::stopped, window(0, 0), std::nullopt);
        QCOMPARE(empty.size(), 4);
        QCOMPARE(empty[0], kv(QStringLiteral("Activity state"), QStringLiteral("STOPPED"), C::muted));
        QCOMPARE(empty[1].value, QStringLiteral("N/A"));
        QCOMPARE(empty[2].value, QStringLiteral("N/A"));
        QCOMPARE(empty[3].value, QStringLiteral("0/0 answered"));

        Ring<double> down(120);
        Ring<double> up(120);
        // Empty rings mean nothing was sampled, which reads N/A and not 0.
        QCOMPARE(trafficPairs(down, up)[0].value, QStringLiteral("N/A"));
        // Rates are held in kbps and change unit by thousands, unlike byte counts: 12345 becomes
        // 12.3 Mbps, while 640 stays in kbps. Download is the first pair and upload the second.
        down.add(12345);
        up.add(640);
        QCOMPARE(trafficPairs(down, up)[0].value, QStringLiteral("12.3 Mbps"));
        QCOMPARE(trafficPairs(down, up)[1].value, QStringLiteral("640 kbps"));
    }

    void logRowTimeAndDot()
    {
        // Hours, minutes and seconds are padded to two digits on a 24-hour clock, which keeps the
        // log's time column at an even number of characters.
        QCOMPARE(logTimeText(QDateTime(QDate(2025, 1, 2), QTime(9, 5, 7))), QStringLiteral("09:05:07"));
        QCOMPARE(logTimeText(QDateTime(QDate(2025, 1, 2), QTime(23, 59, 59))), QStringLiteral("23:59:59"));
        QCOMPARE(levelColor(LogLevel::good), C::green);
        QCOMPARE(levelColor(LogLevel::warn), C::amber);
        QCOMPARE(levelColor(LogLevel::error), C::red);
        QCOMPARE(levelColor(LogLevel::info), C::muted);
    }
};

// A core application is enough because no widget is created; a case that builds one would need
// QTEST_MAIN.
QTEST_GUILESS_MAIN(DashboardRulesTest)
#include "dashboard_rules_test.moc"
