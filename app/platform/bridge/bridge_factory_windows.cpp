/*
 * Makes the Windows bridge unconditionally; one program can link only one definition of create().
 */
#include "platform/bridge/platform_bridge.h"
#include "platform/bridge/windows_bridge.h"

std::unique_ptr<PlatformBridge> PlatformBridge::create()
{
    return std::make_unique<WindowsBridge>();
}
