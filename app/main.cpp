// The application module's entry point: wires the long-lived services and hands the
// root view to the host.
#include "module_entry.h"

#include "app_services.h"
#include "core/models/app_log.h"
#include "core/models/settings_store.h"
#include "platform/bridge/platform_bridge.h"
#include "root_view.h"

#include <QCoroTask>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <cstdio>

namespace {

// Everything start-up creates; lives as long as the root view.
struct Services
{
    std::unique_ptr<PlatformBridge> bridge;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<AppLog> log;
    Settings settings;
    AppServices bundle;
};

QCoro::Task<> startUp(QPointer<RootView> view)
{
    auto services = std::make_shared<Services>();
    services->bridge = PlatformBridge::create();
    const QString dir = co_await services->bridge->dataDir();
    services->store = std::make_unique<SettingsStore>(dir);
    services->settings = co_await services->store->load();
    services->log = std::make_unique<AppLog>();
    services->log->add(QStringLiteral("Ready. Press START BOOST to begin monitoring."));
    services->bundle = AppServices{services->bridge.get(), services->store.get(), services->log.get()};
    if (!view)
        co_return;
    view->adopt(services);

    auto *placeholder = new QLabel(QStringLiteral("Pelinor"));
    placeholder->setAlignment(Qt::AlignCenter);
    placeholder->setStyleSheet(QStringLiteral("color: white; font-size: 28px;"));
    view->setContent(placeholder);
}

QCoro::Task<> startUpGuarded(QPointer<RootView> view)
{
    try {
        co_await startUp(view);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Start-up failed: %s\n", e.what());
    }
}

} // namespace

QWidget *pelinorCreateView(const QStringList *arguments)
{
    Q_UNUSED(arguments); // passed on by the host, not used
    auto *view = new RootView;
    // Started from the event loop so the host has connected to firstFrameReady first.
    QTimer::singleShot(0, view, [view] { startUpGuarded(QPointer<RootView>(view)); });
    return view;
}
