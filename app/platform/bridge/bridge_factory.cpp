/*
 * Picks the bridge at compile time, so each build includes and creates only its own system's
 * class.
 */
#include "platform/bridge/platform_bridge.h"

#ifdef _WIN32
#include "platform/bridge/windows_bridge.h"
#else
#include "platform/bridge/linux_bridge.h"
#endif

std::unique_ptr<PlatformBridge> PlatformBridge::create()
{
#ifdef _WIN32
    return std::make_unique<WindowsBridge>();
#else
    return std::make_unique<LinuxBridge>();
#endif
}
