/*
 * Runs a checkup and lists its results. runCheckup() makes a Checkup whose signal feeds
 * addFinding() with each completed check, then shows the summary. m_findings and m_rowLabels grow
 * and are cleared together, so one index fits both, and runLoadTest() relies on that to replace a
 * finding in place. A completed run with the speed-test offer open is only marked in m_pendingAt;
 * keepPending() stores it after the speed test, before the next run or in the destructor,
 * whichever comes first. The coroutines can outlive the panel, so they test a QPointer to it after
 * each wait.
 */
#include "ui/dialogs/checkup_panel.h"

#include "core/tasks/unawaited.h"
#include <QCoreApplication>
#include "services/checkup_steps.h"
#include "ui/dialogs/button_styles.h"
#include "ui/dialogs/confirm.h"
#include "ui/dialogs/tool_flows.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/palette.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Removes every row, the nested lines of buttons too.
void clearRows(QLayout *rows)
{
    // takeAt() hands the item over to the caller, so nothing else would free it.
    while (QLayoutItem *item = rows->takeAt(0)) {
        if (QLayout *inner = item->layout())
            clearRows(inner);
        // A nested line has no widget, and deleting null does nothing. Its item is the layout
        // itself, so the next delete frees it.
        delete item->widget();
        delete item;
    }
}

} // namespace

CheckupPanel::CheckupPanel(AppServices services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
    , m_run(new QPushButton(QCoreApplication::translate("Dialogs", "Run checkup")))
    , m_cancel(new QPushButton(QCoreApplication::translate("Dialogs", "Cancel")))
    , m_summary(new QLabel)
    , m_list(new QWidget)
    , m_rows(new QVBoxLayout(m_list))
{
    setObjectName(QStringLiteral("checkupPanel"));
    // Watched through a QPointer, because the history may be destroyed while the panel still holds
    // a plain pointer to it in m_services.
    m_history = checkupHistoryObject(services);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *buttons = new QHBoxLayout;
    styleFilledButton(m_run);
    styleTextButton(m_cancel);
    m_run->setAutoDefault(false);
    // Wide enough for either text, so the row does not jump between them.
    const QFontMetrics metrics(m_run->font());
    // The wider text plus 44 pixels: widths of 90 and 80 give 134. Measured after the styling, so
    // a font set there counts.
    m_run->setMinimumWidth(
        qMax(metrics.horizontalAdvance(QCoreApplication::translate("Dialogs", "Run checkup")),
             metrics.horizontalAdvance(QCoreApplication::translate("Dialogs", "Checking...")))
        + 2 * 18 + 8);
    m_cancel->setAutoDefault(false);
    m_run->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    m_run->setToolTip(QCoreApplication::translate("Dialogs", "Examine the whole connection (Ctrl+K)"));
    buttons->addWidget(m_run);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    m_summary->setFont(uiFont(15, QFont::DemiBold));
    m_summary->setWordWrap(true);
    m_summary->setTextFormat(Qt::PlainText);
    C::setTextColor(m_summary, C::textColor);
    m_summary->hide();
    layout->addWidget(m_summary);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(6);
    layout->addWidget(m_list);
    m_cancel->hide();

    connect(m_run, &QPushButton::clicked, this, [this] { runUnawaited(runCheckup(), this, m_services.log, {}); });
    connect(m_cancel, &QPushButton::clicked, this, &CheckupPanel::cancel);
}

CheckupPanel::~CheckupPanel()
{
    keepPending();
}

void CheckupPanel::keepPending()
{
    if (!m_pendingAt)
        return;
    // The mark is cleared before the checkup is handed over, so a later call, such as the
    // destructor's, does not keep it twice.
    const QDateTime at = *m_pendingAt;
    m_pendingAt.reset();
    // The program may close the history before the dialog.
    AppServices services = m_services;
    if (!m_history)
        services.history = nullptr;
    keepCheckup(services, at, m_findings);
}

QString CheckupPanel::summary() const
{
    // isVisible() is also false while the window around the panel is hidden, so the text is empty
    // then too.
    return m_summary->isVisible() ? m_summary->text() : QString();
}

void CheckupPanel::cancel()
{
    // Only asks the checkup to stop. runCheckup() resumes when run() completes and puts the
    // buttons back.
    if (m_checkup)
        m_checkup->cancel();
}

void CheckupPanel::setRunning(bool running)
{
    m_run->setEnabled(!running);
    m_run->setText(running ? QCoreApplication::translate("Dialogs", "Checking...") : QCoreApplication::translate("Dialogs", "Run checkup"));
    m_cancel->setVisible(running);
}

namespace {

void showFinding(QLabel *row, const CheckFinding &finding)
{
    const QString text = finding.advice.isEmpty() ? finding.finding : finding.finding + u' ' + finding.advice;
    // One arg() call with all four texts fills the places in a single pass, so a "%1" within a
    // finding stays as written. The texts are escaped because the label reads HTML.
    row->setText(QStringLiteral("<span style=\"color:%1\">&#9679;</span> <b>%2</b> &middot; %3: %4")
                     .arg(C::checkStatus(finding.status).name(), checkTitle(finding.kind).toHtmlEscaped(),
                          checkStatusText(finding.status).toHtmlEscaped(), text.toHtmlEscaped()));
    row->setAccessibleName(checkTitle(finding.kind) + QStringLiteral(": ") + checkStatusText(finding.status));
    row->setAccessibleDescription(text);
}

} // namespace

void CheckupPanel::addFinding(const CheckFinding &finding)
{
    m_findings.append(finding);
    auto *row = new QLabel;
    row->setWordWrap(true);
    row->setTextFormat(Qt::RichText);
    row->setFont(uiFont(13));
    C::setTextColor(row, C::textColor);
    showFinding(row, finding);
    m_rows->addWidget(row);
    m_rowLabels.append(row);
    if (finding.kind == CheckKind::underLoad && finding.status == CheckStatus::couldNotCheck)
        offerLoadTest();
}

void CheckupPanel::offerLoadTest()
{
    // One offer per list. When a new run deletes the rows, the QPointer turns null and an offer
    // can be made again.
    if (m_loadTest || !m_services.engine)
        return;
    const QString figure = speedDataFigure(m_services.engine->speedBudgetBytes());
    auto *button = new QPushButton(tr("Run speed test (up to %1 MB)").arg(figure));
    styleTextButton(button);
    button->setAutoDefault(false);
    button->setToolTip(tr("Grades the line under load; the speed test moves up to %1 MB of test data.").arg(figure));
    button->setAccessibleDescription(button->toolTip());
    auto *line = new QHBoxLayout;
    line->setContentsMargins(18, 0, 0, 0);
    line->addWidget(button);
    line->addStretch(1);
    m_rows->addLayout(line);
    m_loadTest = button;
    connect(button, &QPushButton::clicked, this, [this] { runUnawaited(runLoadTest(), this, m_services.log, {}); });
}

QCoro::Task<> CheckupPanel::runLoadTest()
{
    // A new run can delete the button during the wait, hence the QPointer. A disabled button means
    // that a speed test is already under way.
    QPointer<QPushButton> button = m_loadTest;
    if (!button || !button->isEnabled() || !m_services.engine)
        co_return;
    const QString offer = button->text();
    button->setEnabled(false);
    button->setText(tr("Testing speed..."));
    QPointer<CheckupPanel> self(this);
    co_await runSpeedTestFlow(this, m_services);
    if (!self)
        co_return;
    const CheckFinding finding = underLoadNow(m_services);
    for (qsizetype i = 0; i < m_findings.size(); ++i) {
        if (m_findings[i].kind != CheckKind::underLoad)
            continue;
        m_findings[i] = finding;
        showFinding(m_rowLabels[i], finding);
    }
    // Hidden while a new checkup is running, and that run writes its own summary at its end.
    if (m_summary->isVisible())
        m_summary->setText(checkupSummary(m_findings));
    // The speed test ran, was declined or failed: the checkup is kept as it stands now.
    keepPending();
    if (!button)
        co_return;
    if (finding.status == CheckStatus::couldNotCheck) {
        // Declined, failed or without a grade: the offer stands.
        button->setText(offer);
        button->setEnabled(true);
    } else {
        // Hidden, not deleted: the row it stands in is freed by clearRows() at the next run.
        button->hide();
    }
}

QCoro::Task<> CheckupPanel::runCheckup()
{
    if (m_checkup || !m_services.engine)
        co_return;
    if (!m_services.engine->settings().backgroundChecks) {
        QPointer<CheckupPanel> self(this);
        const bool go = co_await confirm(this, QCoreApplication::translate("Dialogs", "Run checkup?"),
                                         tr("Background checks are off, so nothing is sent now. The checkup "
                                            "sends a few hundred small test packets (under 100 KB)."),
                                         QCoreApplication::translate("Dialogs", "Run checkup"));
        if (!self || !go)
            co_return;
    }
    // Must come before m_findings is cleared, or the waiting checkup would be kept with an empty
    // list.
    keepPending();
    clearRows(m_rows);
    // The labels were just deleted with their rows, so these pointers must go before anyone uses
    // them.
    m_rowLabels.clear();
    m_findings.clear();
    m_summary->hide();
    QPointer<CheckupPanel> self(this);
    Checkup *checkup = makeCheckup(m_services, this, m_steps ? m_steps() : checkupSteps(m_services));
    m_checkup = checkup;
    connect(checkup, &Checkup::checkFinished, this, &CheckupPanel::addFinding);
    setRunning(true);
    const QList<CheckFinding> findings = co_await checkup->run();
    if (!self)
        co_return;
    // From here running() is false and a new run may start. deleteLater() leaves the object alive
    // until control is back in the event loop, so cancelled() can still be read below.
    m_checkup = nullptr;
    checkup->deleteLater();
    const QString summary = checkupSummary(findings);
    // A cancelled checkup examined only part of the line and is not kept; one with the
    // speed-test offer open is kept once the offer is taken up or the panel goes.
    if (!checkup->cancelled()) {
        m_pendingAt = checkupKeepingTime(m_services);
        if (!m_loadTest)
            keepPending();
    }
    m_summary->setText(summary);
    m_summary->show();
    setRunning(false);
    // Sent last, so a receiver finds the summary shown and the buttons reset. A cancelled run is
    // announced too.
    Q_EMIT checkupFinished(findings, summary);
}
