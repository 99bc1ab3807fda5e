#include "platform/bridge/platform_bridge.h"
#include "platform/bridge/windows_bridge.h"
#include "platform/bridge/wlan_api.h"

std::unique_ptr<PlatformBridge> PlatformBridge::create()
{
    return std::make_unique<WindowsBridge>(makeProcessRunner(), WindowsReadLimits{}, WindowsPrograms::installed(),
                                           systemWlanApi());
}
