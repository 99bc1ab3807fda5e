#pragma once

#include "net/checkup/checkup.h"
#include "services/app_services.h"

#include <QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

// "Run checkup" with the summary on top and one line per check as each completes, and
// Cancel while it runs. In passive mode the user is asked before anything is sent.
class CheckupPanel : public QWidget
{
    Q_OBJECT
public:
    explicit CheckupPanel(AppServices services, QWidget *parent = nullptr);
    // A checkup still waiting on the speed-test offer is kept as it stands.
    ~CheckupPanel() override;

    QPushButton *runButton() const { return m_run; }
    QPushButton *cancelButton() const { return m_cancel; }
    QString summary() const;
    // The findings shown so far, in order.
    const QList<CheckFinding> &findings() const { return m_findings; }
    bool running() const { return m_checkup != nullptr; }
    // Below the under-load row when it found no recent speed test: runs one (with the
    // mobile-data question on a metered network), then the row and the summary give its
    // grade. Null otherwise.
    QPushButton *loadTestButton() const { return m_loadTest; }

    // The checks a run makes: the program's own unless a test gives others.
    using StepsFn = std::function<QList<CheckStep>()>;
    void setSteps(StepsFn steps) { m_steps = std::move(steps); }

    // What the run button starts.
    QCoro::Task<> runCheckup();
    void cancel();
    // What the load-test button starts.
    QCoro::Task<> runLoadTest();

Q_SIGNALS:
    void checkupFinished(QList<CheckFinding> findings, QString summary);

private:
    void addFinding(const CheckFinding &finding);
    void offerLoadTest();
    void setRunning(bool running);
    // Keeps the finished checkup not yet kept, with the findings as they stand now.
    void keepPending();

    AppServices m_services;
    QPushButton *m_run;
    QPushButton *m_cancel;
    QLabel *m_summary;
    QWidget *m_list;
    QVBoxLayout *m_rows;
    QList<QLabel *> m_rowLabels;
    QPointer<QPushButton> m_loadTest;
    QPointer<Checkup> m_checkup;
    QList<CheckFinding> m_findings;
    StepsFn m_steps;
    // When the last checkup finished, while it waits on the speed-test offer to be kept.
    std::optional<QDateTime> m_pendingAt;
    QPointer<QObject> m_history;
};
