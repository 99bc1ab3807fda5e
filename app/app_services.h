#pragma once

#include "core/models/app_log.h"
#include "core/models/settings_store.h"
#include "platform/bridge/platform_bridge.h"

// The long-lived services, created once at start-up and handed to every screen.
// No screen owns a service.
struct AppServices
{
    PlatformBridge *bridge = nullptr;
    SettingsStore *store = nullptr;
    AppLog *log = nullptr;
};
