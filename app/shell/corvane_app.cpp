#include "shell/corvane_app.h"

#include "core/tasks/unawaited.h"
#include <QCoreApplication>
#include "ui/dashboard/controls_panel.h"
#include "ui/dashboard/dashboard.h"
#include "ui/dashboard/header.h"
#include "ui/widgets/keyboard.h"

#include <QGuiApplication>
#include <QLocale>
#include <QPalette>
#include <QShortcut>
#include <QToolTip>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>


namespace {

AppLifecycle lifecycleOf(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
        return AppLifecycle::resumed;
    case Qt::ApplicationInactive:
        return AppLifecycle::inactive;
    case Qt::ApplicationHidden:
        return AppLifecycle::hidden;
    case Qt::ApplicationSuspended:
        return AppLifecycle::paused;
    }
    return AppLifecycle::resumed;
}

} // namespace

CorvaneAppState::CorvaneAppState(AppServices services, QObject *parent)
    : QObject(parent)
    , m_services(services)
{
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) { lifecycleChanged(lifecycleOf(state)); });
    }
    // Not awaited: the result arrives through the engine's change notification.
    runUnawaited(m_services.engine->refreshInfo(), this, m_services.log, QCoreApplication::translate("Startup", "Network refresh failed: "));
}

CorvaneAppState::~CorvaneAppState()
{
    // Stop listening first, so no lifecycle change reaches a disposed engine.
    disconnect();
    if (!m_disposed) {
        m_disposed = true;
        m_services.engine->dispose();
    }
}

void CorvaneAppState::lifecycleChanged(AppLifecycle state)
{
    if (state != AppLifecycle::detached || m_disposed)
        return;
    // The stop line is written before stop() first waits, so it reaches the log and the
    // console even when the event loop has already ended.
    runUnawaited(m_services.engine->stop(), this, m_services.log, QCoreApplication::translate("Startup", "Stopping monitoring failed: "));
}

CorvaneApp::CorvaneApp(AppServices services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
    , m_state(new CorvaneAppState(services, this))
    , m_stack(new QStackedWidget(this))
    , m_dashboard(new Dashboard(services))
{
    setWindowTitle(title());
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    setPalette(themePalette());
    setAutoFillBackground(true);
    setAccessibleName(title());
    // Tooltips are windows of their own and take the application's palette, not ours.
    QToolTip::setPalette(themePalette());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    m_stack->addWidget(m_dashboard);
    m_dashboard->setControls(new ControlsPanel(services, m_dashboard));
    connect(m_dashboard, &Dashboard::settingsRequested, this, &CorvaneApp::openSettings);
    connect(m_dashboard, &Dashboard::historyRequested, this, &CorvaneApp::openHistory);
    connect(m_stack, &QStackedWidget::widgetRemoved, this, [this] {
        // Back where the keyboard left from: the button that opened the page.
        if (m_dashboard && m_stack->currentWidget() == m_dashboard) {
            QWidget *opener = m_opener ? m_opener : m_dashboard->header()->settingsButton();
            opener->setFocus(Qt::OtherFocusReason);
        }
    });
    auto *quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    connect(quit, &QShortcut::activated, this, [this] { window()->close(); });
}

CorvaneApp::~CorvaneApp()
{
    // Screens go first; the engine is disposed of last, by the state.
    m_dashboard = nullptr;
    delete m_stack;
    m_stack = nullptr;
    delete m_state;
    m_state = nullptr;
}

void CorvaneApp::pushPage(QWidget *page)
{
    if (!page)
        return;
    page->setAttribute(Qt::WA_DeleteOnClose);
    m_stack->addWidget(page);
    m_stack->setCurrentWidget(page);
    // A page's close() deletes it; the stack then shows the page below (widgetRemoved).
    focusCurrentPage();
}

void CorvaneApp::focusCurrentPage()
{
    QWidget *page = currentPage();
    if (!page)
        return;
    if (page == m_dashboard) {
        m_dashboard->focusFirstControl();
        return;
    }
    const QList<QWidget *> stops = tabStops(page);
    if (!stops.isEmpty())
        stops.first()->setFocus(Qt::OtherFocusReason);
}

void CorvaneApp::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ThemeChange || event->type() == QEvent::ApplicationPaletteChange)
        QToolTip::setPalette(themePalette());
}

void CorvaneApp::focusInEvent(QFocusEvent *event)
{
    // Focus given to the root (by the host) goes on to the page's first control.
    QWidget::focusInEvent(event);
    focusCurrentPage();
}

QWidget *CorvaneApp::currentPage() const
{
    return m_stack ? m_stack->currentWidget() : nullptr;
}

void CorvaneApp::setSettingsPageFactory(PageFactory factory)
{
    m_settingsFactory = std::move(factory);
}

void CorvaneApp::openSettings()
{
    if (!m_settingsFactory || !m_dashboard || currentPage() != m_dashboard)
        return;
    m_opener = m_dashboard->header()->settingsButton();
    pushPage(m_settingsFactory(m_services));
}

void CorvaneApp::setHistoryPageFactory(PageFactory factory)
{
    m_historyFactory = std::move(factory);
    if (m_dashboard)
        m_dashboard->header()->historyButton()->setVisible(bool(m_historyFactory));
}

void CorvaneApp::openHistory()
{
    if (!m_historyFactory || !m_dashboard || currentPage() != m_dashboard)
        return;
    m_opener = m_dashboard->header()->historyButton();
    pushPage(m_historyFactory(m_services));
}
