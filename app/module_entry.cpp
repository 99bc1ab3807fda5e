// The application module's entry point: wires the long-lived services and hands the
// root object to the host's view.
#include "module_entry.h"

#include "app_services.h"
#include "core/models/app_log.h"
#include "core/models/settings_store.h"
#include "core/tasks/unawaited.h"
#include "corvane_app.h"
#include "net/engine/network_engine.h"
#include "platform/bridge/platform_bridge.h"
#include "root_view.h"
#include "ui/settings_page/settings_page.h"
#include "ui/widgets/fonts.h"

#include <QCoroTask>
#include <QPointer>
#include <QTimer>


namespace {

// Everything start-up creates; lives as long as the root view. Declared so that the
// engine goes before the log and the bridge it uses.
struct Services
{
    std::unique_ptr<PlatformBridge> bridge;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<AppLog> log;
    std::unique_ptr<NetworkEngine> engine;
};

QCoro::Task<> startUp(QPointer<RootView> view)
{
    auto services = std::make_shared<Services>();
    services->bridge = PlatformBridge::create();
    const QString dir = co_await services->bridge->dataDir();
    services->store = std::make_unique<SettingsStore>(dir);
    const Settings settings = co_await services->store->load();
    services->log = std::make_unique<AppLog>();
    services->log->add(QStringLiteral("Ready. Press START BOOST to begin monitoring."));
    services->engine = std::make_unique<NetworkEngine>(services->bridge.get(), services->log.get(), settings);
    const AppServices bundle{services->bridge.get(), services->store.get(), services->log.get(),
                             services->engine.get()};
    if (!view)
        co_return;
    view->adopt(services);

    auto *app = new CorvaneApp(bundle);
    app->setSettingsPageFactory([](const AppServices &s) { return new SettingsPage(s); });
    QObject::connect(view.data(), &RootView::detached, app->appState(),
                     [state = app->appState()] { state->lifecycleChanged(AppLifecycle::detached); });
    view->setContent(app);
}

} // namespace

QWidget *pelinorCreateView(const QStringList *arguments)
{
    Q_UNUSED(arguments); // passed on by the host, not used
    registerFonts();
    auto *view = new RootView;
    // Started from the event loop so the host has connected to firstFrameReady first.
    QTimer::singleShot(0, view, [view] {
        // No log exists before the services do: the failure goes to the message handler.
        runUnawaited(startUp(QPointer<RootView>(view)), view, nullptr, QStringLiteral("Start-up failed: "),
                     [view](const QString &) { Q_EMIT view->startFailed(); });
    });
    return view;
}
