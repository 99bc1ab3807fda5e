#pragma once

#include "services/app_services.h"
#include "core/history/history_summary.h"
#include "ui/history/history_report.h"

#include <QCoroTask>
#include <QFileDialog>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>

class CheckupList;
class HistoryChart;
class StepDigest;
class TextList;
class QButtonGroup;

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// The full-window page of the connection history, opened from the header like the
// settings page and drawn the same way: a range of 24 h, 7 days or 30 days; a summary;
// the state timeline in the state colours; latency median and 95th percentile per bucket
// with loss marks; the outages and unstable periods with what the diagnosis found; the
// speed tests against the best; the checkups with their findings. Each part says what will appear there, and when, while
// there is nothing. Save report writes a PDF, a CSV or both of the range where the user
// picks, then names the files and offers to open them.
// Back and Escape close it.
//
// A range is read a slice of steps at a time, with a turn of the event loop between
// slices, so a month never holds the window; a new range or closing the page drops
// the reading under way. loaded() says when the page shows the range.
class HistoryPage : public QWidget
{
    Q_OBJECT
public:
    explicit HistoryPage(AppServices services, QWidget *parent = nullptr);

    HistoryRange range() const { return m_range; }
    void setRange(HistoryRange range);
    // Reads the store again (in the background; loaded() when done).
    void reload();
    // True while a range is being read.
    bool isLoading() const { return m_loading; }
    // What the store holds for the range shown (read again at each call).
    HistoryData readRange() const;

    QToolButton *backButton() const { return m_back; }
    QPushButton *rangeButton(HistoryRange range) const;
    QPushButton *reportButton() const { return m_report; }
    QLabel *summaryLabel() const { return m_summary; }
    // The lists, each line a row of its own for the keyboard and a screen reader.
    TextList *periodsList() const { return m_periods; }
    TextList *dnsTestsList() const { return m_dnsTests; }
    TextList *speedLatencyList() const { return m_speedLatency; }
    CheckupList *checkupList() const { return m_checkups; }
    HistoryChart *timeline() const { return m_timeline; }
    QScrollArea *scrollArea() const { return m_scroll; }

    // Asks where and what (PDF, CSV or both) in the program's own dark file dialog,
    // starting in the user's documents folder, then writes the files there.
    void saveReport();
    // The save dialog while it is open (for tests), else null.
    QFileDialog *saveDialog() const { return m_saveDialog; }
    // Writes the report of the range shown to `chosen` (the PDF, and the CSV beside it
    // with the same name, as `kinds` says), reading the range a slice at a time (the
    // button says so meanwhile and cannot be pressed again), logs where and says so in a
    // notice and in a line on the page with an Open button; the error text (also shown as
    // a notice) when it failed. Closing the page drops it, writing nothing.
    QCoro::Task<QString> saveReportTo(QString chosen, ReportKinds kinds = ReportKinds::both);
    // The line naming the last saved report, and its Open button.
    QLabel *savedLabel() const { return m_saved; }
    QPushButton *openSavedButton() const { return m_openSaved; }
    // How a saved file is opened: the desktop's default program unless replaced.
    void setFileOpener(std::function<bool(const QUrl &)> opener) { m_openFile = std::move(opener); }
    // True while a report is being written.
    bool isSavingReport() const { return m_saving; }

Q_SIGNALS:
    void loaded();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> load(quint64 generation, bool announce);
    void showRange(const StepDigest &steps, const HistoryData &rest, bool announce);
    void updateReportButton();
    void showSaved(const ReportFiles &files);

    AppServices m_services;
    HistoryRange m_range = HistoryRange::day;
    QDateTime m_from;
    QDateTime m_to;
    // Bumped by each new reading: a reading that finds it changed stops.
    quint64 m_generation = 0;
    bool m_loading = false;
    // Closed while reading: the page reads again when shown.
    bool m_readAgain = false;
    // The range shown has something to report.
    bool m_hasData = false;
    bool m_saving = false;
    // Bumped when the page closes: a report being written stops.
    quint64 m_saveGeneration = 0;
    QToolButton *m_back;
    QButtonGroup *m_ranges;
    QPushButton *m_report;
    QScrollArea *m_scroll;
    QLabel *m_summary;
    HistoryChart *m_timeline;
    QLabel *m_timelineEmpty;
    QLabel *m_timelineKey;
    QLabel *m_latencyKey;
    HistoryChart *m_latency;
    QLabel *m_latencyEmpty;
    TextList *m_periods;
    HistoryChart *m_speeds;
    QLabel *m_speedsEmpty;
    TextList *m_speedLatency;
    TextList *m_dnsTests;
    CheckupList *m_checkups;
    QWidget *m_savedRow;
    QLabel *m_saved;
    QPushButton *m_openSaved;
    QPointer<QFileDialog> m_saveDialog;
    QUrl m_savedUrl;
    std::function<bool(const QUrl &)> m_openFile;
};
