#pragma once

#include "core/history/history_summary.h"

#include <QByteArray>
#include <QString>

// The report of one range of history: a PDF to read and a CSV to work with, both
// written on this computer only.

struct ReportFiles
{
    QString pdf;
    QString csv;
};

// The files for a name the user chose: the PDF with a ".pdf" suffix and the CSV beside
// it with the same name and ".csv".
ReportFiles reportFilesFor(const QString &chosen);

// The CSV: a header, then one row per check, state change, outage, diagnosis and speed
// test in time order (times in UTC, ISO 8601). Text that a spreadsheet would take for a
// formula is prefixed with an apostrophe.
QByteArray historyCsv(const HistoryData &data);

// Writes both files; an empty text on success, else what went wrong in words. Neither
// file is left half-written: each is written whole or not at all.
QString writeHistoryReport(const ReportFiles &files, const HistoryData &data, HistoryRange range);
