#pragma once

#include "services/app_services.h"
#include "core/models/http_check.h"
#include "ui/dialogs/overlay_dialog.h"

#include <QCoroTask>
#include <QDialog>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class CheckupPanel;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;

// The rows of the diagnostics table, label and value, in display order, for the given
// network description and router ping (absent = not run) and the text of the last HTTP
// check run from the dialog (absent = not run). Every row is always present; a missing
// value reads "N/A".
QList<QPair<QString, QString>> diagnosticsRows(const NetworkInfo &info, const std::optional<PingResult> &gatewayPing,
                                               const std::optional<QString> &httpText);

// The "HTTP check" text of an outcome.
QString httpCheckText(HttpCheck check);

// The column titles of the trace table.
QStringList traceTableTitles();

// Everything known about the active connection on one page, with a router and HTTP
// test, a path trace, a DNS cache flush and a shortcut to the system's network settings.
// The trace's verdict and its hop table follow the engine's last trace; while a trace
// runs the verdict reads "Tracing..." and the trace button cancels it.
//
// The table is drawn from the engine's current `info` and `gatewayPing` whenever the
// dialog's own state (`busy`, `httpText`) changes; it does not follow the engine on its
// own. Operations still waiting when the dialog closes run to their end (the ping result
// is stored, the flush is logged) but show nothing.
class DiagnosticsDialog : public OverlayDialog
{
    Q_OBJECT
public:
    // `window` is the window the dialog covers.
    DiagnosticsDialog(AppServices services, QWidget *window);
    // A trace this dialog started ends after its current round; what it measured is kept.
    ~DiagnosticsDialog() override;

    static constexpr int bodyWidth = 520;
    static constexpr int labelWidth = 150;

    bool busy() const { return m_busy; }
    const std::optional<QString> &httpText() const { return m_httpText; }

    // The value shown in the row with this label, or an empty text when there is no such row.
    QString valueOf(const QString &label) const;
    QStringList labels() const;
    QLabel *valueLabel(const QString &label) const;

    QPushButton *testButton() const { return m_test; }
    QPushButton *traceButton() const { return m_trace; }
    bool tracing() const { return m_cancelTrace != nullptr; }
    // The text above the hop table, and the table's rows as shown (titles first).
    QString traceStatus() const;
    QList<QStringList> traceRows() const;
    QPushButton *flushButton() const { return m_flush; }
    QPushButton *settingsButton() const { return m_settings; }
    QPushButton *closeButton() const { return m_close; }
    CheckupPanel *checkupPanel() const { return m_checkup; }
    // Beside the DNS servers, shown while a DNS change of the program's is in force.
    QPushButton *restoreDnsButton() const { return m_restoreDns; }

    // The dialog's two actions, as its buttons start them.
    QCoro::Task<> runTest();
    // Traces the path, or cancels the trace this dialog runs.
    QCoro::Task<> runTrace();
    QCoro::Task<> flushDns();
    QCoro::Task<> openSettings();

    // The HTTP check the test runs; the product's check unless a test replaces it.
    using HttpCheckFn = std::function<QCoro::Task<HttpCheck>()>;
    void setHttpCheck(HttpCheckFn check);

    // Reads the engine again and redraws the table and the buttons.
    void redraw();

private:
    void setBusy(bool busy);
    void redrawTrace();

    AppServices m_services;
    bool m_busy = false;
    std::optional<QString> m_httpText;
    HttpCheckFn m_httpCheck;
    QScrollArea *m_scroll;
    QList<QPair<QLabel *, QLabel *>> m_rows;
    std::shared_ptr<bool> m_cancelTrace;
    QLabel *m_traceStatus;
    QWidget *m_hopTable;
    QGridLayout *m_hopGrid;
    QList<QList<QLabel *>> m_hopCells;
    QPushButton *m_test;
    QPushButton *m_trace;
    QPushButton *m_flush;
    QPushButton *m_settings;
    QPushButton *m_close;
    CheckupPanel *m_checkup = nullptr;
    QPushButton *m_restoreDns;
};

// Opens the diagnostics dialog modally over the window of `screen` and completes when
// the user has closed it; with `startCheckup` its checkup starts as it opens (asking
// first in passive mode, as its button does). A null or deleted screen opens nothing and
// completes at once.
QCoro::Task<> showDiagnosticsDialog(QWidget *screen, AppServices services, bool startCheckup = false);
