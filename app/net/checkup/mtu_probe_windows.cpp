#include "net/checkup/mtu_check.h"

// Windows sends no packet bigger than its own path MTU with don't-fragment set, so the
// probe has nothing to learn there yet.
QCoro::Task<std::optional<MtuProbeResult>> probePathMtu(QString, quint16, std::chrono::milliseconds,
                                                        std::shared_ptr<CheckCounter>)
{
    co_return std::nullopt;
}
