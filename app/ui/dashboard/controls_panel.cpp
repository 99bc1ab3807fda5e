#include "ui/dashboard/controls_panel.h"

#include "core/tasks/unawaited.h"
#include "ui/dashboard/action_button.h"
#include "ui/widgets/flow_layout.h"
#include "ui/dashboard/mode_selector.h"
#include "ui/widgets/toggle_switch.h"
#include "ui/dialogs/tool_flows.h"
#include "ui/widgets/fonts.h"

namespace {

constexpr int controlGap = 12;

} // namespace

QString speedButtonLabel(bool testing, const std::optional<QString> &phase)
{
    if (!testing)
        return QStringLiteral("Test internet speed");
    return QStringLiteral("Testing ") + phase.value_or(QString()) + QStringLiteral("...");
}

QString dnsButtonLabel(bool testing)
{
    return testing ? QStringLiteral("Testing DNS...") : QStringLiteral("Test DNS");
}

QString backgroundChecksLine(bool on)
{
    return on ? QStringLiteral("Background checks enabled.")
              : QStringLiteral("Background checks disabled: passive mode, no outbound traffic.");
}

ControlsPanel::ControlsPanel(AppServices services, QWidget *screen, QWidget *parent)
    : Panel(parent)
    , m_services(services)
    , m_screen(screen)
    , m_mode(new ModeSelector(new SegmentButton(Icon::autoMode, QStringLiteral("Auto adaptive")),
                              new SegmentButton(Icon::timer, QStringLiteral("Manual"))))
    , m_capsule(new SwitchCapsule(QStringLiteral("Background checks")))
    , m_speed(new ActionButton(Icon::speed, speedButtonLabel(false, std::nullopt)))
    , m_dns(new ActionButton(Icon::dns, dnsButtonLabel(false)))
    , m_diagnostics(new ActionButton(Icon::troubleshoot, QStringLiteral("Diagnostics")))
{
    setTitle(QStringLiteral("Controls"));
    setAccessibleName(QStringLiteral("Controls"));
    m_mode->setAccessibleName(QStringLiteral("Monitoring mode"));

    // One height for the whole row, the tool buttons' (their inner space is fixed), so
    // the controls line up top and bottom.
    const int rowHeight = m_speed->sizeHint().height();
    m_mode->setFixedHeight(rowHeight);
    m_capsule->setFixedHeight(rowHeight);

    auto *content = new QWidget;
    auto *flow = new FlowLayout(controlGap, controlGap, content);
    flow->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : std::initializer_list<QWidget *>{m_mode, m_capsule, m_speed, m_dns, m_diagnostics})
        flow->addWidget(w);
    setContent(content);

    // Tab order follows the reading order of the row.
    setTabOrder(m_mode->segment(true), m_mode->segment(false));
    setTabOrder(m_mode->segment(false), m_capsule->toggle());
    setTabOrder(m_capsule->toggle(), m_speed);
    setTabOrder(m_speed, m_dns);
    setTabOrder(m_dns, m_diagnostics);

    connect(m_mode, &ModeSelector::chosen, this, &ControlsPanel::chooseMode);
    connect(m_capsule->toggle(), &QAbstractButton::clicked, this, &ControlsPanel::switchBackgroundChecks);
    connect(m_speed, &QAbstractButton::clicked, this,
            [this] { launch(runSpeedTestFlow, QStringLiteral("Speed test")); });
    connect(m_dns, &QAbstractButton::clicked, this,
            [this] { launch(runDnsFlow, QStringLiteral("DNS test"), m_dns); });
    connect(m_diagnostics, &QAbstractButton::clicked, this,
            [this] { launch(showDiagnostics, QStringLiteral("Diagnostics"), m_diagnostics); });

    connect(m_services.engine, &NetworkEngine::changed, this, &ControlsPanel::refresh);
    refresh();
}

ToggleSwitch *ControlsPanel::backgroundSwitch() const
{
    return m_capsule->toggle();
}

void ControlsPanel::refresh()
{
    const NetworkEngine *engine = m_services.engine;
    const Settings &settings = engine->settings();
    m_mode->setValue(settings.adaptive);
    m_capsule->toggle()->setChecked(settings.backgroundChecks);

    m_speed->setBusy(engine->speedTesting());
    m_speed->setLabel(speedButtonLabel(engine->speedTesting(), engine->speedPhase()));
    m_dns->setBusy(engine->dnsTesting());
    m_dns->setLabel(dnsButtonLabel(engine->dnsTesting()));
}

void ControlsPanel::chooseMode(bool adaptive)
{
    Settings next = m_services.engine->settings().copy();
    if (next.adaptive == adaptive)
        return;
    next.adaptive = adaptive;
    runUnawaited(m_services.saveSettings(std::move(next)), this, m_services.log,
                 QStringLiteral("Settings could not be saved: "));
}

void ControlsPanel::switchBackgroundChecks(bool on)
{
    Settings next = m_services.engine->settings().copy();
    if (next.backgroundChecks == on)
        return;
    next.backgroundChecks = on;
    // The engine holds the new settings when this call returns; the file follows later.
    runUnawaited(m_services.saveSettings(std::move(next)), this, m_services.log,
                 QStringLiteral("Settings could not be saved: "));
    m_services.log->add(backgroundChecksLine(on));
}

namespace {
QCoro::Task<> runThenRefocus(QCoro::Task<> flow, QPointer<QAbstractButton> opener)
{
    co_await std::move(flow);
    if (opener && opener->isVisible() && opener->isEnabled())
        opener->setFocus(Qt::OtherFocusReason);
}
} // namespace

void ControlsPanel::launch(FlowStarter flow, const QString &what, QAbstractButton *opener)
{
    QWidget *screen = m_screen ? m_screen.data() : this;
    QCoro::Task<> started = flow(screen, m_services);
    if (opener)
        started = runThenRefocus(std::move(started), QPointer<QAbstractButton>(opener));
    runUnawaited(std::move(started), this, m_services.log, what + QStringLiteral(" failed: "));
}
