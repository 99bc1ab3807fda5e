#pragma once

#include "services/app_services.h"
#include "core/models/dns_backup.h"
#include "core/models/dns_provider.h"
#include "core/models/dns_result.h"
#include "services/dns_switch.h"
#include "ui/dialogs/overlay_dialog.h"

#include <QCoroTask>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

// --- the rules of the dialog, free of widgets ---

// The bars' scale: the largest median of the results, never below 1.
double dnsBarScale(const QList<DnsResult> &results);
// A row's bar length as a share of the track (0 to 1); an absent median gives 0.
double dnsBarFraction(const DnsResult &result, double scale);
// "8.3 ms", "13 ms", or "N/A" without a unit.
QString dnsMedianText(const DnsResult &result);
// "45 ms uncached": the fresh name's time, shown beside the median; empty when it was not
// measured.
QString dnsUncachedText(const DnsResult &result);
// "5 failed", or an empty text without failures.
QString dnsFailuresText(const DnsResult &result);
// The provider whose primary address, IPv4 or IPv6, is `server`, if any; with the
// addresses of that family.
std::optional<DnsProvider> providerForPrimary(const QString &server);
// The line under the rows, and its colour.
QString dnsRecommendationText(const QList<DnsResult> &results);
QColor dnsRecommendationColor(const QList<DnsResult> &results);

// The question before a switch: title, message and its confirming button.
struct DnsQuestion
{
    QString title;
    QString message;
    QString ok;
};
// `note` is the bridge's sentence about the change (dnsChangeNote), if it has one;
// `againstKeeping` adds that the test recommended keeping the current DNS.
DnsQuestion applyQuestion(const DnsProvider &provider, const NetworkInfo &info,
                          const std::optional<QString> &note = std::nullopt, bool againstKeeping = false);

// What a switch button says and does: "Use Quad9", and "Set DNS to 9.9.9.9 and 149.112.112.112".
QString switchButtonText(const DnsProvider &provider);
QString switchButtonTip(const DnsProvider &provider);

// The results read out as one text, a line per resolver: "Google, 8.8.8.8: 12 ms", with
// ", 45 ms uncached" where the fresh name was timed.
QString dnsResultsSpoken(const QList<DnsResult> &results);

// The bridge's `note` is told only before a restore to fixed servers: going back to
// automatic DNS lasts whatever the system.
DnsQuestion restoreQuestion(const DnsBackupView &backup, const std::optional<QString> &note = std::nullopt);

// The results of a DNS benchmark, one row per resolver with its median drawn as a bar,
// and a recommendation. From here the user can switch the active adapter to one of the
// public providers (each switch is confirmed, and the DNS settings in force before the
// first switch are saved as a backup in the settings file before anything changes) and
// go back to that backup.
//
// `busy` is true while a switch or a restore runs; the switch and restore buttons are
// then disabled, "Close" never is. An operation still waiting when the dialog closes
// runs to its end (the change, the saving and the refresh happen) but logs and shows
// nothing.
class DnsDialog : public OverlayDialog
{
    Q_OBJECT
public:
    static constexpr int bodyWidth = 520;

    DnsDialog(QWidget *window, AppServices services, QList<DnsResult> results);

    const QList<DnsResult> &results() const { return m_results; }
    bool busy() const { return m_busy; }

    // One row's widgets; `switchButton` is null for an address no provider uses and
    // for a resolver that gave no answer.
    struct Row
    {
        QLabel *label = nullptr;
        QLabel *server = nullptr;
        QWidget *bar = nullptr;
        QLabel *value = nullptr;
        // Under the median, where the fresh name was timed; null otherwise.
        QLabel *uncached = nullptr;
        QToolButton *switchButton = nullptr;
    };
    const QList<Row> &rows() const { return m_rows; }
    QLabel *noteLabel() const { return m_note; }
    // Why no switch can be made here, shown in place of the switch buttons; hidden
    // while a switch may be tried.
    QLabel *blockedLabel() const { return m_blocked; }
    QLabel *recommendationLabel() const { return m_recommendation; }
    QPushButton *restoreButton() const { return m_restore; }
    QPushButton *closeButton() const { return m_close; }
    QScrollArea *scrollArea() const { return m_scroll; }

    // The dialog's two actions, as its buttons start them.
    QCoro::Task<> apply(DnsProvider provider);
    QCoro::Task<> restore();

protected:
    void cardWidthChanged() override;
    QWidget *firstFocus() const override;

private:
    void fitRows();
    void start(QCoro::Task<> action, const QString &failurePrefix);
    void setBusy(bool busy);
    void redraw();
    bool stillShown() const;
    // The bridge's note for a change on the adapter, asked with the buttons disabled.
    QCoro::Task<std::optional<QString>> changeNote(int interfaceIndex);
    // Frees the buttons and tells how a switch or a restore ended.
    void finish(const DnsChangeOutcome &outcome);
    // Asks the bridge whether a switch can be made at all, and says why not in the dialog.
    QCoro::Task<bool> checkBlocked(int interfaceIndex);
    QCoro::Task<> tellIfBlocked(int interfaceIndex);
    void showBlocked(const QString &reason);

    AppServices m_services;
    QList<DnsResult> m_results;
    bool m_busy = false;
    QList<Row> m_rows;
    QLabel *m_note;
    QScrollArea *m_scroll;
    QLabel *m_recommendation;
    QLabel *m_blocked;
    QPushButton *m_restore;
    QPushButton *m_close;
};

// Asks over `screen` before putting the saved DNS settings back, and does it; the outcome
// is logged and told there while `screen` is shown (a restore still running when it
// closes ends quietly). Nothing happens without a backup.
QCoro::Task<> restorePreviousDnsFlow(QWidget *screen, AppServices services);

// Opens the results dialog modally over the window of `screen` and completes when the
// user has closed it. A null or deleted screen opens nothing.
QCoro::Task<> showDnsResultsDialog(QWidget *screen, AppServices services, QList<DnsResult> results);
