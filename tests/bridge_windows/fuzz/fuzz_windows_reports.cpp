// libFuzzer target for the readers of Windows program reports: whatever bytes arrive,
// each reader returns without crashing, and a link speed fails only with its documented
// exception. Built by hand (see README.md beside it), not by CTest.
#include "platform/bridge/link_speed.h"
#include "platform/bridge/netsh_wlan.h"
#include "platform/bridge/netstat_e.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromLocal8Bit(reinterpret_cast<const char *>(data),
                                                static_cast<qsizetype>(size));
    const WlanInfo wlan = parseNetshWlan(text);
    if (wlan.ssid && wlan.ssid->isEmpty())
        __builtin_trap(); // a found value is never empty
    parseNetstatE(text);
    try {
        parseLinkSpeed(text);
    } catch (const std::invalid_argument &) {
    }
    return 0;
}
