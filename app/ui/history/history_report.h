#pragma once

#include "core/history/history_summary.h"

#include <QByteArray>
#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class HistoryStore;

// The report of one range of history: a PDF to read and a CSV to work with, both
// written on this computer only.

// The files to write; an empty path is a file not wanted.
struct ReportFiles
{
    QString pdf;
    QString csv;
};

// What the user chose to save: the PDF to read, the CSV to work with, or both.
enum class ReportKinds { pdf, csv, both };

// The files for a name the user chose: the PDF with a ".pdf" suffix and the CSV beside
// it with the same name and ".csv", each only when chosen. A ".pdf" or ".csv" the name
// already ends with is not doubled.
ReportFiles reportFilesFor(const QString &chosen, ReportKinds kinds = ReportKinds::both);

// The texts of the save dialog's file types, in the order shown, and the kind each stands for.
QStringList reportFileTypes();
ReportKinds reportKindsOf(const QString &fileType);

// The message for a file that could not be written: which one, and what to do.
QString reportNotSavedText(const QString &path);

// The CSV of a range made as its steps arrive, oldest first: a header, then one row per
// check (per five minutes of checks older than a week), state change, outage, diagnosis,
// path trace (its verdict, then a row per hop), speed and DNS test, checkup (its summary,
// then a row per check) in time order (times in UTC, ISO 8601). Text that a spreadsheet would take for a formula is prefixed with an
// apostrophe. The rows come out as soon as they are final: an outage still going waits
// for the last step, which gives its length, and so does everything after it.
class HistoryCsv
{
public:
    // `rest`: the range without its steps.
    explicit HistoryCsv(const HistoryData &rest);
    // The next steps, oldest first.
    void addSteps(const QList<StepRecord> &steps);
    // The same for five-minute rows of older steps (before any step): one row each, its
    // worst state, its median and how many checks it holds.
    void addSteps(const QList<StepRollup> &rows);
    // No step comes after these; `lastStep` is the time of the range's last step.
    void finish(const std::optional<QDateTime> &lastStep);
    // The rows made final since the last call.
    QByteArray takeReady();

private:
    struct Row
    {
        qint64 ms = 0;
        QByteArray text;
        // A period still going: its row is made when the last step is known.
        int openPeriod = -1;
    };
    void put(const Row &row);
    void putOthersBefore(qint64 ms);

    HistoryData m_rest;
    std::vector<Row> m_others;
    size_t m_nextOther = 0;
    QByteArray m_ready;
    // Held from the first row that waits for the last step: text, or a period to make.
    std::vector<Row> m_held;
};

// The hops of a trace as the report lists them, hop 1 first: hop, address ("no answer"),
// who it belongs to (with "slow to answer pings" where the verdict clears it), probes lost
// ("5 of 10 (50%)"), median and slowest answer ("3.0 ms", "N/A").
QList<QStringList> traceReportRows(const TraceRecord &trace);

// The whole CSV of a range held in memory.
QByteArray historyCsv(const HistoryData &data);

// Writes both files of a range held in memory; an empty text on success, else what went
// wrong in words. Neither file is left half-written: each is written whole or not at all.
QString writeHistoryReport(const ReportFiles &files, const HistoryData &data, HistoryRange range);

// The same for [from, to] of the store, read a slice at a time and painted a little at a
// time, a turn of the event loop apart, so the window never waits on it. `stillWanted` is
// asked after every turn: false gives up, writing nothing, with the text of why.
QCoro::Task<QString> saveHistoryReport(ReportFiles files, QPointer<HistoryStore> store, QDateTime from, QDateTime to,
                                       HistoryRange range, std::function<bool()> stillWanted);
// What saveHistoryReport() says when it gave up.
QString reportDroppedText();
