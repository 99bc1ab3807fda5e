// The History page and its report, offscreen, over a store written by the real engine
// through a simulated day (one outage, one unstable spell, a speed test) and over a small
// hand-made range: what the page says, the picture it draws, the PDF's text (through
// pdftotext) and the CSV, each compared with a reviewed reference.
#include "sample_networks.h"
#include "net/engine/path_verdict.h"
#include "../pages/pages_rig.h"
#include "monitored_day.h"
#include "store_rows.h"

#include "coro_wait.h"
#include "core/format/duration_text.h"
#include "shell/corvane_app.h"
#include "picture_compare.h"
#include "ui/dashboard/dashboard.h"
#include "ui/dashboard/header.h"
#include "ui/dialogs/toast.h"
#include "ui/history/checkup_list.h"
#include "ui/history/history_charts.h"
#include "ui/history/history_page.h"
#include "ui/widgets/text_list.h"
#include "ui/history/history_report.h"
#include "ui/history/history_text.h"
#include "ui/widgets/announce.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/keyboard.h"
#include "ui/widgets/palette.h"

#include <QAccessible>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimeZone>
#include <QTimer>
#include <QTest>
#include <QToolButton>

#include <ctime>

using namespace history_testing;

namespace {

QString referencePath(const QString &name)
{
    // The directory macro must expand to a plain string literal, because the compiler joins it to
    // the "/" beside it before QStringLiteral builds the string. A path held in a variable would
    // not compile here.
    return QStringLiteral(HISTORY_REFERENCE_DIR "/") + name;
}

// A file that cannot be opened reads as empty bytes, the same as an empty file. A missing
// reference therefore surfaces as a mismatch against empty text in compareWithReference, and a
// report that was not written fails the checks on its content.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Compares with a reviewed reference; PELINOR_UPDATE_PICTURES=1 writes the reference.
void compareWithReference(const QByteArray &actual, const QString &name)
{
    // Setting the variable is enough, whatever its value, even an empty one. In this mode nothing
    // is compared: the output becomes the new reference and the helper returns, so read the
    // changed file before keeping it. Truncate matters when the new text is shorter, since the old
    // tail would otherwise stay.
    if (qEnvironmentVariableIsSet("PELINOR_UPDATE_PICTURES")) {
        QFile file(referencePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(actual);
        return;
    }
    const QByteArray expected = readFile(referencePath(name));
    // On a mismatch the actual bytes are left in the working directory under the reference's own
    // name, so the two files can be compared with a diff tool. If that copy cannot be written, the
    // test still fails at the comparison below.
    if (actual != expected) {
        QFile out(QDir::current().filePath(name));
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(actual);
    }
    // A failed QCOMPARE or QVERIFY in a helper returns from the helper only. The test is marked as
    // failed but its caller carries on, so a wrong CSV does not keep the PDF text from being
    // compared as well.
    QCOMPARE(QString::fromUtf8(actual), QString::fromUtf8(expected));
}

// The name the report gives the local zone: "UTC" as TZ sets it; on Windows, whose
// clock does not read TZ, the system's own name for its zone.
QString zoneName()
{
#ifdef Q_OS_WIN
    // The abbreviation is asked for at the date of the sample data, not for today. In a zone with
    // summer time the two can differ, and the report names the zone as it stood on the day it
    // describes.
    return QDateTime(QDate(2024, 3, 1), QTime(12, 0), QTimeZone::systemTimeZone()).timeZoneAbbreviation();
#else
    return QStringLiteral("UTC");
#endif
}

// pdftotext is a Linux program: on Windows the report's text is not read back.
#ifdef Q_OS_WIN
#define PDF_TEXT_READ false
#else
// This is a constant for an ordinary if, not a preprocessor condition, so the code it guards is
// still compiled on Windows and cannot go stale there.
#define PDF_TEXT_READ true
#endif

// Returns the text of a PDF, with -layout keeping the columns of its tables side by side and the
// final "-" sending the output to stdout. A tool that does not start, takes over 30 seconds or
// exits with an error yields a fixed message instead, so a failed comparison shows that cause
// where the report's text would be.
QByteArray pdfText(const QString &pdf)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
        return QByteArray("pdftotext failed");
    return tool.readAllStandardOutput();
}

// Every sample time in the tests is an offset from this noon, so expected texts can be worked out
// by hand: 93 seconds later is 12:01:33. It is fixed in UTC, so it does not depend on the TZ
// variable that initTestCase sets later.
const QDateTime t0(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC);

// The page's texts arrive after it is shown: each nested layout then grows at a later
// turn, one level per pass.
void settle()
{
    // The first call delivers only the layout requests already waiting; the second handles what
    // they cause, such as resizes, which may post requests for the next level down. Ten passes
    // bound the loop whether or not anything is left to do. Call this before grabbing a picture or
    // reading positions, or the layout may be half grown.
    for (int pass = 0; pass < 10; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

// A small range: calm checks, an outage with the diagnosis just before it, an unstable
// spell with a slow router, a speed test; texts with commas and a quote.
HistoryData smallRange()
{
    // Many expected figures are derived from this data, so a changed or added step alters the
    // summary test and the reference files together. It holds 13 checks between second 60 and
    // second 606, and 3 of them have no sample, which means they were lost.
    HistoryData data;
    data.from = t0;
    data.to = t0.addSecs(3600);
    const auto step = [&data](int second, NetState state, std::optional<double> sample) {
        StepRecord s;
        s.at = t0.addSecs(second);
        s.state = state;
        s.sampleMs = sample;
        data.steps.append(s);
    };
    // Six calm checks, five seconds apart, from second 60 to second 85, with latencies rising from
    // 20 to 25 ms.
    for (int i = 0; i < 6; ++i)
        step(60 + 5 * i, NetState::normal, 20.0 + i);
    step(90, NetState::unstable, std::nullopt);
    step(93, NetState::offline, std::nullopt);
    step(103, NetState::offline, std::nullopt);
    step(213, NetState::normal, 22.5);
    step(600, NetState::unstable, 150.0);
    step(603, NetState::unstable, 12.0);
    step(606, NetState::normal, 21.0);
    // The changes must agree with the steps above and the outage below: the connection goes
    // offline at second 93 and comes back at 213, hence the 120 s in the text. The quotes around
    // 69 are there to be escaped in the CSV.
    data.changes = {{t0.addSecs(60), NetState::stopped, NetState::normal, QStringLiteral("Monitoring started (Smart Adaptive).")},
                    {t0.addSecs(90), NetState::normal, NetState::unstable, QStringLiteral("State NORMAL -> UNSTABLE (loss 20%, jitter 1 ms).")},
                    {t0.addSecs(93), NetState::unstable, NetState::offline, QStringLiteral("Connection lost. Pausing checks to every 10s.")},
                    {t0.addSecs(213), NetState::offline, NetState::normal, QStringLiteral("Connection restored after 120s.")},
                    {t0.addSecs(600), NetState::normal, NetState::unstable, QStringLiteral("State NORMAL -> UNSTABLE (loss 0%, jitter \"69\" ms).")},
                    {t0.addSecs(606), NetState::unstable, NetState::normal, QStringLiteral("State UNSTABLE -> NORMAL.")}};
    // The first diagnosis, at second 90, comes with the unstable spell and three seconds before
    // the outage, and the period lines expect it to explain both. The last field is true beside
    // the router that answered in 2.0 ms and false beside the one at 48.0 ms with losses.
    data.diagnoses = {{t0.addSecs(90), QStringLiteral("Router 192.168.1.1: 2.0 ms avg, 0% loss."),
                       QStringLiteral("DNS 192.168.1.1 answered in 20 ms."), {}, true},
                      {t0.addSecs(601), QStringLiteral("Router 192.168.1.1: 48.0 ms avg, 25% loss."),
                       QStringLiteral("DNS 192.168.1.1 did not answer within 2 s."), {}, false}};
    // The second test has no upload figure, so the summary must say N/A for the latest upload
    // while still giving 18.2 Mbps as the best. Its note begins with an equals sign, which
    // spreadsheets read as the start of a formula, and holds a comma, which separates CSV fields.
    data.speeds = {{t0.addSecs(1200), 93.4, 18.2, 25000000, QString()},
                   {t0.addSecs(2400), 46.7, std::nullopt, 12000000, QStringLiteral("=upload failed, twice")}};
    // The first test measured its latency under load; the second is from before it did.
    data.speeds[0].latency =
        SpeedLatencyRecord{12.0, 1.5, 204.0, 230.0, 192.0, 199.0, 40.0, 45.0, 28.0, 38.0, QStringLiteral("C"), 294};
    data.outages = {{t0.addSecs(93), t0.addSecs(213)}};
    return data;
}

// A month of checks a minute apart: an outage every 500 minutes, a lost check every 97.
void fillMonth(HistoryStore &store)
{
    // That is 43,200 checks, each on the half minute, the last one 30 seconds before the month
    // ends. The remainders make the data the same on every run: checks 0, 1 and 2 are offline,
    // then 500, 501 and 502, and so on. Only steps are stored, with no state changes or outage
    // records.
    for (int i = 0; i < 30 * 1440; ++i) {
        StepRecord step;
        step.at = t0.addSecs(60 * qint64(i) + 30);
        step.state = i % 500 < 3 ? NetState::offline : NetState::normal;
        // The product and remainder scatter the latencies without a random generator. The
        // remainder runs from 0 to 130, so samples lie between 18.0 and 34.25 ms; check 1 gives
        // 7919 % 131 = 59 and so 25.375 ms. The largest product, about 342 million, fits in an
        // int.
        if (i % 97 != 0 && step.state != NetState::offline)
            step.sampleMs = 18.0 + (i * 7919 % 131) / 8.0;
        // Nothing here waits for the store to write, so callers flush it before a page reads the
        // range.
        store.addStep(step);
    }
}

} // namespace

// Most tests here build their own world: a temporary folder, a store with a clock the test
// controls, the rig's services pointed at that store, and a page over them. The order of those
// locals matters, because they are destroyed in reverse: the page has to go before the store it
// reads, and the store before its folder. A page loads asynchronously, so wait until isLoading()
// is false before reading its texts.
class HistoryPageTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The variable must be set before tzset() reads it, and both must come before the first
        // conversion to local time. If the local clock still has an offset, the skip below applies
        // to the whole class, since Qt Test runs no test function after a skip in initTestCase.
        qputenv("TZ", "UTC");
        ::tzset();
        // The figures below are read on a clock at UTC.
        if (QDateTime(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC).toLocalTime().offsetFromUtc() != 0)
            QSKIP("the local clock is not at UTC (Windows' clock does not read TZ)");
        registerFonts();
        // Toasts are cut to 50 ms so that one raised by a test does not linger into what follows.
        toasts::setDuration(std::chrono::milliseconds(50));
    }

    void summaryOfARange()
    {
        const HistoryData data = smallRange();
        const HistorySummary summary = summarize(data);
        // Worked from the sample: second 60 to second 606 is 546 s, or 9 min 6 s. The outage takes
        // 120 s of that, and 426 / 546 is 78.02%, so unstable time counts as connected. Three lost
        // checks of 13 are 23.08%, shown as 23% for the hour. The ten samples have 22.0 and 22.5
        // in the middle, and the median expected is the lower one.
        QCOMPARE(summaryLines(summary, HistoryRange::day),
                 (QStringList{QStringLiteral("Monitored: 9 min 6 s of the last 24 h; connected 78.02% of it."),
                              QStringLiteral("Outages: 1, 2 min 0 s in total."),
                              QStringLiteral("Worst hour: 2024-03-01 12:00 to 13:00 %1, 23% of checks lost.").arg(zoneName()),
                              QStringLiteral("Latency: median 22.0 ms; 23.08% of checks lost."),
                              QStringLiteral("Speed tests: 2; latest down 46.7 Mbps (best 93.4 Mbps), up N/A (best 18.2 Mbps).")}));
        // The unstable spell that turns into an outage counts as a period of its own: 90 to 93 is
        // 3 s unstable, 93 to 213 is the outage, and 600 to 606 is 6 s unstable.
        const QList<HistoryPeriod> periods = historyPeriods(data);
        QCOMPARE(periods.size(), 3);
        QCOMPARE(periodLine(periods[0]),
                 QStringLiteral("2024-03-01 12:01  Unstable, 3 s. Your router answered quickly: the trouble was beyond "
                                "it, with the provider or the route. DNS 192.168.1.1 answered in 20 ms."));
        // The outage has no diagnosis dated within it; it takes the one made three seconds before
        // it began.
        QCOMPARE(periodLine(periods[1]),
                 QStringLiteral("2024-03-01 12:01  Outage, 2 min 0 s. Your router answered quickly: the trouble was "
                                "beyond it, with the provider or the route. DNS 192.168.1.1 answered in 20 ms."));
        QCOMPARE(periodLine(periods[2]),
                 QStringLiteral("2024-03-01 12:10  Unstable, 6 s. Your router answered slowly or lost pings: the "
                                "trouble was in your home network. DNS 192.168.1.1 did not answer within 2 s."));
    }

    void reportOfASmallRange()
    {
        QTemporaryDir dir;
        // The name is given without an extension, and the space in it must survive: reportFilesFor
        // adds .csv and .pdf itself.
        const ReportFiles files = reportFilesFor(dir.filePath(QStringLiteral("range report")));
        QCOMPARE(files.csv, dir.filePath(QStringLiteral("range report.csv")));
        // The writer returns an empty string on success and a message on failure, so comparing
        // with QString() makes a failed test print the reason.
        QCOMPARE(writeHistoryReport(files, smallRange(), HistoryRange::day), QString());
        compareWithReference(readFile(files.csv), QStringLiteral("small-range.csv"));
        if (PDF_TEXT_READ)
            compareWithReference(pdfText(files.pdf), QStringLiteral("small-range.txt"));
        // Nothing is left half-written where the files could not go.
        const ReportFiles blocked = reportFilesFor(dir.filePath(QStringLiteral("missing/report.pdf")));
        QVERIFY(!writeHistoryReport(blocked, smallRange(), HistoryRange::day).isEmpty());
        QVERIFY(!QFile::exists(blocked.pdf));
    }

    // The report names the networks the range was monitored on, each once.
    void reportNamesTheNetworks()
    {
        QTemporaryDir dir;
        HistoryData data = smallRange();
        // Home-5G comes back after Office and must still be named once, at the place where it
        // first appeared. The cellular network has no name, so its kind stands in for it as
        // "Mobile data".
        data.networks = {{t0, QStringLiteral("Home-5G"), QStringLiteral("wifi")},
                         {t0.addSecs(300), QStringLiteral("Office"), QStringLiteral("ethernet")},
                         {t0.addSecs(900), QStringLiteral("Home-5G"), QStringLiteral("wifi")},
                         {t0.addSecs(1200), QString(), QStringLiteral("cellular")}};
        // Only a PDF is asked for here, so the absence of networks.csv is part of what is checked.
        const ReportFiles files = reportFilesFor(dir.filePath(QStringLiteral("networks")), ReportKinds::pdf);
        QCOMPARE(writeHistoryReport(files, data, HistoryRange::day), QString());
        QVERIFY(QFile::exists(files.pdf));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("networks.csv"))));
        // With no networks the line is empty, not a heading with nothing after it.
        QCOMPARE(networksLine({}), QString());
        QCOMPARE(networksLine(data.networks), QStringLiteral("Networks: Home-5G (Wi-Fi), Office (Ethernet), Mobile data."));
        if (PDF_TEXT_READ) {
            // Collapsing the white space undoes the line breaks and column gaps of the page, so a
            // sentence that wraps in the PDF can still be found as one string.
            const QString text = QString::fromUtf8(pdfText(files.pdf)).simplified();
            QVERIFY2(text.contains(networksLine(data.networks)), qPrintable(text));
        }
    }

    // The CSV's times read as Qt writes them in ISO 8601 (UTC, milliseconds dropped),
    // across months, leap days, years and the epoch.
    void csvTimesAreIsoUtc()
    {
        HistoryData data;
        // The negative values check rounding: -1 ms must read 1969-12-31T23:59:59, because
        // milliseconds are dropped towards the past and not towards zero, and -86400001 falls on
        // 30 December. The year 2100 is no leap year though it divides by four, so the day before
        // its 1 March is 28 February.
        const QList<qint64> times{0,
                                  999,
                                  -1,
                                  -86400001,
                                  QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999), Qt::UTC).toMSecsSinceEpoch(),
                                  QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 500), Qt::UTC).toMSecsSinceEpoch(),
                                  QDateTime(QDate(2100, 3, 1), QTime(0, 0, 0, 1), Qt::UTC).toMSecsSinceEpoch(),
                                  QDateTime(QDate(1601, 1, 1), QTime(6, 7, 8), Qt::UTC).toMSecsSinceEpoch(),
                                  QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC).toMSecsSinceEpoch()};
        QStringList expected;
        for (qint64 ms : times) {
            StepRecord step;
            step.at = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
            data.steps.append(step);
            expected << step.at.toString(Qt::ISODate);
        }
        // Both lists are sorted, so only the texts are compared and not the order of the rows.
        // Duplicates are kept: 0 and 999 ms both read 1970-01-01T00:00:00Z and must appear twice.
        std::sort(expected.begin(), expected.end());
        QStringList written;
        const QList<QByteArray> rows = historyCsv(data).trimmed().split('\n');
        // Row 0 is the header. The trim before the split removes the final newline, which would
        // otherwise add an empty row at the end.
        for (qsizetype i = 1; i < rows.size(); ++i)
            written << QString::fromUtf8(rows.at(i).split(',').first());
        std::sort(written.begin(), written.end());
        QCOMPARE(written, expected);
    }

    void emptyPageSaysWhatWillAppear()
    {
        QTemporaryDir dir;
        pages_test::PagesRig rig;
        // The clock stands still at t0, so the range asked for is the same however long the test
        // takes.
        HistoryStore store(dir.path(), nullptr, [] { return t0; });
        AppServices services = rig.services();
        services.history = &store;
        HistoryPage page(services);
        page.resize(1000, 800);
        page.show();
        QTRY_VERIFY(!page.isLoading());
        // Loading has ended, but the texts it brought still have to be laid out before the picture
        // is taken.
        settle();
        QVERIFY(page.summaryLabel()->text().startsWith(QStringLiteral("Nothing was recorded in the last 24 h.")));
        QVERIFY(!page.timeline()->isVisible());
        QVERIFY(page.findChild<QLabel *>(QStringLiteral("timelineEmpty"))->isVisible());
        QCOMPARE(page.periodsList()->text(), QStringLiteral("Outages and unstable periods are listed here, with what "
                                                             "the diagnosis found, as they happen."));
        QVERIFY(!page.reportButton()->isEnabled());
        // The picture check returns an empty string when the page matches its reference and a
        // description when it does not, which is then shown as the failure message.
        const QString mismatch = checkPicture(page.grab().toImage(), QStringLiteral(HISTORY_REFERENCE_DIR),
                                              QDir::current().filePath(QStringLiteral("picture-differences")),
                                              QStringLiteral("history-empty-1000.png"));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        QList<QWidget *> alerts;
        // The observer is installed after the first load, so only the announcement caused by
        // changing the range is collected. It writes to a list on this test's stack and is
        // therefore removed again once the new range has loaded.
        observeAlerts([&alerts](QWidget *source, const QString &) { alerts.append(source); });
        page.rangeButton(HistoryRange::month)->setFocus();
        // Space is sent to the focused button instead of calling setRange(), so the test covers
        // the keyboard route to a new range.
        QTest::keyClick(page.rangeButton(HistoryRange::month), Qt::Key_Space);
        QTRY_VERIFY(!page.isLoading());
        observeAlerts({});
        QCOMPARE(page.range(), HistoryRange::month);
        QVERIFY(page.summaryLabel()->text().startsWith(QStringLiteral("Nothing was recorded in the last 30 days.")));
        // A screen reader hears the new summary.
        QCOMPARE(alerts, QList<QWidget *>{page.summaryLabel()});
        QCOMPARE(page.summaryLabel()->accessibleName(), page.summaryLabel()->text());
    }

    // After a monitored day and a restart: the outage with its duration and what the
    // diagnosis found, on the page and in the report.
    void aMonitoredDayAfterRestart()
    {
        QTemporaryDir dir;
        // The clock below reads the simulated time held by this object, so it has to be declared
        // before both stores and outlive them.
        MonitoredDay day;
        const auto clock = [&day] { return day.rig.time->now(); };
        {
            // The inner scope is the restart: the first store is destroyed at its end, and the
            // second opens the same folder with nothing but what was written there.
            HistoryStore store(dir.path(), &day.rig.log, clock);
            day.run(&store);
        }
        HistoryStore store(dir.path(), nullptr, clock);
        pages_test::PagesRig rig;
        AppServices services = rig.services();
        services.history = &store;
        HistoryPage page(services);
        page.resize(1000, 1400);
        page.show();
        QTRY_VERIFY(!page.isLoading());
        settle();
        const QStringList periods = page.periodsList()->text().split(QLatin1Char('\n'));
        const QStringList restored = day.rig.console.filter(QStringLiteral("Connection restored after "));
        QCOMPARE(restored.size(), 1);
        // The length of the outage comes from the engine's own console line instead of being fixed
        // here. From "Connection restored after 120s." the first section leaves "120s.", and the
        // part before the "s" is 120.
        const qint64 seconds = restored.first().section(QStringLiteral("after "), 1).section(QLatin1Char('s'), 0, 0).toLongLong();
        const QString outageLine = QStringLiteral("2024-03-01 15:00  Outage, %1. Your router answered quickly: the "
                                                  "trouble was beyond it, with the provider or the route. DNS "
                                                  "192.168.1.1 answered in 20 ms.")
                                       .arg(durationText(seconds));
        QVERIFY2(periods.contains(outageLine), qPrintable(periods.join(QLatin1Char('\n'))));
        QVERIFY(page.summaryLabel()->text().contains(QStringLiteral("Outages: 1, %1 in total.").arg(durationText(seconds))));

        // The outage is a red band at its place on the timeline.
        const QImage timeline = page.timeline()->grab().toImage();
        // The outage begins at 15:00, three hours into the range, and the point sampled lies three
        // and a half minutes later, well inside it. That is 3.0583 / 24, or about 0.127 of the
        // width, so pixel 127 of a strip 1000 pixels wide. The middle of the strip is twelve hours
        // in, when the connection was normal.
        const qreal at = (3.0 + 3.5 / 60.0) / 24.0;
        QCOMPARE(QColor(timeline.pixel(int(at * timeline.width()), timeline.height() / 2)), C::state(NetState::offline));
        QCOMPARE(QColor(timeline.pixel(timeline.width() / 2, timeline.height() / 2)), C::state(NetState::normal));
        // The reference is drawn with Linux's font rasteriser and the zone named by TZ.
        const QString mismatch = checkPicture(page.grab().toImage(), QStringLiteral(HISTORY_REFERENCE_DIR),
                                              QDir::current().filePath(QStringLiteral("picture-differences")),
                                              QStringLiteral("history-day-1000.png"));
        if (PDF_TEXT_READ)
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

        // By keyboard, in a shorter window: the lists below the fold take the focus in
        // turn and come into view, and the page scrolls from its buttons.
        page.resize(1000, 500);
        settle();
        QScrollBar *bar = page.scrollArea()->verticalScrollBar();
        // The scroll range follows the new layout and may arrive late, so it is waited for; with a
        // maximum of 0 the key checks below could not move anything.
        QTRY_VERIFY(bar->maximum() > 0);
        page.rangeButton(HistoryRange::day)->setFocus(Qt::TabFocusReason);
        // The keys go to a button and not to the scroll area, since the page has to scroll
        // whichever of its controls has the focus.
        QTest::keyClick(page.reportButton(), Qt::Key_PageDown);
        QVERIFY(bar->value() > 0);
        QTest::keyClick(page.reportButton(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(bar->value(), bar->maximum());
        QTest::keyClick(page.reportButton(), Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(bar->value(), 0);
        // Each line of a list is a stop of its own, in reading order, read out by its
        // text as an item of the named list; the arrows go from line to line.
        const QList<TextListRow *> periodRows = page.periodsList()->rows();
        const QList<TextListRow *> dnsRows = page.dnsTestsList()->rows();
        QCOMPARE(periodRows.size(), periods.size());
        // The checks below use the second row, so a day with a single period would not be enough.
        QVERIFY(periodRows.size() >= 2);
        const QList<QWidget *> stops = tabStops(&page);
        const qsizetype first = stops.indexOf(periodRows.first());
        QVERIFY(first >= 0);
        // The rows must follow each other in the tab order with nothing between them. Reading with
        // value() gives a null pointer past the end, so a missing stop fails the comparison
        // instead of indexing out of range.
        for (qsizetype i = 0; i < periodRows.size(); ++i)
            QCOMPARE(stops.value(first + i), static_cast<QWidget *>(periodRows[i]));
        QVERIFY(stops.indexOf(dnsRows.first()) > first);
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(page.periodsList());
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Outages and unstable periods"));
        QAccessibleInterface *item = QAccessible::queryAccessibleInterface(periodRows[1]);
        QCOMPARE(item->role(), QAccessible::ListItem);
        QCOMPARE(item->text(QAccessible::Name), periods[1]);
        QVERIFY(item->state().focusable);

        periodRows.first()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(periodRows.first(), Qt::Key_Down);
        QVERIFY(periodRows[1]->hasFocus());
        QTest::keyClick(periodRows[1], Qt::Key_Up);
        QVERIFY(periodRows.first()->hasFocus());
        QTest::keyClick(periodRows.first(), Qt::Key_Tab);
        QVERIFY(periodRows[1]->hasFocus());
        // The picture is saved only when the variable names a folder, and it is taken here because
        // the second row holds the focus at this moment.
        if (const QString folder = qEnvironmentVariable("PELINOR_SHOTS"); !folder.isEmpty())
            QVERIFY(page.periodsList()->parentWidget()->grab().save(QDir(folder).filePath(QStringLiteral("history-row-focus.png"))));
        // The first line hands Up to the page, which scrolls; the other keys of the page
        // work from a line too.
        QTest::keyClick(periodRows[1], Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(bar->value(), bar->maximum());
        periodRows.first()->setFocus(Qt::TabFocusReason);
        // The position is read after the focus has moved, because taking the focus may itself
        // scroll the row into view. The comparison below then measures the Up key alone.
        const int scrolled = bar->value();
        QTest::keyClick(periodRows.first(), Qt::Key_Up);
        QVERIFY(periodRows.first()->hasFocus());
        QVERIFY(bar->value() < scrolled);
        // The keyboard reaches the last list, below the fold, and brings it into view.
        QTest::keyClick(periodRows.first(), Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(bar->value(), 0);
        // The page was just scrolled to the top, so any movement of the bar comes from this focus
        // change.
        dnsRows.last()->setFocus(Qt::TabFocusReason);
        QVERIFY(bar->value() > 0);
        page.resize(1000, 1400);
        settle();

        const QString pdf = dir.filePath(QStringLiteral("day.pdf"));
        QCOMPARE(testing_support::awaitTask(page.saveReportTo(pdf)), QString());
        QVERIFY(QFileInfo(pdf).size() > 1000);
        const QString text = QString::fromUtf8(pdfText(pdf)).simplified();
        if (PDF_TEXT_READ)
            QVERIFY2(text.contains(QStringLiteral("Outage %1 Your router answered quickly").arg(durationText(seconds))),
                     qPrintable(text));
        const QByteArray csv = readFile(dir.filePath(QStringLiteral("day.csv")));
        const HistoryData shown = page.readRange();
        // One line of the CSV is its header and the rest are one per record, which makes the
        // number of newlines minus one the number of records. The outages and unstable spells are
        // not stored as such but worked out by historyPeriods, and they have rows too. A line
        // break inside a text would upset the count.
        QCOMPARE(csv.count("\n") - 1, qsizetype(shown.steps.size() + shown.changes.size() + historyPeriods(shown).size()
                                                 + shown.diagnoses.size() + shown.speeds.size()));
        QVERIFY(csv.contains(",outage,OFFLINE,," + QByteArray::number(seconds) + ","));

        // Cleared while the page is open: it empties once the store answers.
        QVERIFY(store.requestClear() != 0);
        QTRY_VERIFY(page.summaryLabel()->text().startsWith(QStringLiteral("Nothing was recorded in the last 24 h.")));
    }

    // A month is read a slice at a time with turns of the event loop between, shows the
    // figures of the whole range read at once, and a new range or closing the page drops
    // the reading under way.
    void aMonthIsReadWithoutHoldingTheWindow()
    {
        QTemporaryDir dir;
        // With the clock exactly 30 days after t0, the month's range covers the checks that
        // fillMonth writes.
        const QDateTime now = t0.addDays(30);
        HistoryStore store(dir.path(), nullptr, [now] { return now; });
        fillMonth(store);
        QVERIFY(store.flush());
        pages_test::PagesRig rig;
        AppServices services = rig.services();
        services.history = &store;
        HistoryPage page(services);
        page.resize(1000, 800);
        page.show();
        QTRY_VERIFY(!page.isLoading());
        // The spy is attached after the page's first load, so its count starts at zero with the
        // month below.
        QSignalSpy loaded(&page, &HistoryPage::loaded);

        int turns = 0;
        QTimer ticker;
        // A timer with no interval fires about once per turn of the event loop, so its count shows
        // how often the reading let other work run. A read that held the window would leave it
        // near zero; at least 40 turns are required.
        ticker.setInterval(0);
        connect(&ticker, &QTimer::timeout, &ticker, [&turns] { ++turns; });
        ticker.start();
        page.setRange(HistoryRange::month);
        QVERIFY(page.isLoading());
        QTRY_VERIFY(!page.isLoading());
        ticker.stop();
        QVERIFY2(turns >= 40, qPrintable(QString::number(turns)));
        // The page's text, built up from slices, must equal the summary of the same range read in
        // one go, so a step lost or counted twice at the edge of a slice shows up here.
        QCOMPARE(page.summaryLabel()->text(),
                 summaryLines(summarize(page.readRange()), HistoryRange::month).join(QLatin1Char('\n')));
        QCOMPARE(loaded.size(), 1);

        // The second call comes before the event loop has turned, so the week's reading is
        // abandoned and only the day's finishes. The count of loads goes from 1 to 2 and not to 3.
        page.setRange(HistoryRange::week);
        page.setRange(HistoryRange::day);
        QTRY_VERIFY(!page.isLoading());
        QCOMPARE(loaded.size(), 2);
        QCOMPARE(page.summaryLabel()->text(),
                 summaryLines(summarize(page.readRange()), HistoryRange::day).join(QLatin1Char('\n')));

        page.setRange(HistoryRange::month);
        page.close();
        // Closing ends the loading state at once. The turn of the event loop after it gives a late
        // result the chance to arrive, and the count must stay at 2.
        QVERIFY(!page.isLoading());
        QCoreApplication::processEvents();
        QCOMPARE(loaded.size(), 2);
        // Showing the page again starts the reading afresh with the range chosen before it was
        // closed.
        page.show();
        QVERIFY(page.isLoading());
        QTRY_VERIFY(!page.isLoading());
        QVERIFY(page.summaryLabel()->text().startsWith(QStringLiteral("Monitored: ")));
        QVERIFY(page.summaryLabel()->text().contains(QStringLiteral("of the last 30 days")));
    }

    // A month's report is read and painted a little at a time, with turns of the event
    // loop between, and says exactly what the report of the range read at once says;
    // meanwhile its button says so and cannot be pressed again. Closing the page drops
    // it and leaves no file.
    void aMonthsReportIsWrittenInTurns()
    {
        QTemporaryDir dir;
        const QDateTime now = t0.addDays(30);
        HistoryStore store(dir.path(), nullptr, [now] { return now; });
        fillMonth(store);
        // Outages and unstable spells enough for pages of the table, and the last outage
        // still going: its row waits for the last step.
        for (int day = 0; day < 30; ++day) {
            for (int spell = 0; spell < 4; ++spell) {
                // Four spells a day begin 1, 6, 11 and 16 hours after noon, each 40 seconds long,
                // which makes 120 over the month. The extra 7 seconds keep them off the half
                // minutes on which the checks fall.
                const QDateTime at = t0.addDays(day).addSecs(3600 * (1 + 5 * spell) + 7);
                store.addStateChange({at, NetState::normal, NetState::unstable, QStringLiteral("State NORMAL -> UNSTABLE.")});
                store.addDiagnosis({at.addSecs(2), QStringLiteral("Router 192.168.1.1: 48.0 ms avg, 25% loss."),
                                    QStringLiteral("DNS 192.168.1.1 answered in 20 ms."), {}, false});
                store.addStateChange({at.addSecs(40), NetState::unstable, NetState::normal, QStringLiteral("State UNSTABLE -> NORMAL.")});
            }
            store.addSpeed({t0.addDays(day).addSecs(43200), 90.0 + day, 18.0, 25000000, QString()});
        }
        // The outage is begun and never ended. It starts at 11:50:00 on 31 March, and as the last
        // check is at 11:59:30 the report gives it 570 seconds, not the 600 up to the present.
        store.beginOutage(now.addSecs(-600));
        store.addDiagnosis({now.addSecs(-590), QStringLiteral("Router 192.168.1.1: 2.0 ms avg, 0% loss."),
                            QStringLiteral("DNS 192.168.1.1 answered in 20 ms."), {}, true});
        // All that was added must be on disk before the page and the report read the range.
        QVERIFY(store.flush());
        pages_test::PagesRig rig;
        AppServices services = rig.services();
        services.history = &store;
        HistoryPage page(services);
        page.show();
        page.setRange(HistoryRange::month);
        QTRY_VERIFY(!page.isLoading());

        int turns = 0;
        QTimer ticker;
        ticker.setInterval(0);
        connect(&ticker, &QTimer::timeout, &ticker, [&turns] { ++turns; });
        ticker.start();
        const QString pdf = dir.filePath(QStringLiteral("month.pdf"));
        // The task is kept and not awaited yet, so the page can be examined while the report is
        // still being written.
        auto saving = page.saveReportTo(pdf);
        QVERIFY(page.isSavingReport());
        QVERIFY(!page.reportButton()->isEnabled());
        QCOMPARE(page.reportButton()->text(), QStringLiteral("Saving report…"));
        // A second save is refused with a message while the first is running, and it must not
        // disturb the first or leave a file of its own.
        QVERIFY(!testing_support::awaitTask(page.saveReportTo(dir.filePath(QStringLiteral("again.pdf")))).isEmpty());
        QCOMPARE(testing_support::awaitTask(std::move(saving), std::chrono::seconds(120)), QString());
        ticker.stop();
        QVERIFY2(turns >= 80, qPrintable(QString::number(turns)));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("again.pdf"))));
        QVERIFY(page.reportButton()->isEnabled());
        QCOMPARE(page.reportButton()->text(), QStringLiteral("Save report"));

        // The same as the range read at once.
        const ReportFiles once = reportFilesFor(dir.filePath(QStringLiteral("once.pdf")));
        // The report written in one go is the yardstick. The CSV files must match byte for byte,
        // while the PDFs are compared by their text, as a PDF commonly carries details such as its
        // creation time.
        QCOMPARE(writeHistoryReport(once, page.readRange(), HistoryRange::month), QString());
        const QByteArray csv = readFile(dir.filePath(QStringLiteral("month.csv")));
        QVERIFY(csv == readFile(once.csv));
        QCOMPARE(pdfText(pdf), pdfText(once.pdf));
        // The outage still going is one field of text, whatever commas it holds.
        const QList<QByteArray> rows = csv.split('\n');
        const auto open = std::find_if(rows.begin(), rows.end(), [](const QByteArray &row) { return row.contains("still going"); });
        QVERIFY(open != rows.end());
        // The fields are time, kind, state, an empty latency, seconds and text. The text holds a
        // comma, so it has to be quoted; without the quotes the row would gain a column.
        QCOMPARE(*open, QByteArray("2024-03-31T11:50:00Z,outage,OFFLINE,,570,\"still going Your router answered quickly: the "
                                   "trouble was beyond it, with the provider or the route. DNS 192.168.1.1 answered in "
                                   "20 ms.\""));

        // Closing the page drops a report under way.
        const QString dropped = dir.filePath(QStringLiteral("dropped.pdf"));
        // The page is closed without a turn of the event loop in this test, so the report is
        // certainly unfinished when it is dropped.
        auto droppedSaving = page.saveReportTo(dropped);
        QVERIFY(page.isSavingReport());
        page.close();
        // A dropped report still completes its task, with this text as the result, so whoever
        // awaits it is not left waiting.
        QCOMPARE(testing_support::awaitTask(std::move(droppedSaving)), reportDroppedText());
        QVERIFY(!page.isSavingReport());
        // The pattern has no extension, so it also catches the CSV and any partly written file
        // whose name starts the same way.
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("dropped*")}, QDir::Files), QStringList());
        QCOMPARE(rig.log.entries().first().message, reportDroppedText());
    }

    // The save dialog: the program's own, dark, starting in the documents folder (never
    // the working folder), offering PDF, CSV or both; only what was chosen is written,
    // and the page then names the files and opens the saved one on request.
    void saveDialogWritesWhatWasChosen_data()
    {
        QTest::addColumn<int>("type"); // index into reportFileTypes()
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<bool>("csv");
        QTest::newRow("PDF only") << 0 << true << false;
        QTest::newRow("CSV only") << 1 << false << true;
        QTest::newRow("both") << 2 << true << true;
    }
    void saveDialogWritesWhatWasChosen()
    {
        QFETCH(int, type);
        QFETCH(bool, pdf);
        QFETCH(bool, csv);
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        const QString startedIn = QDir::currentPath();
        // The working folder is moved to an empty one of its own, so a dialog that fell back to it
        // would be told apart from one that opened in the documents folder.
        QDir::setCurrent(elsewhere.path());
        // Two hours after t0 the hour of sample checks lies inside the last 24 hours, which the
        // page shows first.
        HistoryStore store(dir.path(), nullptr, [] { return t0.addSecs(7200); });
        for (const StepRecord &step : smallRange().steps)
            store.addStep(step);
        QVERIFY(store.flush());
        pages_test::PagesRig rig;
        AppServices services = rig.services();
        services.history = &store;
        HistoryPage page(services);
        page.show();
        QTRY_VERIFY(!page.isLoading());
        QList<QUrl> opened;
        // The opener is replaced so that no real viewer starts during the test; it records the
        // address and returns true.
        page.setFileOpener([&opened](const QUrl &url) {
            opened.append(url);
            return true;
        });
        QVERIFY(!page.savedLabel()->isVisible());

        page.saveReport();
        QFileDialog *dialog = page.saveDialog();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
        // A machine may have no documents folder, or name one that does not exist; the home folder
        // is expected then. Paths are compared in canonical form because either may be reached
        // through a symbolic link.
        QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (documents.isEmpty() || !QDir(documents).exists())
            documents = QDir::homePath();
        QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(documents).canonicalPath());
        QVERIFY(QDir(dialog->directory()).canonicalPath() != QDir(elsewhere.path()).canonicalPath());
        QCOMPARE(dialog->nameFilters(), reportFileTypes());
        QCOMPARE(dialog->nameFilters().size(), 3);
        // Dark like the rest of the program, down to the list of files.
        QCOMPARE(dialog->palette().color(QPalette::Window), C::background);
        // Lightness runs from 0 to 255, so every widget inside the dialog must have a clearly dark
        // base colour. The class name in the message tells which one did not take the palette.
        for (QWidget *inside : dialog->findChildren<QWidget *>())
            QVERIFY2(inside->palette().color(QPalette::Base).lightness() < 80, inside->metaObject()->className());
        // The old folder is restored as soon as the dialog's start has been checked, because later
        // tests build relative paths from it and the temporary one is deleted when this test ends.
        QDir::setCurrent(startedIn);
        if (const QString pictures = qEnvironmentVariable("PELINOR_PICTURES_DIR"); !pictures.isEmpty() && type == 0)
            dialog->grab().save(QDir(pictures).filePath(QStringLiteral("history-save-dialog.png")));

        const QString chosen = dir.filePath(QStringLiteral("chosen"));
        // The name is chosen without an extension, so the file type selected here is what decides
        // which files are written.
        dialog->selectNameFilter(reportFileTypes().at(type));
        dialog->selectFile(chosen);
        // Cleared just before accepting, so that the last toast in the history belongs to this
        // save.
        toasts::clear();
        // QFileDialog declares accept() as protected, so it is called by name through the
        // meta-object, as the dialog's own button would cause it to be.
        QVERIFY(QMetaObject::invokeMethod(dialog, "accept"));
        QTRY_VERIFY(page.savedLabel()->isVisible());
        QTRY_VERIFY(!page.isSavingReport());
        QCOMPARE(QFile::exists(chosen + QStringLiteral(".pdf")), pdf);
        QCOMPARE(QFile::exists(chosen + QStringLiteral(".csv")), csv);
        // When both files are written the PDF is the main one: the label must name it and the
        // button must open it. The CSV takes that place only when it was saved alone.
        const QString main = chosen + (pdf ? QStringLiteral(".pdf") : QStringLiteral(".csv"));
        QVERIFY2(page.savedLabel()->text().contains(QDir::toNativeSeparators(main)), qPrintable(page.savedLabel()->text()));
        QVERIFY(toasts::history().constLast().startsWith(QStringLiteral("Report saved: chosen.")));
        if (pdf && PDF_TEXT_READ) {
            const QString text = QString::fromUtf8(pdfText(main)).simplified();
            QVERIFY2(text.contains(QStringLiteral("dark grey: not monitored")), qPrintable(text));
        }
        if (const QString pictures = qEnvironmentVariable("PELINOR_PICTURES_DIR"); !pictures.isEmpty() && type == 2) {
            page.resize(1000, 700);
            page.grab().save(QDir(pictures).filePath(QStringLiteral("history-saved.png")));
        }
        QTest::mouseClick(page.openSavedButton(), Qt::LeftButton);
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(main)});
    }

    // DNS tests: the latest first on the page, every resolver in the report.
    void dnsTestsOnThePageAndInTheReport()
    {
        QTemporaryDir dir;
        HistoryStore store(dir.path(), nullptr, [] { return t0.addSecs(7200); });
        // Seven tests, ten minutes apart, run from 12:00 to 13:00, each with one resolver that
        // answers and one that never does. The quotes and the comma in the second name are there
        // for the CSV, where the field is quoted and each inner quote doubled.
        for (int test = 0; test < 7; ++test) {
            const QDateTime at = t0.addSecs(600 * test);
            store.addDnsTest({{at, QStringLiteral("Cloudflare"), QStringLiteral("1.1.1.1"), 10.0 + test, 0},
                              {at, QStringLiteral("Quad9, \"secure\""), QStringLiteral("9.9.9.9"), std::nullopt, 5}});
        }
        QVERIFY(store.flush());
        pages_test::PagesRig rig;
        AppServices services = rig.services();
        services.history = &store;
        HistoryPage page(services);
        QTRY_VERIFY(!page.isLoading());
        const QStringList lines = page.dnsTestsList()->text().split(QLatin1Char('\n'));
        // The page keeps the latest five tests, newest first: test 6 at 13:00 with 16.0 ms down to
        // test 2 at 12:20 with 12.0 ms. The page is not shown in this test, so reading the range
        // does not wait for that.
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.first(), QStringLiteral("2024-03-01 13:00  Cloudflare (1.1.1.1) 16.0 ms; Quad9, \"secure\" "
                                               "(9.9.9.9) did not answer."));
        QVERIFY(lines.last().startsWith(QStringLiteral("2024-03-01 12:20  Cloudflare (1.1.1.1) 12.0 ms;")));

        const QString pdf = dir.filePath(QStringLiteral("dns.pdf"));
        QCOMPARE(testing_support::awaitTask(page.saveReportTo(pdf)), QString());
        const QByteArray csv = readFile(dir.filePath(QStringLiteral("dns.csv")));
        // The report leaves out nothing: seven tests of two resolvers give 14 rows.
        QCOMPARE(csv.count(",dns,,"), 14);
        QVERIFY(csv.contains("2024-03-01T13:00:00Z,dns,,,,\"Quad9, \"\"secure\"\" 9.9.9.9; 5 failed\""));
        QVERIFY(csv.contains("2024-03-01T12:00:00Z,dns,,10.000,,Cloudflare 1.1.1.1; 0 failed"));
        if (PDF_TEXT_READ) {
            const QString text = QString::fromUtf8(pdfText(pdf)).simplified();
            QVERIFY2(text.contains(QStringLiteral("DNS tests 2024-03-01 13:00 Cloudflare (1.1.1.1) 16.0 ms")),
                     qPrintable(text));
        }
    }

    // A trace stored with its diagnosis: its verdict on the unstable period it belongs to,
    // its hops in the report in words a provider's support desk reads.
    void tracesOnThePageAndInTheReport()
    {
        QTemporaryDir dir;
        HistoryStore store(dir.path(), nullptr, [] { return t0.addSecs(7200); });
        store.addStateChange({t0.addSecs(60), NetState::normal, NetState::unstable,
                              QStringLiteral("State NORMAL -> UNSTABLE (loss 50%, jitter 1 ms).")});
        store.addDiagnosis({t0.addSecs(62), QStringLiteral("Router 10.0.0.1: 1.0 ms avg, 0% loss."),
                            QStringLiteral("DNS 10.0.0.1 answered in 3 ms."), {}, true});
        TraceRecord trace;
        // The trace is dated four seconds after the diagnosis and inside the spell from second 60
        // to 400, which is how the page ties its verdict to that period.
        trace.at = t0.addSecs(66);
        trace.trace = samples::lossyPath(3);
        // The sentence is produced by the real judge from the sample path, not typed in, so the
        // texts expected below also change if its wording does.
        trace.verdict = judgePath(trace.trace, std::nullopt, std::nullopt, WindowStats{}).sentence;
        store.addTrace(trace);
        store.addStateChange({t0.addSecs(400), NetState::unstable, NetState::normal,
                              QStringLiteral("State UNSTABLE -> NORMAL.")});
        QVERIFY(store.flush());

        pages_test::PagesRig rig;
        AppServices services = rig.services();
        services.history = &store;
        HistoryPage page(services);
        QTRY_VERIFY(!page.isLoading());
        QVERIFY2(page.periodsList()->text().contains(
                     QStringLiteral("Path trace: The losses start in your provider's network (hop 3)")),
                 qPrintable(page.periodsList()->text()));

        const QString pdf = dir.filePath(QStringLiteral("trace.pdf"));
        QCOMPARE(testing_support::awaitTask(page.saveReportTo(pdf)), QString());
        const QByteArray csv = readFile(dir.filePath(QStringLiteral("trace.csv")));
        // The trace has one row for its verdict and one for each of its five hops, all with the
        // trace's own time, second 66, or 12:01:06.
        QCOMPARE(csv.count(",trace hop,,,,"), 5);
        QVERIFY(csv.contains("2024-03-01T12:01:06Z,trace,,,,to 1.1.1.1 port 443: The losses start in your "
                             "provider's network (hop 3)"));
        QVERIFY2(csv.contains("2024-03-01T12:01:06Z,trace hop,,,,\"hop 3 198.51.100.1 (your provider's network): 5 of 10 "
                              "(50%) lost, median 3.0 ms, slowest 3.0 ms"),
                 csv.constData());
        if (PDF_TEXT_READ) {
            const QString text = QString::fromUtf8(pdfText(pdf)).simplified();
            QVERIFY2(text.contains(QStringLiteral("Path traces")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("3 198.51.100.1 your provider's network 5 of 10 (50%) 3.0 ms 3.0 ms")),
                     qPrintable(text));
        }
    }

    // Checkups kept in a real history file: the latest few on the page, newest first,
    // their findings shown and hidden from the keyboard; every checkup with every finding
    // in the report. A range with checkups and no monitoring still has a report.
    void checkupsOnThePageAndInTheReport()
    {
        QTemporaryDir dir;
        HistoryStore store(dir.path(), nullptr, [] { return t0.addSecs(7200); });
        for (int i = 0; i < 6; ++i) {
            CheckupRecord fine{t0.addSecs(600 * i), QStringLiteral("Your connection is fine: every check passed."),
                               {{QStringLiteral("link"), CheckStatus::fine, QStringLiteral("Cable, 1 Gbit/s."), {}},
                                {QStringLiteral("dns"), CheckStatus::fine, QStringLiteral("DNS #%1 is quick.").arg(i), {}}}};
            // A check of a newer version, and a finding that is not markup.
            if (i == 5) {
                // The identifier wifi6e has no title of its own, so it must appear as it stands.
                // The tags in the text have to be displayed as characters, neither turned into
                // bold type nor dropped.
                fine.findings.append({QStringLiteral("wifi6e"), CheckStatus::worthALook,
                                      QStringLiteral("<b>6 GHz</b> is free."), QStringLiteral("Try it.")});
                fine.summary = QStringLiteral("<b>6 GHz</b> is free. Try it.");
            }
            store.addCheckup(fine);
        }
        const CheckupRecord latest = store_rows::sampleCheckup(t0.addSecs(3600));
        store.addCheckup(latest);
        QVERIFY(store.flush());

        pages_test::PagesRig rig;
        AppServices services = rig.services();
        services.history = &store;
        HistoryPage page(services);
        page.resize(1000, 800);
        page.show();
        QTRY_VERIFY(!page.isLoading());
        settle();
        CheckupList *list = page.checkupList();
        // Seven checkups are stored and the list is capped by its own constant; two left over for
        // the report means that five are shown.
        QCOMPARE(list->entries().size(), CheckupList::shownCheckups);
        QVERIFY(!list->emptyLabel()->isVisible());
        QCOMPARE(list->moreLabel()->text(), QStringLiteral("2 earlier checkups of this range are in the report."));
        const CheckupList::Entry newest = list->entries().first();
        QCOMPARE(newest.text->accessibleName(),
                 QStringLiteral("Checkup of 2024-03-01 13:00: 1 problem, 1 worth a look, 1 fine, 1 could not check. ")
                     + latest.summary);
        // Entry 1 is the checkup of 12:50, the one with tags in its text. The label holds them
        // escaped, while the accessible name checked further down is plain text and keeps them as
        // written.
        QVERIFY(list->entries().at(1).findings->text().contains(QStringLiteral("&lt;b&gt;6 GHz&lt;/b&gt;")));
        QVERIFY(page.reportButton()->isEnabled());

        // By keyboard: the entry, then its button, which shows the findings, which are
        // read in turn, and hides them again.
        QVERIFY(tabStops(&page).contains(newest.text));
        QVERIFY(tabStops(&page).contains(newest.toggle));
        QVERIFY(!newest.findings->isVisible());
        // Keyboard focus belongs to the active window only, so the window must be active before
        // the focus and key checks mean anything.
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        newest.toggle->setFocus(Qt::TabFocusReason);
        QTest::keyClick(newest.toggle, Qt::Key_Return);
        QTRY_VERIFY(newest.findings->isVisible());
        QCOMPARE(newest.toggle->text(), QStringLiteral("Hide findings"));
        QVERIFY(tabStops(&page).contains(newest.findings));
        QCOMPARE(newest.findings->accessibleName().split(QLatin1Char('\n')).first(),
                 QStringLiteral("Link, problem: Your Wi-Fi shares channel 6 with 9 strong networks; losses start "
                                "there. Move the router to channel 11 or use 5 GHz."));
        // The second entry is opened as well, so the picture below shows two sets of findings, one
        // of them with the tags as text.
        list->entries().at(1).toggle->click();
        settle();
        QVERIFY(list->entries().at(1).findings->accessibleName().contains(
            QStringLiteral("wifi6e, worth a look: <b>6 GHz</b> is free. Try it.")));
        const QString mismatch = checkPicture(list->parentWidget()->grab().toImage(),
                                              QStringLiteral(HISTORY_REFERENCE_DIR),
                                              QDir::current().filePath(QStringLiteral("picture-differences")),
                                              QStringLiteral("history-checkups-1000.png"));
        if (PDF_TEXT_READ)
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        // Return opened the findings and Space must close them, so both keys are covered on the
        // same button.
        QTest::keyClick(newest.toggle, Qt::Key_Space);
        QVERIFY(!newest.findings->isVisible());

        const QString pdf = dir.filePath(QStringLiteral("checkups.pdf"));
        QCOMPARE(testing_support::awaitTask(page.saveReportTo(pdf)), QString());
        const QByteArray csv = readFile(dir.filePath(QStringLiteral("checkups.csv")));
        QCOMPARE(csv.count(",checkup,,,,"), 7);
        // Six ordinary checkups with two findings each, one extra finding on the last of them and
        // four on the sample checkup: 17 rows.
        QCOMPARE(csv.count(",checkup finding,,,,"), 6 * 2 + 1 + 4);
        QVERIFY2(csv.contains("2024-03-01T13:00:00Z,checkup,,,,\"Your Wi-Fi shares channel 6 with 9 strong networks; "
                              "losses start there. Move the router to channel 11 or use 5 GHz. (1 problem, 1 worth a "
                              "look, 1 fine, 1 could not check)\"\n"),
                 csv.constData());
        QVERIFY(csv.contains("2024-03-01T13:00:00Z,checkup finding,,,,\"DNS, worth a look: Your resolver \"\"home, 2nd "
                             "floor\"\" answers 40 ms slower for names it has not cached. Cloudflare answers in 12 ms; "
                             "consider switching.\"\n"));
        QVERIFY(csv.contains("2024-03-01T12:00:00Z,checkup finding,,,,\"DNS, fine: DNS #0 is quick.\"\n"));
        if (PDF_TEXT_READ) {
            // The PDF starts with the oldest checkup, the opposite of the page, and gives each
            // finding under its columns. The tags must come through as text here too.
            const QString text = QString::fromUtf8(pdfText(pdf)).simplified();
            QVERIFY2(text.contains(QStringLiteral("Checkups 2024-03-01 12:00: 2 fine Your connection is fine: every "
                                                  "check passed. Check Status Finding Advice Link Fine Cable, 1 Gbit/s.")),
                     qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("Router Fine The router answered 20 of 20 pings, median 2.1 ms.")),
                     qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("wifi6e Worth a look <b>6 GHz</b> is free. Try it.")), qPrintable(text));
        }
    }

    void headerOpensTheHistoryAndTheKeyboardComesBack()
    {
        QTemporaryDir dir;
        pages_test::PagesRig rig;
        HistoryStore store(dir.path(), nullptr, [] { return t0; });
        AppServices services = rig.services();
        services.history = &store;
        CorvaneApp app(services);
        app.resize(1000, 700);
        app.show();
        app.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&app));
        QToolButton *button = app.dashboard()->header()->historyButton();
        // The button stays hidden until the app has been given a way to make the page, so that it
        // never leads nowhere.
        QVERIFY(!button->isVisible());
        app.setHistoryPageFactory([](const AppServices &s) { return new HistoryPage(s); });
        QVERIFY(button->isVisible());
        QCOMPARE(button->accessibleName(), QStringLiteral("History"));
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        QTRY_VERIFY(qobject_cast<HistoryPage *>(app.currentPage()));
        // Opening the page must move the focus inside it; left on the hidden dashboard, the next
        // key would not reach the page.
        QVERIFY(app.currentPage()->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(app.currentPage(), Qt::Key_Escape);
        QTRY_COMPARE(app.currentPage(), static_cast<QWidget *>(app.dashboard()));
        // Escape brings back the dashboard and puts the focus on the button that opened the page,
        // so a keyboard user continues from the same place. Both are waited for, as neither need
        // have happened when the key call returns.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(button));
    }
};

// The macro supplies main() and creates the QApplication before initTestCase runs, which the fonts
// and widgets need. The class is declared in a source file, so the moc output included below it is
// what provides its meta-object code.
QTEST_MAIN(HistoryPageTest)
#include "history_page_test.moc"
