#include "ui/history/history_report.h"

#include "core/format/duration_text.h"
#include "core/format/number_text.h"
#include "ui/history/history_charts.h"
#include "ui/history/history_page.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/palette.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryFile>

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

QByteArray isoUtc(const QDateTime &at)
{
    return at.toUTC().toString(Qt::ISODate).toUtf8();
}

// One CSV field: quoted when it holds a separator, a quote or a line break; a leading
// character a spreadsheet reads as a formula is neutralised.
QByteArray field(const QString &text)
{
    QString value = text;
    if (!value.isEmpty() && QStringLiteral("=+-@\t\r").contains(value.front()))
        value.prepend(QLatin1Char('\''));
    QByteArray bytes = value.toUtf8();
    if (bytes.contains(',') || bytes.contains('"') || bytes.contains('\n') || bytes.contains('\r')) {
        bytes.replace("\"", "\"\"");
        bytes = '"' + bytes + '"';
    }
    return bytes;
}

QByteArray number(const std::optional<double> &value, int decimals)
{
    return value ? fixedText(*value, decimals).toUtf8() : QByteArray();
}

QString mbpsText(const std::optional<double> &value)
{
    return value ? fixedText(*value, 1) + QStringLiteral(" Mbps") : QStringLiteral("N/A");
}

QString localTime(const QDateTime &at)
{
    return at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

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
        m_width = painter->viewport().width();
        m_height = painter->viewport().height();
    }
    qreal width() const { return m_width; }

    void text(const QString &text, qreal size, QFont::Weight weight = QFont::Normal, const QColor &color = Qt::black)
    {
        m_painter->setFont(fontOf(size, weight));
        m_painter->setPen(color);
        const QRectF bounds =
            m_painter->boundingRect(QRectF(0, 0, m_width, 1e6), Qt::TextWordWrap | Qt::AlignLeft, text);
        room(bounds.height());
        m_painter->drawText(QRectF(0, m_y, m_width, bounds.height()), Qt::TextWordWrap | Qt::AlignLeft, text);
        m_y += bounds.height() + size * 0.4;
    }
    // A row of cells at the given left edges and widths.
    void row(const QStringList &cells, const QList<qreal> &widths, qreal size, QFont::Weight weight = QFont::Normal)
    {
        m_painter->setFont(fontOf(size, weight));
        m_painter->setPen(Qt::black);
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
        room(height);
        paint(*m_painter, QRectF(0, m_y, m_width, height));
        m_y += height + 20;
    }
    void gap(qreal height) { m_y += height; }

private:
    QFont fontOf(qreal size, QFont::Weight weight) const
    {
        QFont font = uiFont(size, weight);
        // Points in the writer's units: its resolution makes pixels tiny.
        font.setPixelSize(int(size * m_writer->resolution() / 72.0));
        // No ligatures: text copied or extracted from the PDF reads as it was written.
        font.setStyleStrategy(QFont::PreferNoShaping);
        return font;
    }
    void room(qreal height)
    {
        if (m_y + height <= m_height || m_y == 0)
            return;
        m_writer->newPage();
        m_y = 0;
    }

    QPdfWriter *m_writer;
    QPainter *m_painter;
    qreal m_width = 0;
    qreal m_height = 0;
    qreal m_y = 0;
};

} // namespace

ReportFiles reportFilesFor(const QString &chosen)
{
    QString base = chosen;
    if (base.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        base.chop(4);
    return {base + QStringLiteral(".pdf"), base + QStringLiteral(".csv")};
}

QByteArray historyCsv(const HistoryData &data)
{
    // time, kind, state, latency_ms, duration_s, detail
    using Row = std::tuple<QDateTime, int, QByteArray>;
    std::vector<Row> rows;
    int order = 0;
    for (const StepRecord &step : data.steps) {
        const QByteArray latency = step.sampleMs ? number(step.sampleMs, 3) : QByteArray();
        const QByteArray detail = !step.probed ? "passive" : (step.sampleMs ? "" : "lost");
        rows.emplace_back(step.at, order++,
                          isoUtc(step.at) + ",check," + label(step.state).toUtf8() + ',' + latency + ",," + detail);
    }
    for (const StateChangeRecord &change : data.changes)
        rows.emplace_back(change.at, order++,
                          isoUtc(change.at) + ",state," + label(change.to).toUtf8() + ",,," + field(change.reason));
    for (const HistoryPeriod &period : historyPeriods(data)) {
        rows.emplace_back(period.start, order++,
                          isoUtc(period.start) + (period.outage ? ",outage," : ",unstable,")
                              + (period.outage ? "OFFLINE" : "UNSTABLE") + ",," + QByteArray::number(period.durationSec)
                              + (period.end ? "," : ",still going ") + field(period.finding));
    }
    for (const DiagnosisRecord &diagnosis : data.diagnoses)
        rows.emplace_back(diagnosis.at, order++,
                          isoUtc(diagnosis.at) + ",diagnosis,,,," + field(diagnosis.router + QLatin1Char(' ') + diagnosis.dns));
    for (const SpeedRecord &speed : data.speeds)
        rows.emplace_back(speed.at, order++,
                          isoUtc(speed.at) + ",speed,,,," +
                              field(QStringLiteral("down %1, up %2%3")
                                        .arg(mbpsText(speed.downMbps), mbpsText(speed.upMbps),
                                             speed.error.isEmpty() ? QString() : QStringLiteral("; ") + speed.error)));
    for (const DnsTestRecord &result : data.dnsTests)
        rows.emplace_back(result.at, order++,
                          isoUtc(result.at) + ",dns,," + (result.medianMs ? number(result.medianMs, 3) : QByteArray())
                              + ",," + field(QStringLiteral("%1 %2; %3 failed").arg(result.label, result.server).arg(result.failures)));
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        return std::get<0>(a) < std::get<0>(b) || (std::get<0>(a) == std::get<0>(b) && std::get<1>(a) < std::get<1>(b));
    });
    QByteArray csv = "time,kind,state,latency_ms,duration_s,detail\n";
    for (const Row &row : rows)
        csv += std::get<2>(row) + '\n';
    return csv;
}

QString writeHistoryReport(const ReportFiles &files, const HistoryData &data, HistoryRange range)
{
    const HistorySummary summary = summarize(data);
    // The PDF is made in a temporary file beside the target and moved in place whole.
    QByteArray pdfBytes;
    {
        QTemporaryFile scratch;
        if (!scratch.open())
            return QStringLiteral("The report could not be written: no room for a temporary file.");
        const QString scratchName = scratch.fileName();
        scratch.close();
        {
            QPdfWriter writer(scratchName);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
            writer.setResolution(300);
            writer.setTitle(QStringLiteral("Pelinor connection history"));
            writer.setCreator(QStringLiteral("Pelinor"));
            QPainter painter;
            if (!painter.begin(&writer))
                return QStringLiteral("The report could not be written: the PDF could not be started.");
            PdfFlow flow(&writer, &painter);
            flow.text(QStringLiteral("Pelinor connection history"), 18, QFont::Bold);
            flow.text(QStringLiteral("The last %1: %2 to %3 (local time)")
                          .arg(rangeLabel(range), localTime(data.from), localTime(data.to)),
                      10, QFont::Normal, QColor(0x44, 0x4c, 0x5c));
            flow.gap(20);
            flow.text(QStringLiteral("Summary"), 13, QFont::Bold);
            const QStringList lines = summaryLines(summary, range);
            flow.text(lines.isEmpty() ? QStringLiteral("Nothing was recorded in this range.")
                                      : lines.join(QLatin1Char('\n')),
                      10);
            flow.gap(20);
            flow.text(QStringLiteral("Connection states"), 13, QFont::Bold);
            const QList<StateBand> bands = stateBands(data);
            flow.picture(90, [&](QPainter &p, const QRectF &r) { paintStateTimeline(p, r, bands, data.from, data.to); });
            flow.text(QStringLiteral("Green normal, blue idle, amber busy, orange unstable, red offline; blank: not "
                                     "monitored."),
                      8, QFont::Normal, QColor(0x44, 0x4c, 0x5c));
            flow.gap(20);
            flow.text(QStringLiteral("Outages and unstable periods"), 13, QFont::Bold);
            const QList<HistoryPeriod> periods = historyPeriods(data);
            if (periods.isEmpty()) {
                flow.text(QStringLiteral("None in this range."), 10);
            } else {
                const qreal w = flow.width();
                const QList<qreal> widths{w * 0.2, w * 0.12, w * 0.14, w * 0.54};
                flow.row({QStringLiteral("Began"), QStringLiteral("What"), QStringLiteral("Lasted"),
                          QStringLiteral("What the diagnosis found")},
                         widths, 9, QFont::Bold);
                for (const HistoryPeriod &period : periods)
                    flow.row({localTime(period.start), period.outage ? QStringLiteral("Outage") : QStringLiteral("Unstable"),
                              durationText(period.durationSec) + (period.end ? QString() : QStringLiteral(" (still going)")),
                              period.finding},
                             widths, 9);
            }
            flow.gap(20);
            flow.text(QStringLiteral("Speed tests"), 13, QFont::Bold);
            if (data.speeds.isEmpty()) {
                flow.text(QStringLiteral("None in this range."), 10);
            } else {
                const qreal w = flow.width();
                const QList<qreal> widths{w * 0.25, w * 0.25, w * 0.25, w * 0.25};
                flow.row({QStringLiteral("When"), QStringLiteral("Download"), QStringLiteral("Upload"),
                          QStringLiteral("Against the best download")},
                         widths, 9, QFont::Bold);
                for (const SpeedRecord &speed : data.speeds) {
                    const QString versus = speed.downMbps && summary.bestDownMbps && *summary.bestDownMbps > 0
                                               ? fixedText(100.0 * *speed.downMbps / *summary.bestDownMbps, 0)
                                                     + QStringLiteral("%")
                                               : QStringLiteral("N/A");
                    flow.row({localTime(speed.at), mbpsText(speed.downMbps), mbpsText(speed.upMbps), versus},
                             widths, 9);
                }
            }
            // Only where the range has any, so a report without them reads as before.
            const QStringList dnsLines = dnsTestLines(data.dnsTests, 20);
            if (!dnsLines.isEmpty()) {
                flow.gap(20);
                flow.text(QStringLiteral("DNS tests"), 13, QFont::Bold);
                flow.text(dnsLines.join(QLatin1Char('\n')), 9);
            }
            if (!painter.end())
                return QStringLiteral("The report could not be written: the PDF could not be finished.");
        }
        QFile made(scratchName);
        if (!made.open(QIODevice::ReadOnly))
            return QStringLiteral("The report could not be written: the PDF could not be read back.");
        pdfBytes = made.readAll();
    }
    if (!saveWhole(files.pdf, pdfBytes))
        return QStringLiteral("Could not save %1.").arg(QDir::toNativeSeparators(files.pdf));
    if (!saveWhole(files.csv, historyCsv(data)))
        return QStringLiteral("Could not save %1.").arg(QDir::toNativeSeparators(files.csv));
    return QString();
}
