/*
 * Turns the recorded history of a range into a PDF, a CSV or both, either in one blocking call
 * (writeHistoryReport) or a slice at a time with turns of the event loop between
 * (saveHistoryReport). For the PDF, a ReportContent is cut into small drawing blocks by
 * reportBlocks, and these run in order over one PdfFlow, which keeps the height reached on the
 * page; ReportPdf must be begun before them and ended after. For the CSV, HistoryCsv merges the
 * checks, fed in time order, with the other records it sorted beforehand, and finish must come
 * after the last check. Both files go through QSaveFile, so one that is not committed leaves an
 * earlier file of that name as it was.
 */
#include "ui/history/history_report.h"

#include "core/format/duration_text.h"
#include <QCoreApplication>
#include "core/history/history_reading.h"
#include "core/history/history_rollup.h"
#include "core/history/history_store.h"
#include "core/format/number_text.h"
#include "core/stats/load_grade.h"
#include "net/checkup/checkup_keeping.h"
#include "net/engine/path_verdict.h"
#include "ui/history/checkup_list.h"
#include "ui/history/history_charts.h"
#include "ui/history/history_text.h"
#include "ui/widgets/formatters.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/palette.h"

#include <QCoreApplication>
#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryFile>

#include <algorithm>
#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace {

// What Qt::ISODate gives for a UTC time ("2024-03-01T12:01:05Z", milliseconds dropped),
// a few times quicker: a month's CSV has half a million of them.
QByteArray isoUtc(const QDateTime &at)
{
    const qint64 ms = at.toMSecsSinceEpoch();
    // Division in C++ cuts toward zero, which would put times before 1970 in the wrong second and
    // day. This rounds down instead: -1 ms gives (-1 - 1000 + 1) / 1000 = -1 s, not 0.
    const auto floorDiv = [](qint64 a, qint64 b) { return a >= 0 ? a / b : (a - b + 1) / b; };
    const qint64 seconds = floorDiv(ms, 1000);
    const qint64 days = floorDiv(seconds, 86400);
    // Because the day was rounded down, this lies between 0 and 86399 for negative times too.
    const qint64 daySeconds = seconds - days * 86400;
    // The civil date of a day count (H. Hinnant's days_from_civil, inverted).
    const qint64 shifted = days + 719468;
    // The shifted count starts on a 1 March, so a leap day is the last day of its year and needs
    // no case of its own. For 2024-03-01, day 19783: shifted is 739251, era 5, dayOfEra 8766,
    // yearOfEra 24, dayOfYear 0, which ends as day 1, month 3, year 24 + 5 * 400 = 2024.
    const qint64 era = floorDiv(shifted, 146097);
    const qint64 dayOfEra = shifted - era * 146097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March here: 0 is March, 9 December, 10 January and 11 February. The last
    // two belong to the next calendar year, hence the 1 added to the year when the month comes out
    // as 1 or 2.
    const qint64 monthIndex = (5 * dayOfYear + 2) / 153;
    const qint64 day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const qint64 month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const qint64 year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    // The template below has room for four digits of year, so a year outside it is left to Qt.
    if (year < 1 || year > 9999)
        return at.toUTC().toString(Qt::ISODate).toUtf8();
    char text[] = "0000-00-00T00:00:00Z";
    // Fills the digits from the right and pads with zeros, so month 3 becomes 03; the separators
    // of the template stay untouched.
    const auto put = [&text](int at, qint64 value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[at + i] = char('0' + value % 10);
    };
    put(0, year, 4);
    put(5, month, 2);
    put(8, day, 2);
    put(11, daySeconds / 3600, 2);
    put(14, daySeconds / 60 % 60, 2);
    put(17, daySeconds % 60, 2);
    // The array's size counts the closing null, which must not end up in the CSV.
    return QByteArray(text, sizeof text - 1);
}

// One CSV field: quoted when it holds a separator, a quote or a line break; a leading
// character a spreadsheet reads as a formula is neutralised.
QByteArray field(const QString &text)
{
    QString value = text;
    if (!value.isEmpty() && QStringLiteral("=+-@\t\r").contains(value.front()))
        value.prepend(QLatin1Char('\''));
    // The test for quoting runs on the text with its apostrophe, so a value starting with a
    // carriage return gets both the apostrophe and the quotes. Searching bytes is sound in UTF-8,
    // where these four characters cannot be part of a longer one.
    QByteArray bytes = value.toUtf8();
    if (bytes.contains(',') || bytes.contains('"') || bytes.contains('\n') || bytes.contains('\r')) {
        // Inner quotes are doubled before the outer ones go on, or the outer ones would be doubled
        // too: a "b", c becomes "a ""b"", c".
        bytes.replace("\"", "\"\"");
        bytes = '"' + bytes + '"';
    }
    return bytes;
}

// A missing value gives an empty field rather than 0, so a check without an answer cannot be read
// as one with no latency.
QByteArray number(const std::optional<double> &value, int decimals)
{
    return value ? fixedText(*value, decimals).toUtf8() : QByteArray();
}

QString mbpsText(const std::optional<double> &value)
{
    return value ? fixedText(*value, 1) + QStringLiteral(" Mbps") : QStringLiteral("N/A");
}

// The PDF shows local time to the minute, for reading; the CSV keeps UTC through isoUtc, so the
// same moment can look different in the two files.
QString localTime(const QDateTime &at)
{
    return at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// The bytes go to a temporary file that takes the name only at commit. If opening or writing
// fails, commit is not reached and the file already at the path stays as it was.
bool saveWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// Lays text out top to bottom on A4 pages, starting a new page when one is full.
class PdfFlow
{
public:
    PdfFlow(QPdfWriter *writer, QPainter *painter)
        : m_writer(writer)
        , m_painter(painter)
    {
        // The page's size is read once, in the painter's pixels, so the page layout and resolution
        // must be set before this object is made.
        m_width = painter->viewport().width();
        m_height = painter->viewport().height();
    }
    qreal width() const { return m_width; }

    void text(const QString &text, qreal size, QFont::Weight weight = QFont::Normal, const QColor &color = Qt::black)
    {
        m_painter->setFont(fontOf(size, weight));
        m_painter->setPen(color);
        // The text is measured in a rectangle far taller than a page, so that its wrapped height
        // comes out whole; only then is it known whether it fits below m_y.
        const QRectF bounds =
            m_painter->boundingRect(QRectF(0, 0, m_width, 1e6), Qt::TextWordWrap | Qt::AlignLeft, text);
        // This may start a page and set m_y back to 0, so it has to come before the drawing
        // rectangle is built.
        room(bounds.height());
        m_painter->drawText(QRectF(0, m_y, m_width, bounds.height()), Qt::TextWordWrap | Qt::AlignLeft, text);
        m_y += bounds.height() + size * 0.4;
    }
    // A row of cells at the given left edges and widths.
    void row(const QStringList &cells, const QList<qreal> &widths, qreal size, QFont::Weight weight = QFont::Normal)
    {
        m_painter->setFont(fontOf(size, weight));
        m_painter->setPen(Qt::black);
        // The row is as high as its tallest cell, so wrapped text in one column does not run into
        // the next row. Cells are measured at the width they are drawn at, the column less `size`
        // as a gutter; a different width would wrap differently. `widths` needs an entry for each
        // cell.
        qreal height = 0;
        for (qsizetype i = 0; i < cells.size(); ++i)
            height = std::max(height, m_painter
                                          ->boundingRect(QRectF(0, 0, widths.at(i) - size, 1e6),
                                                         Qt::TextWordWrap | Qt::AlignLeft, cells.at(i))
                                          .height());
        room(height);
        qreal x = 0;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            m_painter->drawText(QRectF(x, m_y, widths.at(i) - size, height), Qt::TextWordWrap | Qt::AlignLeft,
                                cells.at(i));
            x += widths.at(i);
        }
        m_y += height + size * 0.5;
    }
    // A block drawn by `paint` into a rectangle of the full width.
    template <typename Paint>
    void picture(qreal height, Paint paint)
    {
        // Room is made before the rectangle is worked out, so a picture is moved whole to the next
        // page and not cut at the bottom.
        room(height);
        paint(*m_painter, QRectF(0, m_y, m_width, height));
        m_y += height + 20;
    }
    // Distances are in the writer's units, unlike the text sizes, which are points: at the 300 per
    // inch that ReportPdf sets, 20 units are about 1.7 mm. A gap starts no page itself; the next
    // text, row or picture does when it does not fit.
    void gap(qreal height) { m_y += height; }

private:
    QFont fontOf(qreal size, QFont::Weight weight) const
    {
        // The pixel size is cut to a whole number: 10 points at 300 per inch are 41.67, so 41
        // pixels.
        QFont font = uiFont(size, weight);
        // Points in the writer's units: its resolution makes pixels tiny.
        font.setPixelSize(int(size * m_writer->resolution() / 72.0));
        // No ligatures: text copied or extracted from the PDF reads as it was written.
        font.setStyleStrategy(QFont::PreferNoShaping);
        return font;
    }
    void room(qreal height)
    {
        // A block higher than a page is drawn at the top of a fresh one and runs over its end,
        // since blocks are not split. Without the test for 0 it would leave an empty page before
        // it.
        if (m_y + height <= m_height || m_y == 0)
            return;
        m_writer->newPage();
        m_y = 0;
    }

    // Neither pointer is owned: the writer and the painter must outlive the flow.
    QPdfWriter *m_writer;
    QPainter *m_painter;
    qreal m_width = 0;
    qreal m_height = 0;
    // The height the next block starts at, counted from the top of the current page.
    qreal m_y = 0;
};


// What the PDF shows of a range.
struct ReportContent
{
    // The blocks made by reportBlocks refer to this content instead of copying it, so it must stay
    // alive and unchanged until the last of them has run.
    HistoryRange range = HistoryRange::day;
    QDateTime from;
    QDateTime to;
    HistorySummary summary;
    QList<StateBand> bands;
    QList<HistoryPeriod> periods;
    QList<SpeedRecord> speeds;
    QList<DnsTestRecord> dnsTests;
    QList<TraceRecord> traces;
    QList<NetworkRecord> networks;
    QList<CheckupRecord> checkups;
};

// One element of the PDF, painted where the flow stands.
using PdfBlock = std::function<void(PdfFlow &)>;

// A table as blocks: the bold heading row, then a block per row (`cells` gives its
// texts), in columns of the given shares of the width; a line saying there is none
// without rows.
template <typename Row, typename Cells>
void addTable(std::vector<PdfBlock> &blocks, const QList<Row> &rows, const QList<qreal> &shares,
              const QStringList &headings, Cells cells)
{
    // Without this the page would show a heading row with nothing under it.
    if (rows.isEmpty()) {
        blocks.push_back([](PdfFlow &flow) { flow.text(QCoreApplication::translate("History", "None in this range."), 10); });
        return;
    }
    // The blocks are made before the page's width is asked for, so they keep shares and turn them
    // into widths when painted: a share of 0.2 on a page 2000 units wide is a column of 400.
    const auto widths = [shares](const PdfFlow &flow) {
        QList<qreal> result;
        for (qreal share : shares)
            result << flow.width() * share;
        return result;
    };
    blocks.push_back([widths, headings](PdfFlow &flow) { flow.row(headings, widths(flow), 9, QFont::Bold); });
    // Each block keeps a reference to its row in the caller's list, so that list must outlive the
    // blocks and a temporary one will not do. Headings, shares and `cells` are copied.
    for (const Row &row : rows)
        blocks.push_back([&row, widths, cells](PdfFlow &flow) { flow.row(cells(row), widths(flow), 9); });
}

// The PDF's elements top to bottom: a row of a table is one, so a painter that must not
// hold the window can stop between any two.
std::vector<PdfBlock> reportBlocks(const ReportContent &c)
{
    const QColor grey(0x44, 0x4c, 0x5c);
    std::vector<PdfBlock> blocks;
    const auto add = [&blocks](PdfBlock block) { blocks.push_back(std::move(block)); };
    // The text is captured by value because the string passed in is gone by the time the block is
    // painted.
    const auto heading = [&add](const QString &text) {
        add([text](PdfFlow &flow) {
            flow.gap(20);
            flow.text(text, 13, QFont::Bold);
        });
    };
    add([&c, grey](PdfFlow &flow) {
        flow.text(QCoreApplication::translate("History", "Pelinor connection history"), 18, QFont::Bold);
        flow.text(QCoreApplication::translate("History", "The last %1: %2 to %3 (local time)")
                      .arg(rangeLabel(c.range), localTime(c.from), localTime(c.to)),
                  10, QFont::Normal, grey);
    });
    heading(QCoreApplication::translate("History", "Summary"));
    add([&c](PdfFlow &flow) {
        // The networks are named only next to a summary, so an empty range shows the single
        // sentence that nothing was recorded.
        QStringList lines = summaryLines(c.summary, c.range);
        if (const QString networks = networksLine(c.networks); !lines.isEmpty() && !networks.isEmpty())
            lines << networks;
        flow.text(lines.isEmpty() ? QCoreApplication::translate("History", "Nothing was recorded in this range.") : lines.join(QLatin1Char('\n')),
                  10);
    });
    heading(QCoreApplication::translate("History", "Connection states"));
    add([&c, grey](PdfFlow &flow) {
        flow.picture(90, [&c](QPainter &p, const QRectF &r) { paintStateTimeline(p, r, c.bands, c.from, c.to); });
        flow.text(QCoreApplication::translate("History", "Green normal, blue idle, amber busy, orange unstable, red offline; dark grey: not "
                                 "monitored."),
                  8, QFont::Normal, grey);
    });
    heading(QCoreApplication::translate("History", "Outages and unstable periods"));
    addTable(blocks, c.periods, {0.2, 0.12, 0.14, 0.54},
             {QCoreApplication::translate("History", "Began"), QCoreApplication::translate("History", "What"), QCoreApplication::translate("History", "Lasted"),
              QCoreApplication::translate("History", "What the diagnosis found")},
             [](const HistoryPeriod &period) {
                 // A period without an end was still open when the range was read; its length then
                 // runs to the last step known, and the row says it is still going.
                 return QStringList{localTime(period.start),
                                    period.outage ? QCoreApplication::translate("History", "Outage") : QCoreApplication::translate("History", "Unstable"),
                                    durationText(period.durationSec)
                                        + (period.end ? QString() : QCoreApplication::translate("History", " (still going)")),
                                    period.finding};
             });
    heading(QCoreApplication::translate("History", "Speed tests"));
    // Copied out of the summary so that the row function can hold it by value.
    const std::optional<double> best = c.summary.bestDownMbps;
    addTable(blocks, c.speeds, {0.16, 0.12, 0.12, 0.2, 0.4},
             {QCoreApplication::translate("History", "When"), QCoreApplication::translate("History", "Download"), QCoreApplication::translate("History", "Upload"),
              QCoreApplication::translate("History", "Against the best download"), QCoreApplication::translate("History", "Latency under load")},
             [best](const SpeedRecord &speed) {
                 // With a best of 60 Mbps, a test of 45 gives 75%. A test without a download, a
                 // range without a best and a best of 0 give N/A, which also keeps the division
                 // away from zero.
                 const QString versus = speed.downMbps && best && *best > 0
                                            ? fixedText(100.0 * *speed.downMbps / *best, 0) + QStringLiteral("%")
                                            : QStringLiteral("N/A");
                 return QStringList{localTime(speed.at), mbpsText(speed.downMbps), mbpsText(speed.upMbps), versus,
                                    speed.latency ? underLoadSummary(*speed.latency) : QStringLiteral("N/A")};
             });
    // Only where the range has any, so a report without them reads as before.
    const QStringList dnsLines = dnsTestLines(c.dnsTests, 20);
    if (!dnsLines.isEmpty()) {
        heading(QCoreApplication::translate("History", "DNS tests"));
        // The lines are local to this function, so the block takes a copy; painted as one text,
        // they move to the next page together.
        add([dnsLines](PdfFlow &flow) { flow.text(dnsLines.join(QLatin1Char('\n')), 9); });
    }
    // Each trace as a provider's support desk reads one: the hops in order, whose each is,
    // how many probes it lost and how fast it answered.
    if (!c.traces.isEmpty()) {
        heading(QCoreApplication::translate("History", "Path traces"));
        for (const TraceRecord &trace : c.traces) {
            add([&trace, grey](PdfFlow &flow) {
                flow.gap(6);
                flow.text(QCoreApplication::translate("History", "%1, to %2 port %3%4").arg(localTime(trace.at), trace.trace.target)
                              .arg(trace.trace.port)
                              .arg(trace.trace.reached ? QString() : QCoreApplication::translate("History", " (the target did not answer)")),
                          10, QFont::Bold);
                if (!trace.verdict.isEmpty())
                    flow.text(trace.verdict, 9, QFont::Normal, grey);
            });
            // The rows are made here and held by their blocks (addTable keeps references).
            const QList<qreal> shares{0.07, 0.2, 0.37, 0.14, 0.11, 0.11};
            const auto widths = [shares](const PdfFlow &flow) {
                QList<qreal> result;
                for (qreal share : shares)
                    result << flow.width() * share;
                return result;
            };
            // These titles follow the order of the cells in traceReportRows, and the shares above
            // have one entry for each; a new column has to be added in all three places.
            const QStringList titles{QCoreApplication::translate("History", "Hop"),         QCoreApplication::translate("History", "Address"),
                                     QCoreApplication::translate("History", "Belongs to"),  QCoreApplication::translate("History", "Probes lost"),
                                     QCoreApplication::translate("History", "Median"),      QCoreApplication::translate("History", "Slowest")};
            add([widths, titles](PdfFlow &flow) { flow.row(titles, widths(flow), 9, QFont::Bold); });
            for (const QStringList &row : traceReportRows(trace))
                add([row, widths](PdfFlow &flow) { flow.row(row, widths(flow), 9); });
        }
    }
    // Each checkup: when, how its checks came out and its summary, then a row per check.
    if (!c.checkups.isEmpty()) {
        heading(QCoreApplication::translate("HistoryReport", "Checkups"));
        for (const CheckupRecord &checkup : c.checkups) {
            add([&checkup, grey](PdfFlow &flow) {
                flow.gap(6);
                flow.text(QStringLiteral("%1: %2").arg(localTime(checkup.at), checkupCountsText(checkup.findings)), 10,
                          QFont::Bold);
                flow.text(checkup.summary, 9, QFont::Normal, grey);
            });
            const QStringList titles{QCoreApplication::translate("HistoryReport", "Check"),
                                     QCoreApplication::translate("HistoryReport", "Status"),
                                     QCoreApplication::translate("HistoryReport", "Finding"),
                                     QCoreApplication::translate("HistoryReport", "Advice")};
            // The findings live in the content, so the references addTable keeps stay valid. A
            // checkup without findings gets the line saying there is none in place of a table.
            addTable(blocks, checkup.findings, {0.15, 0.15, 0.4, 0.3}, titles, [](const CheckupFindingRecord &f) {
                return QStringList{keptCheckTitle(f.check), checkStatusText(f.status), f.finding, f.advice};
            });
        }
    }
    return blocks;
}

// The PDF painted into a temporary file, to be moved in place whole.
class ReportPdf
{
public:
    // An empty text, else why the PDF could not be started.
    QString begin()
    {
        // The scratch file is opened only to get a unique name on the disk and closed again so
        // that the writer can open it by that name. It is removed when m_scratch is destroyed,
        // whether the report was finished or dropped.
        if (!m_scratch.open())
            return QCoreApplication::translate("History", "The report could not be written: no room for a temporary file. Free some disk space and save again.");
        m_name = m_scratch.fileName();
        m_scratch.close();
        m_writer = std::make_unique<QPdfWriter>(m_name);
        // Page size, margins and resolution come before the painter begins, because PdfFlow takes
        // its measures from the painter. A4 less the margins is 174 mm wide, which at 300 per inch
        // is about 2055 units.
        m_writer->setPageSize(QPageSize(QPageSize::A4));
        m_writer->setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
        m_writer->setResolution(300);
        m_writer->setTitle(QCoreApplication::translate("History", "Pelinor connection history"));
        m_writer->setCreator(QStringLiteral("Pelinor"));
        if (!m_painter.begin(m_writer.get()))
            return QCoreApplication::translate("History", "The report could not be written: the PDF could not be started. Save it again.");
        m_flow = std::make_unique<PdfFlow>(m_writer.get(), &m_painter);
        return QString();
    }
    // Valid only after begin returned an empty text and before end is called; outside that there
    // is no flow to refer to.
    PdfFlow &flow() { return *m_flow; }
    // The finished file; absent with `error` set when it could not be made.
    std::optional<QByteArray> end(QString *error)
    {
        // The order matters: the flow points to the painter and goes first, then the painter
        // finishes the document while its writer still exists.
        m_flow.reset();
        if (!m_painter.end()) {
            *error = QCoreApplication::translate("History", "The report could not be written: the PDF could not be finished. Save it again.");
            return std::nullopt;
        }
        // Destroying the writer closes its file, so the read below sees all of the PDF.
        m_writer.reset();
        QFile made(m_name);
        if (!made.open(QIODevice::ReadOnly)) {
            *error = QCoreApplication::translate("History", "The report could not be written: the PDF could not be read back. Save it again.");
            return std::nullopt;
        }
        return made.readAll();
    }

private:
    // The order of the members counts, since they are destroyed from the last to the first: a
    // report dropped halfway loses its flow, then the painter, then the writer it paints on, and
    // the scratch file at the end.
    QTemporaryFile m_scratch;
    QString m_name;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    std::unique_ptr<PdfFlow> m_flow;
};

} // namespace

// Gives six texts per hop, in this order: number, address, owner, probes lost, median, slowest.
// The PDF table and the CSV rows both use them by position, so the two files say the same and a
// change of order must be made in both.
QList<QStringList> traceReportRows(const TraceRecord &trace)
{
    // The labels come from the verdict worked out again from the hops; the sentence is
    // the one stored.
    const PathVerdict verdict = judgePath(trace.trace, std::nullopt, std::nullopt, WindowStats{});
    const QList<PathPart> parts = hopParts(trace.trace);
    QList<QStringList> rows;
    for (const TraceHop &hop : trace.trace.hops) {
        // Held at 0 so that a hop with more replies than probes does not show a negative loss; 10
        // sent with 5 replies gives 5 lost.
        const int lost = std::max(0, hop.sent - hop.replies());
        rows.append({QString::number(hop.hop), hop.address.value_or(QCoreApplication::translate("History", "no answer")),
                     hopLabel(verdict, parts, hop.hop),
                     QCoreApplication::translate("History", "%1 of %2 (%3%)").arg(lost).arg(hop.sent).arg(fixedText(hop.lossPct(), 0)),
                     hop.medianMs() ? QCoreApplication::translate("History", "%1 ms").arg(fixedText(*hop.medianMs(), 1)) : naText(),
                     hop.worstMs() ? QCoreApplication::translate("History", "%1 ms").arg(fixedText(*hop.worstMs(), 1)) : naText()});
    }
    return rows;
}

// One known ending is removed, in any case, and the wanted ones are added: Month.PDF with both
// kinds gives Month.pdf and Month.csv, while notes.txt becomes notes.txt.pdf. A name left empty in
// the result tells the writers that this kind is not wanted.
ReportFiles reportFilesFor(const QString &chosen, ReportKinds kinds)
{
    QString base = chosen;
    if (base.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) || base.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        base.chop(4);
    ReportFiles files;
    // Each kind is tested by ruling out the other, so that `both` passes the two tests.
    if (kinds != ReportKinds::csv)
        files.pdf = base + QStringLiteral(".pdf");
    if (kinds != ReportKinds::pdf)
        files.csv = base + QStringLiteral(".csv");
    return files;
}

// The order is relied on: reportKindsOf finds the CSV at index 1 and the pair at index 2.
QStringList reportFileTypes()
{
    return {QCoreApplication::translate("History", "PDF report (*.pdf)"), QCoreApplication::translate("History", "CSV data (*.csv)"),
            QCoreApplication::translate("History", "PDF report and CSV data (*.pdf *.csv)")};
}

// Compares translated texts, so the type must come from reportFileTypes in the language now in
// use. A text that matches neither of the two tested falls back to the PDF.
ReportKinds reportKindsOf(const QString &fileType)
{
    const QStringList types = reportFileTypes();
    if (fileType == types.at(1))
        return ReportKinds::csv;
    if (fileType == types.at(2))
        return ReportKinds::both;
    return ReportKinds::pdf;
}

QString reportNotSavedText(const QString &path)
{
    return QCoreApplication::translate("History", "Could not save %1. Choose a folder you can write to and save again.")
        .arg(QDir::toNativeSeparators(path));
}

// ---------------------------------------------------------------- the CSV

namespace {

QByteArray periodRow(const HistoryPeriod &period)
{
    // The latency column stays empty, so an outage of 42 seconds reads:
    // time,outage,OFFLINE,,42,finding. For a period without an end the detail opens with the words
    // still going.
    return isoUtc(period.start) + (period.outage ? ",outage," : ",unstable,") + (period.outage ? "OFFLINE" : "UNSTABLE")
           + ",," + QByteArray::number(period.durationSec) + ','
           + field(period.end ? period.finding : QCoreApplication::translate("History", "still going ") + period.finding) + '\n';
}

} // namespace

HistoryCsv::HistoryCsv(const HistoryData &rest)
    : m_rest(rest)
    , m_ready("time,kind,state,latency_ms,duration_s,detail\n")
{
    // The checks come in through addSteps, so this copy of the data need not keep them as well.
    m_rest.steps.clear();
    // time, kind, state, latency_ms, duration_s, detail; at the same time a check comes
    // first, then these in this order.
    for (const StateChangeRecord &change : m_rest.changes)
        m_others.push_back({change.at.toMSecsSinceEpoch(),
                            isoUtc(change.at) + ",state," + stateCode(change.to).toUtf8() + ",,," + field(change.reason) + '\n'});
    // Which periods there are, and the rows of those that ended, do not depend on the
    // last step.
    const QList<HistoryPeriod> periods = historyPeriods(m_rest, std::nullopt);
    // A period still open cannot be written yet, as its length depends on the last step. It gets
    // an empty text and its index in this list, by which finish finds it again; -1 marks a row
    // whose text is complete.
    for (qsizetype i = 0; i < periods.size(); ++i) {
        const HistoryPeriod &period = periods.at(i);
        m_others.push_back({period.start.toMSecsSinceEpoch(), period.end ? periodRow(period) : QByteArray(),
                            period.end ? -1 : int(i)});
    }
    for (const DiagnosisRecord &diagnosis : m_rest.diagnoses)
        m_others.push_back({diagnosis.at.toMSecsSinceEpoch(),
                            isoUtc(diagnosis.at) + ",diagnosis,,,," + field(diagnosis.router + QLatin1Char(' ') + diagnosis.dns)
                                + '\n'});
    // A trace: its verdict, then a row per hop ("hop 3 198.51.100.1 (your provider's
    // network): 5 of 10 lost, median 3.0 ms, slowest 3.1 ms").
    for (const TraceRecord &trace : m_rest.traces) {
        // The verdict and its hops form one text with one time, so the sort and the merge cannot
        // put another record between them.
        QByteArray rows = isoUtc(trace.at) + ",trace,,,,"
            + field(QCoreApplication::translate("History", "to %1 port %2: %3").arg(trace.trace.target).arg(trace.trace.port).arg(trace.verdict))
            + '\n';
        for (const QStringList &hop : traceReportRows(trace))
            rows += isoUtc(trace.at) + ",trace hop,,,,"
                + field(QCoreApplication::translate("History", "hop %1 %2 (%3): %4 lost, median %5, slowest %6")
                            .arg(hop[0], hop[1], hop[2], hop[3], hop[4], hop[5]))
                + '\n';
        m_others.push_back({trace.at.toMSecsSinceEpoch(), rows});
    }
    for (const SpeedRecord &speed : m_rest.speeds)
        m_others.push_back({speed.at.toMSecsSinceEpoch(),
                            isoUtc(speed.at) + ",speed,,,,"
                                + field(QCoreApplication::translate("History", "down %1, up %2%3%4")
                                            .arg(mbpsText(speed.downMbps), mbpsText(speed.upMbps),
                                                 speed.latency ? QCoreApplication::translate("History", "; under load ")
                                                                     + underLoadSummary(*speed.latency)
                                                               : QString(),
                                                 speed.error.isEmpty() ? QString() : QStringLiteral("; ") + speed.error))
                                + '\n'});
    // A checkup: its summary and how its checks came out, then a row per check.
    for (const CheckupRecord &checkup : m_rest.checkups) {
        QByteArray rows = isoUtc(checkup.at) + ",checkup,,,,"
            + field(QStringLiteral("%1 (%2)").arg(checkup.summary, checkupCountsText(checkup.findings))) + '\n';
        for (const CheckupFindingRecord &finding : checkup.findings)
            rows += isoUtc(checkup.at) + ",checkup finding,,,," + field(checkupFindingText(finding)) + '\n';
        m_others.push_back({checkup.at.toMSecsSinceEpoch(), rows});
    }
    for (const DnsTestRecord &result : m_rest.dnsTests)
        m_others.push_back({result.at.toMSecsSinceEpoch(),
                            isoUtc(result.at) + ",dns,," + (result.medianMs ? number(result.medianMs, 3) : QByteArray())
                                + ",,"
                                + field(QCoreApplication::translate("History", "%1 %2; %3 failed").arg(result.label, result.server).arg(result.failures))
                                + '\n'});
    // The sort must be a stable one: records of the same millisecond then keep the order they were
    // added in above, such as a state change before the period that starts with it.
    std::stable_sort(m_others.begin(), m_others.end(), [](const Row &a, const Row &b) { return a.ms < b.ms; });
}

void HistoryCsv::put(const Row &row)
{
    // Text is ready only while no open period waits. From the first one on, everything is held
    // behind it to keep the time order, and complete rows are joined into one text. Rows A, open
    // P, B, C leave A ready and hold two entries, P and BC.
    if (row.openPeriod < 0 && m_held.empty()) {
        m_ready += row.text;
    } else if (row.openPeriod < 0 && m_held.back().openPeriod < 0) {
        m_held.back().text += row.text;
    } else {
        m_held.push_back(row);
    }
}

// The comparison is strict, so a record of the same millisecond as a check comes after it.
// m_nextOther only moves forward, which is why the checks must be fed in rising time: a late one
// would follow records newer than itself.
void HistoryCsv::putOthersBefore(qint64 ms)
{
    while (m_nextOther < m_others.size() && m_others[m_nextOther].ms < ms)
        put(m_others[m_nextOther++]);
}

void HistoryCsv::addSteps(const QList<StepRecord> &steps)
{
    for (const StepRecord &step : steps) {
        const qint64 ms = step.at.toMSecsSinceEpoch();
        putOthersBefore(ms);
        const QByteArray latency = step.sampleMs ? number(step.sampleMs, 3) : QByteArray();
        // A step that was not probed is passive whether or not it has a sample; a probed one
        // without a sample was lost, and one with a sample needs no remark.
        const char *detail = !step.probed ? "passive" : (step.sampleMs ? "" : "lost");
        put({ms, isoUtc(step.at) + ",check," + stateCode(step.state).toUtf8() + ',' + latency + ",," + detail + '\n'});
    }
}

// One row stands for a whole window of checks: the state is the worst in it, the latency the
// median, and the duration column holds the window's length in seconds. Missing extremes are
// written out in the detail, while a missing median leaves its column empty.
void HistoryCsv::addSteps(const QList<StepRollup> &rows)
{
    for (const StepRollup &row : rows) {
        const qint64 ms = row.at.toMSecsSinceEpoch();
        putOthersBefore(ms);
        const QString detail =
            QCoreApplication::translate("HistoryCsv", "%1 checks, %2 of %3 probes lost, fastest %4, slowest %5")
                .arg(row.steps)
                .arg(row.lost)
                .arg(row.probed)
                .arg(row.minMs ? QStringLiteral("%1 ms").arg(fixedText(*row.minMs, 1)) : naText(),
                     row.maxMs ? QStringLiteral("%1 ms").arg(fixedText(*row.maxMs, 1)) : naText());
        put({ms, isoUtc(row.at) + ",checks," + label(row.worstState).toUtf8() + ',' + number(row.medianMs, 3) + ','
                     + QByteArray::number(history_rollup::windowMs / 1000) + ',' + field(detail) + '\n'});
    }
}

// Called once, after the last check: records newer than it are still waiting, and the largest
// possible time lets them all through.
void HistoryCsv::finish(const std::optional<QDateTime> &lastStep)
{
    putOthersBefore(std::numeric_limits<qint64>::max());
    if (m_held.empty())
        return;
    // Only now is the last step known, so the periods are worked out again with it to give the
    // open ones their length. The indexes kept by the constructor point into this list, so both
    // calls must yield the same periods in the same order.
    const QList<HistoryPeriod> periods = historyPeriods(m_rest, lastStep);
    for (const Row &row : std::exchange(m_held, {}))
        m_ready += row.openPeriod < 0 ? row.text : periodRow(periods.at(row.openPeriod));
}

// Hands the text over and starts empty again, so a caller that writes after each slice puts no row
// in the file twice. The heading line comes with the first call.
QByteArray HistoryCsv::takeReady()
{
    return std::exchange(m_ready, QByteArray());
}

QByteArray historyCsv(const HistoryData &data)
{
    HistoryCsv csv(data);
    // The rollups stand for older checks than the steps do, and the merge goes forward only, so
    // they are fed first.
    csv.addSteps(data.rollups);
    csv.addSteps(data.steps);
    csv.finish(lastStepOf(data));
    return csv.takeReady();
}

// ---------------------------------------------------------------- the files

namespace {

// Asks the system to start writing out what `file` holds beyond `from`, once there are a
// few megabytes of it, without waiting: the final commit, which waits until the whole
// file is on the disk, then finds little left to do. Returns where the next call starts.
qint64 startWriteBack(QFileDevice &file, qint64 from)
{
    constexpr qint64 stride = 4 << 20;
    // Below 4 MiB the start is handed back unchanged, so small slices add up: with 1 MiB per call,
    // the first three calls return 0 and the fourth returns 4 MiB.
    const qint64 end = file.pos();
    if (end - from < stride)
        return from;
#ifdef Q_OS_LINUX
    // Qt's own buffer is flushed first, because the system can only write out what it has been
    // given. The result is not looked at: this is a head start, and the commit still does its full
    // work.
    if (file.flush() && file.handle() >= 0)
        ::sync_file_range(file.handle(), from, end - from, SYNC_FILE_RANGE_WRITE);
#endif
    return end;
}

} // namespace

// Blocks until the files are written. The result is an empty text on success, else the error to
// show.
QString writeHistoryReport(const ReportFiles &files, const HistoryData &data, HistoryRange range)
{
    const ReportContent content{range,        data.from,   data.to,    summarize(data), stateBands(data),
                                historyPeriods(data), data.speeds, data.dnsTests, data.traces, data.networks,
                                data.checkups};
    QByteArray pdfBytes;
    {
        ReportPdf pdf;
        QString error = pdf.begin();
        if (!error.isEmpty())
            return error;
        // The blocks refer to `content`, which outlives this loop; they must run in order on the
        // one flow, each starting where the last one stopped.
        for (const PdfBlock &block : reportBlocks(content))
            block(pdf.flow());
        const std::optional<QByteArray> made = pdf.end(&error);
        if (!made)
            return error;
        pdfBytes = *made;
    }
    if (!files.pdf.isEmpty() && !saveWhole(files.pdf, pdfBytes))
        return reportNotSavedText(files.pdf);
    // The PDF is already in place at this point and stays there if the CSV fails; the text
    // returned names the file that could not be saved.
    if (!files.csv.isEmpty() && !saveWhole(files.csv, historyCsv(data)))
        return reportNotSavedText(files.csv);
    return QString();
}

QString reportDroppedText()
{
    return QCoreApplication::translate("History", "The report was not saved: the History page was closed while it was being written.");
}

namespace {

using namespace std::chrono_literals;

// Steps turned into CSV rows in one turn of the event loop: formatting a row costs
// several times what reading the step does.
constexpr int reportSliceSteps = 250;
// The PDF is painted an element at a time and lets the loop turn once this much time
// has gone since the last turn.
constexpr qint64 paintTurnNs = 1'000'000;
// The CSV's text written out per turn once every step is read.
constexpr qsizetype csvBytesPerTurn = 1 << 20;

} // namespace

// The parameters are taken by value because the coroutine outlives the call: it resumes after the
// caller's own variables may be gone. After a wait it asks stillWanted before going on, and
// leaving early destroys the uncommitted QSaveFile, which discards what was written.
QCoro::Task<QString> saveHistoryReport(ReportFiles files, QPointer<HistoryStore> store, QDateTime from, QDateTime to,
                                       HistoryRange range, std::function<bool()> stillWanted)
{
    // The CSV goes straight to its file as the steps arrive (a month makes some 30 MB);
    // the file takes its name only when everything is written.
    const bool wantCsv = !files.csv.isEmpty();
    const bool wantPdf = !files.pdf.isEmpty();
    // Opened before the range is read, so a folder that cannot be written to is reported at once
    // and not after a long reading. Without a CSV it has no name and stays closed.
    QSaveFile csvFile(wantCsv ? files.csv : QString());
    if (wantCsv && !csvFile.open(QIODevice::WriteOnly))
        co_return reportNotSavedText(files.csv);
    // Made with the first slice, since its constructor needs the other records to sort them and
    // they arrive together with that slice.
    std::optional<HistoryCsv> csv;
    qint64 handedToDisk = 0;
    // Steps and the five-minute rows of older ones alike.
    const auto toCsv = [&csv, &csvFile, &handedToDisk, wantCsv](const HistoryData &rest, const auto &slice) {
        if (!wantCsv)
            return;
        if (!csv)
            csv.emplace(rest);
        csv->addSteps(slice);
        // A failed write needs no test here: QSaveFile remembers it and commit then returns false.
        // Taking the text after each slice keeps memory small until an open period makes
        // HistoryCsv hold its rows back.
        csvFile.write(csv->takeReady());
        handedToDisk = startWriteBack(csvFile, handedToDisk);
    };
    // The same function takes both kinds of slice, as HistoryCsv has an addSteps for each. It
    // refers to locals of this coroutine, which live on across the wait.
    std::optional<RangeReading> reading = co_await readRangeInSlices(store, from, to, rangeBuckets(range), stillWanted,
                                                                     StepSlices(toCsv), reportSliceSteps,
                                                                     RollupSlices(toCsv));
    if (!reading || !stillWanted())
        co_return reportDroppedText();
    // No slice came, because the range has no steps or no CSV is wanted. Making it here still
    // gives an empty range its heading line and other records.
    if (!csv)
        csv.emplace(reading->rest);
    csv->finish(reading->steps.lastStep());
    const QByteArray tail = wantCsv ? csv->takeReady() : QByteArray();
    // The tail can be large when an open period held back the rows after it. One of 2.5 MiB is
    // written in three parts of 1, 1 and 0.5 MiB, each followed by a turn of the loop.
    for (qsizetype at = 0; at < tail.size(); at += csvBytesPerTurn) {
        csvFile.write(tail.constData() + at, std::min(csvBytesPerTurn, tail.size() - at));
        // A wait of no time still returns to the event loop, where the page can be closed; that is
        // why the question follows the wait and does not come before it.
        co_await QCoro::sleepFor(0ms);
        if (!stillWanted())
            co_return reportDroppedText();
    }

    if (!wantPdf) {
        if (!csvFile.commit())
            co_return reportNotSavedText(files.csv);
        co_return QString();
    }
    const HistoryData &rest = reading->rest;
    // Uses the same last step as the CSV, so a period still going has the same length in both
    // files. The content stays in the coroutine across the waits below, as its blocks need.
    const ReportContent content{range,
                                from,
                                to,
                                summarize(reading->steps, rest),
                                reading->steps.bands(),
                                historyPeriods(rest, reading->steps.lastStep()),
                                rest.speeds,
                                rest.dnsTests,
                                rest.traces, rest.networks, rest.checkups};
    ReportPdf pdf;
    QString error = pdf.begin();
    if (!error.isEmpty())
        co_return error;
    co_await QCoro::sleepFor(0ms);
    if (!stillWanted())
        co_return reportDroppedText();
    QElapsedTimer sinceTurn;
    sinceTurn.start();
    for (const PdfBlock &block : reportBlocks(content)) {
        block(pdf.flow());
        // Asked after the block is painted, so each turn paints at least one however slow it is;
        // blocks of 0.3 ms go four to a turn.
        if (sinceTurn.nsecsElapsed() < paintTurnNs)
            continue;
        co_await QCoro::sleepFor(0ms);
        if (!stillWanted())
            co_return reportDroppedText();
        // Started again after the wait, so time spent on other events does not count against the
        // painting.
        sinceTurn.start();
    }
    // Finishing the PDF (its fonts and index) takes a few milliseconds of its own.
    co_await QCoro::sleepFor(0ms);
    if (!stillWanted())
        co_return reportDroppedText();
    const std::optional<QByteArray> pdfBytes = pdf.end(&error);
    if (!pdfBytes)
        co_return error;
    // Each file is made safe on the disk in a turn of its own.
    co_await QCoro::sleepFor(0ms);
    if (!stillWanted())
        co_return reportDroppedText();
    // Last point at which a closed page leaves both names untouched: from here the PDF takes its
    // place first.
    if (!saveWhole(files.pdf, *pdfBytes))
        co_return reportNotSavedText(files.pdf);
    co_await QCoro::sleepFor(0ms);
    // The page is not asked again after the last wait: the PDF is already in place, and the CSV
    // follows so that the pair is complete.
    if (wantCsv && !csvFile.commit())
        co_return reportNotSavedText(files.csv);
    co_return QString();
}
