/*
 * Keeps the tray icon's picture, tooltip, menu text and visibility in step with the engine.
 * refresh() is the one place that does so: it runs at construction, on each change signal from the
 * engine or the background mode, and when pin() first asks for the icon. Menu choices go out as
 * signals for others to act on, except monitoring, which is started or stopped here.
 */
#include "ui/tray/status_tray.h"

#include "core/tasks/unawaited.h"
#include "net/engine/network_engine.h"
#include "services/background_mode.h"
#include "ui/dashboard/hero_panel.h"
#include "ui/widgets/palette.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

// The logo fills the square and a dot in the state's colour covers its lower right quarter. At
// side 16 the dot's box is 8 wide from (8, 8) and the outline 1 wide; at 64 the box is 32 wide and
// the outline 4.
QIcon trayPicture(NetState state)
{
    static const QImage logo(QStringLiteral(":/assets/logo.png"));
    QIcon icon;
    // Drawn at each size a tray asks for, so the dot stays round and readable.
    for (const int side : {16, 22, 24, 32, 48, 64}) {
        QPixmap picture(side, side);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, side, side), logo);
        const qreal dot = side * 0.5;
        const QRectF disc(side - dot, side - dot, dot, dot);
        painter.setPen(QPen(C::background, qMax(1.0, side / 16.0)));
        painter.setBrush(C::state(state));
        painter.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
        // The painter has to finish with the pixmap before the icon takes it.
        painter.end();
        icon.addPixmap(picture);
    }
    return icon;
}

QString trayToolTip(NetState state, bool signInWanted, bool passive)
{
    return QCoreApplication::translate("StatusTray", "Pelinor: %1").arg(label(state)) + QLatin1Char('\n')
           + heroSentence(state, signInWanted, passive);
}

QString monitorActionText(NetState state)
{
    return state == NetState::stopped ? QCoreApplication::translate("StatusTray", "Start monitoring")
                                      : QCoreApplication::translate("StatusTray", "Stop monitoring");
}

StatusTray::StatusTray(AppServices services, bool withHistory, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_menu(std::make_unique<QMenu>())
    , m_icon(std::make_unique<QSystemTrayIcon>())
{
    m_menu->setPalette(themePalette());
    m_open = m_menu->addAction(tr("Open Pelinor"));
    if (withHistory)
        m_history = m_menu->addAction(tr("Open history"));
    // The text is only a start: refresh() below sets the one for the real state.
    m_monitor = m_menu->addAction(monitorActionText(NetState::stopped));
    m_menu->addSeparator();
    m_quit = m_menu->addAction(tr("Quit"));
    connect(m_open, &QAction::triggered, this, &StatusTray::openRequested);
    if (m_history)
        connect(m_history, &QAction::triggered, this, &StatusTray::historyRequested);
    connect(m_monitor, &QAction::triggered, this, &StatusTray::toggleMonitoring);
    connect(m_quit, &QAction::triggered, this, &StatusTray::quitRequested);
    // The icon does not take ownership of the menu, hence the separate unique_ptr and the order in
    // the destructor.
    m_icon->setContextMenu(m_menu.get());
    // A click on the icon itself (not the menu) opens the window, as a tray host expects.
    connect(m_icon.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            Q_EMIT openRequested();
    });
    connect(m_services.engine, &NetworkEngine::changed, this, &StatusTray::refresh);
    if (m_services.background)
        connect(m_services.background, &BackgroundMode::changed, this, &StatusTray::refresh);
    refresh();
}

StatusTray::~StatusTray()
{
    // The icon goes before the menu it shows.
    m_icon.reset();
}

// Works one way: nothing here clears the flag, so from the first call on the icon is wanted
// whatever the background mode says.
void StatusTray::pin()
{
    if (m_pinned)
        return;
    m_pinned = true;
    refresh();
}

void StatusTray::refresh()
{
    const NetworkEngine *engine = m_services.engine;
    const NetState state = engine->state();
    m_monitor->setText(monitorActionText(state));
    // Each change goes out to the tray host (a D-Bus signal on Linux): only real ones.
    const QString tip = trayToolTip(state, engine->signInWanted(), !engine->settings().backgroundChecks);
    if (tip != m_icon->toolTip())
        m_icon->setToolTip(tip);
    // The engine notifies often; the picture is redrawn only when the state changed.
    if (!m_pictureSet || state != m_shownState) {
        m_icon->setIcon(trayPicture(state));
        m_shownState = state;
        // Lets the first call draw a picture even when the state equals the initial m_shownState.
        m_pictureSet = true;
    }
    // Without a background mode only pin() can bring the icon up.
    const bool wanted = m_pinned || (m_services.background && m_services.background->iconWanted());
    if (wanted != m_icon->isVisible())
        m_icon->setVisible(wanted);
}

// Any state but stopped leads to stop(), which matches the menu text from monitorActionText().
void StatusTray::toggleMonitoring()
{
    NetworkEngine *engine = m_services.engine;
    if (engine->state() == NetState::stopped)
        runUnawaited(engine->start(), this, m_services.log, tr("Monitoring operation failed: "));
    else
        runUnawaited(engine->stop(), this, m_services.log, tr("Monitoring operation failed: "));
}
