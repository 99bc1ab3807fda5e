/*
 * Builds the row of dashboard controls and turns presses into engine calls, saved settings or
 * started tool flows. Data runs in a circle: a press changes settings or starts a flow, the engine
 * emits changed, and refresh() reads the engine and redraws each control, so a handler doesn't
 * touch the widgets itself. The free functions above the class turn plain values into the texts
 * shown, without needing a panel. Tool flows all go through launch(), which starts them over the
 * dashboard, hands failures to the log and can return the keyboard to the button pressed.
 */
#include "ui/dashboard/controls_panel.h"

#include "core/tasks/unawaited.h"
#include <QCoreApplication>
#include "ui/dashboard/action_button.h"
#include "ui/widgets/flow_layout.h"
#include "ui/dashboard/mode_selector.h"
#include "ui/widgets/toggle_switch.h"
#include "ui/dialogs/tool_flows.h"
#include "core/format/number_text.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/palette.h"

#include <QKeySequence>
#include <QLabel>
#include <QShortcut>

namespace {

constexpr int controlGap = 12;

} // namespace

// The QShortcut and the tooltip are both built from this one value, so a change here reaches both.
// Qt maps Qt::CTRL to the Command key on macOS.
QKeySequence checkupShortcut()
{
    return QKeySequence(Qt::CTRL | Qt::Key_K);
}

QString speedButtonLabel(bool testing, const std::optional<QString> &phase)
{
    // An idle button ignores the phase, so a phase left over from an earlier test can't show.
    if (!testing)
        return QCoreApplication::translate("Dashboard", "Test internet speed");
    // The engine names its phases in English.
    static const char *const phases[] = {QT_TRANSLATE_NOOP("Dashboard", "Testing download..."),
                                         QT_TRANSLATE_NOOP("Dashboard", "Testing upload..."),
                                         QT_TRANSLATE_NOOP("Dashboard", "Testing latency...")};
    // The table is never read at run time. It exists so that Qt's translation tools find the three
    // sentences, because the text built below is not a literal they could extract. A new engine
    // phase needs its sentence added here to become translatable.
    Q_UNUSED(phases);
    // The finished English sentence is the lookup key: phase "download" gives "Testing
    // download...", which matches the first entry above. A phase without an entry is still shown,
    // in English, since translate() returns its source text when it finds no translation.
    const QString text = QStringLiteral("Testing %1...").arg(phase.value_or(QString()));
    return QCoreApplication::translate("Dashboard", text.toUtf8().constData());
}

QString dnsButtonLabel(bool testing)
{
    return testing ? QCoreApplication::translate("Dashboard", "Testing DNS...") : QCoreApplication::translate("Dashboard", "Test DNS");
}

// Bytes are divided by 1048576 (1024 * 1024), so 5242880 used of 157286400 allowed reads as 5.0 of
// 150. The amount used keeps one decimal so that small steps show; the allowance is a whole
// number.
QString speedProgressText(const std::optional<double> &rateMbps, qint64 usedBytes, qint64 allowanceBytes)
{
    const QString used = QCoreApplication::translate("Dashboard", "%1 of %2 MB")
                             .arg(fixedText(double(usedBytes) / 1048576.0, 1),
                                  fixedText(double(allowanceBytes) / 1048576.0, 0));
    if (!rateMbps)
        return used;
    // Both values go in through one arg() call, which replaces the markers in a single pass, so
    // nothing inside the already formatted `used` is taken for a marker.
    return QCoreApplication::translate("Dashboard", "%1 Mbps · %2").arg(fixedText(*rateMbps, 1), used);
}

QString dnsProgressText(const std::optional<std::pair<int, int>> &progress)
{
    // No value means the benchmark has not reported yet. refresh() relies on the empty text to
    // keep the label hidden until then.
    if (!progress)
        return {};
    return QCoreApplication::translate("Dashboard", "%1 of %2 resolvers done").arg(progress->first).arg(progress->second);
}

QString backgroundChecksLine(bool on)
{
    return on ? QCoreApplication::translate("Dashboard", "Background checks enabled.")
              : QCoreApplication::translate("Dashboard", "Background checks disabled: passive mode, no outbound traffic.");
}

ControlsPanel::ControlsPanel(AppServices services, QWidget *screen, QWidget *parent)
    : Panel(parent)
    , m_services(services)
    , m_screen(screen)
    , m_mode(new ModeSelector(new SegmentButton(Icon::autoMode, QCoreApplication::translate("Dashboard", "Auto adaptive")),
                              new SegmentButton(Icon::timer, QCoreApplication::translate("Dashboard", "Manual"))))
    , m_capsule(new SwitchCapsule(QCoreApplication::translate("Dashboard", "Background checks")))
    , m_speed(new ActionButton(Icon::speed, speedButtonLabel(false, std::nullopt)))
    , m_dns(new ActionButton(Icon::dns, dnsButtonLabel(false)))
    , m_diagnostics(new ActionButton(Icon::troubleshoot, QCoreApplication::translate("Dashboard", "Diagnostics")))
    , m_speedCancel(new ActionButton(Icon::close, QCoreApplication::translate("Dashboard", "Cancel")))
    , m_dnsCancel(new ActionButton(Icon::close, QCoreApplication::translate("Dashboard", "Cancel")))
    , m_speedProgress(new QLabel)
    , m_dnsProgress(new QLabel)
{
    setTitle(QCoreApplication::translate("Dashboard", "Controls"));
    setAccessibleName(QCoreApplication::translate("Dashboard", "Controls"));
    m_mode->setAccessibleName(QCoreApplication::translate("Dashboard", "Monitoring mode"));

    // One height for the whole row, the tool buttons' (their inner space is fixed), so
    // the controls line up top and bottom.
    const int rowHeight = m_speed->sizeHint().height();
    // Taken from the speed button's size hint, so that button must already have its icon and label
    // when the height is read.
    m_mode->setFixedHeight(rowHeight);
    m_capsule->setFixedHeight(rowHeight);

    auto *content = new QWidget;
    auto *flow = new FlowLayout(controlGap, controlGap, content);
    flow->setContentsMargins(0, 0, 0, 0);
    m_speedCancel->setAccessibleName(QCoreApplication::translate("Dashboard", "Cancel speed test"));
    m_dnsCancel->setAccessibleName(QCoreApplication::translate("Dashboard", "Cancel DNS test"));
    // The font has to be set before the minimum widths are measured below, or they would be worked
    // out for the wrong one. Plain text stops QLabel from guessing that a text is rich text.
    for (QLabel *progress : {m_speedProgress, m_dnsProgress}) {
        progress->setFixedHeight(rowHeight);
        progress->setTextFormat(Qt::PlainText);
        progress->setFont(uiFont(13));
        C::setTextColor(progress, C::muted);
    }
    // Room for the widest figures from the start, so the buttons after it hold still
    // while the figures change.
    m_speedProgress->setMinimumWidth(
        m_speedProgress->fontMetrics().horizontalAdvance(
            QCoreApplication::translate("Dashboard", "%1 Mbps · %2")
                .arg(QStringLiteral("8888.8"),
                     QCoreApplication::translate("Dashboard", "%1 of %2 MB").arg(QStringLiteral("8888.8"), QStringLiteral("8888")))));
    // Measured on the translated sentence, so a language with longer words reserves more room. Two
    // digits on each side cover counts up to 99.
    m_dnsProgress->setMinimumWidth(
        m_dnsProgress->fontMetrics().horizontalAdvance(
            QCoreApplication::translate("Dashboard", "%1 of %2 resolvers done").arg(88).arg(88)));
    // An explicit hide() holds when the parent is shown later, so these four stay out of the row
    // until refresh() finds a test running.
    for (QWidget *w : std::initializer_list<QWidget *>{m_speedCancel, m_dnsCancel, m_speedProgress, m_dnsProgress})
        w->hide();
    for (QWidget *w : std::initializer_list<QWidget *>{m_mode, m_capsule, m_speed, m_speedCancel, m_speedProgress, m_dns,
                                                       m_dnsCancel, m_dnsProgress, m_diagnostics})
        flow->addWidget(w);
    setContent(content);

    // Tab order follows the reading order of the row.
    setTabOrder(m_mode->segment(true), m_mode->segment(false));
    setTabOrder(m_mode->segment(false), m_capsule->toggle());
    setTabOrder(m_capsule->toggle(), m_speed);
    setTabOrder(m_speed, m_speedCancel);
    setTabOrder(m_speedCancel, m_dns);
    setTabOrder(m_dns, m_dnsCancel);
    setTabOrder(m_dnsCancel, m_diagnostics);

    connect(m_mode, &ModeSelector::chosen, this, &ControlsPanel::chooseMode);
    // clicked comes from the user alone. refresh() calls setChecked(), which can emit toggled but
    // not clicked, so redrawing the switch doesn't save the settings again.
    connect(m_capsule->toggle(), &QAbstractButton::clicked, this, &ControlsPanel::switchBackgroundChecks);
    // No opener is passed here, unlike for the other tools, so the focus is left where it is when
    // the speed test's flow ends.
    connect(m_speed, &QAbstractButton::clicked, this,
            [this] { launch(runSpeedTestFlow, QCoreApplication::translate("Dashboard", "Speed test")); });
    connect(m_dns, &QAbstractButton::clicked, this,
            [this] { launch(runDnsFlow, QCoreApplication::translate("Dashboard", "DNS test"), m_dns); });
    // This only asks the engine to stop. The row changes when refresh() next reads the engine's
    // cancelling and testing flags.
    connect(m_speedCancel, &QAbstractButton::clicked, this, [this] { m_services.engine->cancelSpeedTest(); });
    connect(m_dnsCancel, &QAbstractButton::clicked, this, [this] { m_services.engine->cancelDnsTest(); });
    connect(m_diagnostics, &QAbstractButton::clicked, this,
            [this] { launch(showDiagnostics, QCoreApplication::translate("Dashboard", "Diagnostics"), m_diagnostics); });
    // Anywhere on the dashboard, not while a dialog over it has the keyboard: there the
    // checkup's own button answers the same keys.
    auto *checkup = new QShortcut(checkupShortcut(), screen ? screen : this);
    checkup->setContext(Qt::WidgetWithChildrenShortcut);
    connect(checkup, &QShortcut::activated, this,
            [this] { launch(showCheckup, QCoreApplication::translate("Dashboard", "Checkup"), m_diagnostics); });
    m_diagnostics->setToolTip(tr("Connection details, path trace and checkup (%1 runs the checkup)")
                                  .arg(checkupShortcut().toString(QKeySequence::NativeText)));
    m_diagnostics->setAccessibleDescription(m_diagnostics->toolTip());

    connect(m_services.engine, &NetworkEngine::changed, this, &ControlsPanel::refresh);
    // The signal reports later changes only, so the first state is read here.
    refresh();
}

ToggleSwitch *ControlsPanel::backgroundSwitch() const
{
    return m_capsule->toggle();
}

// Safe to repeat at any time, since everything is derived from the engine's current values.
// Cancelling takes precedence over the figures, and a cancel button is disabled once its request
// is under way, so it can't be sent twice.
void ControlsPanel::refresh()
{
    const NetworkEngine *engine = m_services.engine;
    const Settings &settings = engine->settings();
    m_mode->setValue(settings.adaptive);
    m_capsule->toggle()->setChecked(settings.backgroundChecks);

    const bool speedTesting = engine->speedTesting();
    m_speed->setBusy(speedTesting);
    m_speed->setLabel(speedButtonLabel(speedTesting, engine->speedPhase()));
    // The allowance shown is one and a half times the engine's budget: 104857600 bytes become
    // 157286400, shown as 150 MB. Multiplying before dividing keeps the half that an integer 3 / 2
    // would drop.
    const QString speedDone = engine->speedCancelling()
        ? QCoreApplication::translate("Dashboard", "Cancelling...")
        : speedProgressText(engine->speedRateMbps(), engine->speedBytesSoFar(), engine->speedBudgetBytes() * 3 / 2);
    if (speedTesting && m_speedProgress->text() != speedDone)
        m_speedProgress->setText(speedDone);
    m_speedProgress->setVisible(speedTesting);
    m_speedCancel->setVisible(speedTesting);
    m_speedCancel->setEnabled(!engine->speedCancelling());

    const bool dnsTesting = engine->dnsTesting();
    m_dns->setBusy(dnsTesting);
    m_dns->setLabel(dnsButtonLabel(dnsTesting));
    const QString dnsDone =
        engine->dnsCancelling() ? QCoreApplication::translate("Dashboard", "Cancelling...") : dnsProgressText(engine->dnsProgress());
    if (dnsTesting && m_dnsProgress->text() != dnsDone)
        m_dnsProgress->setText(dnsDone);
    // Before the first progress report only the cancel button appears. If the test is cancelled
    // that early, "Cancelling..." is not empty and brings the label up.
    m_dnsProgress->setVisible(dnsTesting && !dnsDone.isEmpty());
    m_dnsCancel->setVisible(dnsTesting);
    m_dnsCancel->setEnabled(!engine->dnsCancelling());
}

void ControlsPanel::chooseMode(bool adaptive)
{
    // Edits a copy, as the engine's own settings change only through saveSettings. Choosing the
    // mode already in force returns early and writes nothing.
    Settings next = m_services.engine->settings().copy();
    if (next.adaptive == adaptive)
        return;
    next.adaptive = adaptive;
    runUnawaited(m_services.saveSettings(std::move(next)), this, m_services.log,
                 QCoreApplication::translate("Dashboard", "Settings could not be saved: "));
}

void ControlsPanel::switchBackgroundChecks(bool on)
{
    Settings next = m_services.engine->settings().copy();
    if (next.backgroundChecks == on)
        return;
    next.backgroundChecks = on;
    // The engine holds the new settings when this call returns; the file follows later.
    runUnawaited(m_services.saveSettings(std::move(next)), this, m_services.log,
                 QCoreApplication::translate("Dashboard", "Settings could not be saved: "));
    m_services.log->add(backgroundChecksLine(on));
}

namespace {
// Both parameters are taken by value because the coroutine outlives the call that starts it. The
// QPointer turns null if the button is destroyed while the flow runs. If the flow throws, the
// exception leaves at the co_await, the focus is not moved, and the caller's task carries the
// failure.
QCoro::Task<> runThenRefocus(QCoro::Task<> flow, QPointer<QAbstractButton> opener)
{
    co_await std::move(flow);
    if (opener && opener->isVisible() && opener->isEnabled())
        opener->setFocus(Qt::OtherFocusReason);
}
} // namespace

void ControlsPanel::launch(FlowStarter flow, const QString &what, QAbstractButton *opener)
{
    // The screen is held weakly; when there was none, or it is gone, the panel itself stands in as
    // the flow's parent widget.
    QWidget *screen = m_screen ? m_screen.data() : this;
    QCoro::Task<> started = flow(screen, m_services);
    // The wrapper takes over the first task, so one task covers both the flow and the refocusing,
    // and a failure in either is reported by the same call below. The log prefix becomes, for
    // example, "DNS test failed: ".
    if (opener)
        started = runThenRefocus(std::move(started), QPointer<QAbstractButton>(opener));
    runUnawaited(std::move(started), this, m_services.log, what + QCoreApplication::translate("Dashboard", " failed: "));
}
