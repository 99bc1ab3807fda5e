// The application module's entry point: wires the long-lived services and hands the
// root object to the host's view.
#include "shell/module_entry.h"

#include "services/app_services.h"
#include "services/background_mode.h"
#ifdef PELINOR_HISTORY
#include "core/history/history_store.h"
#include "launch_paths.h"
#include "net/history/history_recorder.h"

#include <QCoreApplication>
#include <QDir>
#endif
#include "core/models/app_log.h"
#include "core/models/settings_store.h"
#include "core/tasks/unawaited.h"
#include "shell/corvane_app.h"
#ifdef PELINOR_LAB_ENDPOINTS
#include "shell/lab_wiring.h"
#endif
#include "net/engine/network_engine.h"
#include "net/notify/connection_notifier.h"
#include "platform/bridge/platform_bridge.h"
#include "shell/root_view.h"
#include "ui/language.h"
#include "ui/settings_page/settings_page.h"
#ifdef PELINOR_HISTORY
#include "ui/history/history_page.h"
#endif
#include "ui/tray/status_tray.h"
#include "ui/widgets/fonts.h"
#ifdef Q_OS_WIN
#include "ui/notify/tray_notifier.h"
#else
#include "platform/notify/freedesktop_notifier.h"
#endif

#include <QCoreApplication>
#include <QCoroTask>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>


namespace {

// Everything start-up creates; lives as long as the root view. Declared so that the
// engine goes before the log and the bridge it uses, and the history after the engine
// that feeds it (its last batch is written when it goes).
struct Services
{
    std::unique_ptr<PlatformBridge> bridge;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<LocalOptionsStore> options;
    std::unique_ptr<AppLog> log;
#ifdef PELINOR_HISTORY
    std::unique_ptr<HistoryStore> history;
#endif
    std::unique_ptr<NetworkEngine> engine;
#ifdef PELINOR_HISTORY
    std::unique_ptr<HistoryRecorder> recorder;
#endif
    std::unique_ptr<BackgroundMode> background;
    std::unique_ptr<StatusTray> tray;
    std::unique_ptr<NotificationSink> notificationSink;
    std::unique_ptr<ConnectionNotifier> notifier;
};

QCoro::Task<> startUp(QPointer<RootView> view, std::optional<EngineWiring> wiring, bool startHidden)
{
    auto services = std::make_shared<Services>();
    services->bridge = PlatformBridge::create();
    const QString dir = co_await services->bridge->dataDir();
    services->store = std::make_unique<SettingsStore>(dir);
    const Settings settings = co_await services->store->load();
    // The language comes first: every text made from here on is in it.
    services->options = std::make_unique<LocalOptionsStore>(dir);
    const LocalOptions options = services->options->load();
    useLanguage(options.englishOnly);
    services->log = std::make_unique<AppLog>();
    if (dir.isEmpty())
        services->log->add(QCoreApplication::translate("Startup", "Settings and history are not saved: %1.")
                               .arg(services->bridge->dataDirRefusal()),
                           LogLevel::warn);
    services->log->add(QCoreApplication::translate("Startup", "Ready. Press START BOOST to begin monitoring."));
    services->engine = wiring ? std::make_unique<NetworkEngine>(services->bridge.get(), services->log.get(), settings,
                                                                std::move(*wiring))
                              : std::make_unique<NetworkEngine>(services->bridge.get(), services->log.get(), settings);
    AppServices bundle{services->bridge.get(), services->store.get(), services->log.get(), services->engine.get()};
#ifdef PELINOR_HISTORY
    // The writer stands where the host's rule for its module says: never taken from PATH
    // or the working folder. Without it the history is written in this process.
    const QString writer = historyWriterPath(QDir(QCoreApplication::applicationDirPath()),
                                             QStringLiteral(PELINOR_INSTALLED_MODULE_FOLDER));
    services->history = std::make_unique<HistoryStore>(dir, writer, services->log.get());
    services->recorder = std::make_unique<HistoryRecorder>(services->engine.get(), services->history.get());
    bundle.history = services->history.get();
#endif
    bundle.options = services->options.get();
    if (!services->options->setAside().isEmpty())
        services->log->add(services->options->setAside(), LogLevel::warn);
    services->background = std::make_unique<BackgroundMode>(QSystemTrayIcon::isSystemTrayAvailable(), startHidden);
    services->background->setKeepMonitoring(options.keepMonitoring);
    bundle.background = services->background.get();
    services->tray = std::make_unique<StatusTray>(bundle, bundle.history != nullptr);
#ifdef Q_OS_WIN
    services->notificationSink = std::make_unique<TrayNotifier>(services->tray.get());
#else
    services->notificationSink = std::make_unique<FreedesktopNotifier>(QDBusConnection::sessionBus());
#endif
    services->notifier = std::make_unique<ConnectionNotifier>(services->engine.get(), services->notificationSink.get(),
                                                              makeSystemTimeSource());
    bundle.notifier = services->notifier.get();
    services->notifier->setEnabled(options.notifications);
#ifdef PELINOR_HISTORY
    services->history->setRetentionDays(options.historyDays);
#endif
    if (!view)
        co_return;
    view->adopt(services);

    auto *app = new CorvaneApp(bundle);
    app->setSettingsPageFactory([](const AppServices &s) { return new SettingsPage(s); });
#ifdef PELINOR_HISTORY
    app->setHistoryPageFactory([](const AppServices &s) { return new HistoryPage(s); });
#endif
    QObject::connect(view.data(), &RootView::detached, app->appState(),
                     [state = app->appState()] { state->lifecycleChanged(AppLifecycle::detached); });
    view->setBackgroundMode(services->background.get());
    StatusTray *tray = services->tray.get();
    QObject::connect(tray, &StatusTray::openRequested, view.data(), &RootView::windowRequested);
    QObject::connect(tray, &StatusTray::historyRequested, app, [view = view.data(), app] {
        Q_EMIT view->windowRequested();
        app->openHistory();
    });
    QObject::connect(tray, &StatusTray::quitRequested, view.data(), &RootView::quit);
    view->setContent(app);
    if (startHidden) {
        // Started at login: monitoring runs at once. The host keeps the window hidden;
        // without a tray to come back from, it is shown after its first frame after all.
        runUnawaited(services->engine->start(), app, services->log.get(),
                     QCoreApplication::translate("StatusTray", "Monitoring operation failed: "));
        if (!services->background->trayAvailable())
            QTimer::singleShot(0, view.data(), [view] {
                if (view)
                    Q_EMIT view->windowRequested();
            });
    }
}

} // namespace

QWidget *createRootView(std::optional<EngineWiring> wiring, bool startHidden)
{
    registerFonts();
    auto *view = new RootView;
    // Started from the event loop so the host has connected to firstFrameReady first.
    QTimer::singleShot(0, view, [view, wiring = std::move(wiring), startHidden]() mutable {
        // No log exists before the services do: the failure goes to the message handler.
        runUnawaited(startUp(QPointer<RootView>(view), std::move(wiring), startHidden), view, nullptr,
                     QCoreApplication::translate("Startup", "Start-up failed: "), [view](const QString &) { Q_EMIT view->startFailed(); });
    });
    return view;
}

QWidget *pelinorCreateView(const QStringList *arguments)
{
    const bool startHidden = arguments && arguments->contains(backgroundOption());
#ifdef PELINOR_LAB_ENDPOINTS
    // A build for the benchmarks only (never a shipped one): the checks may be aimed at a
    // namespace lab, so that the real program can be measured while its checks are answered.
    if (const QByteArray lab = qgetenv("PELINOR_LAB_ENDPOINTS"); !lab.isEmpty()) {
        std::optional<EngineWiring> wiring = labWiringFromText(QString::fromLatin1(lab));
        if (!wiring) {
            qWarning("PELINOR_LAB_ENDPOINTS is not ROUTER:FIRST_PORT:CHECK_PORT: %s", lab.constData());
            return nullptr;
        }
        return createRootView(std::move(wiring), startHidden);
    }
#endif
    return createRootView(std::nullopt, startHidden);
}
