#pragma once

#include "services/app_services.h"
#include "ui/widgets/panel.h"

#include <QCoroTask>
#include <QKeySequence>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class ActionButton;
class QAbstractButton;
class QLabel;
class ModeSelector;
class SwitchCapsule;
class ToggleSwitch;

// The speed-test button's label: "Testing {phase}..." while a test runs ("Testing ..."
// without a phase), "Test internet speed" otherwise.
QString speedButtonLabel(bool testing, const std::optional<QString> &phase);
// "Testing DNS..." while a benchmark runs, "Test DNS" otherwise.
QString dnsButtonLabel(bool testing);
// What a running speed test has done: "{rate} Mbps · {used} of {budget} MB" (the rate
// left out while there is none yet); the budget is the test's whole allowance.
QString speedProgressText(const std::optional<double> &rateMbps, qint64 usedBytes, qint64 allowanceBytes);
// "{done} of {total} resolvers done", or empty before the benchmark says.
QString dnsProgressText(const std::optional<std::pair<int, int>> &progress);
// The log line written when background checks are switched on or off.
QString backgroundChecksLine(bool on);
// The keys that open the diagnostics with the checkup started, anywhere on the dashboard
// (Ctrl+K); the diagnostics button's tooltip names them.
QKeySequence checkupShortcut();

// The dashboard's "Controls" panel: the monitoring mode selector, the background-checks
// switch and the buttons of the three tools (speed test, DNS test, diagnostics). While a
// speed test or a DNS test runs, its progress is shown beside its button, with a "Cancel"
// that stops the test.
//
// It keeps no state of its own: it redraws from the engine whenever the engine or the
// log notifies, so the selector and the switch show the settings in force and the tool
// buttons follow the engine's test flags. A change of mode or of background checks puts
// a copy of the settings in force at once (through AppServices::saveSettings) without
// waiting for the file. The tools run the flows over `screen` (the dashboard); the panel
// does not wait for them.
class ControlsPanel : public Panel
{
    Q_OBJECT
public:
    // Where a tool's flow is started: the flow and a name for its failure line.
    using FlowStarter = std::function<QCoro::Task<>(QWidget *screen, AppServices services)>;

    ControlsPanel(AppServices services, QWidget *screen, QWidget *parent = nullptr);

    ModeSelector *modeSelector() const { return m_mode; }
    SwitchCapsule *backgroundCapsule() const { return m_capsule; }
    ToggleSwitch *backgroundSwitch() const;
    ActionButton *speedButton() const { return m_speed; }
    ActionButton *dnsButton() const { return m_dns; }
    ActionButton *diagnosticsButton() const { return m_diagnostics; }
    ActionButton *speedCancelButton() const { return m_speedCancel; }
    ActionButton *dnsCancelButton() const { return m_dnsCancel; }
    QLabel *speedProgress() const { return m_speedProgress; }
    QLabel *dnsProgress() const { return m_dnsProgress; }

    // Reads the engine again.
    void refresh();

private:
    void chooseMode(bool adaptive);
    void switchBackgroundChecks(bool on);
    // `opener`, when given, gets the keyboard back once the flow ends (its dialog closed):
    // the button may have been disabled meanwhile, which moved the focus on.
    void launch(FlowStarter flow, const QString &what, QAbstractButton *opener = nullptr);

    AppServices m_services;
    QPointer<QWidget> m_screen;
    ModeSelector *m_mode;
    SwitchCapsule *m_capsule;
    ActionButton *m_speed;
    ActionButton *m_dns;
    ActionButton *m_diagnostics;
    ActionButton *m_speedCancel;
    ActionButton *m_dnsCancel;
    QLabel *m_speedProgress;
    QLabel *m_dnsProgress;
};
