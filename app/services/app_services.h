#pragma once

#include "core/models/app_log.h"
#include "core/models/local_options.h"
#include "core/models/settings.h"
#include "core/models/settings_store.h"
#include "net/engine/network_engine.h"
#include "platform/bridge/platform_bridge.h"

#include <QCoroTask>

class BackgroundMode;
class ConnectionNotifier;
class HistoryStore;

// The long-lived services, created once at start-up and handed to every screen.
// No screen owns a service. The settings in force live in the engine.
struct AppServices
{
    PlatformBridge *bridge = nullptr;
    SettingsStore *store = nullptr;
    AppLog *log = nullptr;
    NetworkEngine *engine = nullptr;
    // The connection history; absent in a build without it.
    HistoryStore *history = nullptr;
    // options.json and the notifier it switches; absent where a screen is shown alone.
    LocalOptionsStore *options = nullptr;
    ConnectionNotifier *notifier = nullptr;
    // Monitoring with the window closed; absent where a screen is shown alone.
    BackgroundMode *background = nullptr;

    // The options in force: the history's retention, whether notifications are on and
    // whether monitoring goes on with the window closed.
    LocalOptions currentOptions() const;
    // Puts `options` in force at once, then writes options.json; false when the file
    // could not be written (the options stay in force for this run).
    bool saveOptions(const LocalOptions &options) const;

    // Puts `settings` in force at once (the engine wakes its loop and notifies), then
    // writes the settings file. A failed write reaches the caller as SettingsSaveError;
    // the engine keeps the new settings even then.
    QCoro::Task<> saveSettings(Settings settings) const;
};
