#pragma once

#include "net/checkup/checkup.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <chrono>
#include <optional>

// A DNS query for `name` grown to exactly `size` bytes of UDP payload with an EDNS
// padding option, so any resolver answers it whatever its size. At least 64 bytes.
QByteArray paddedDnsQuery(int identifier, const QString &name, int size);

// How big a packet reaches the resolver and comes back answered.
struct MtuProbeResult
{
    int linkMtu = 0;      // what the system would send in one packet to the resolver
    int largest = 0;      // the largest packet (IP bytes) that was answered; 0: none
    int announcedMtu = 0; // the path MTU the system learned from the routers meanwhile
};

// Sends padded queries to `server` with don't-fragment set and the system's own path
// MTU ignored, first at the link's full size, then smaller to find the largest that
// passes. Each query waits at most `timeout` and counts in `counter`. Absent where the
// system cannot send such packets, or when not even a small one was answered.
QCoro::Task<std::optional<MtuProbeResult>> probePathMtu(QString server, quint16 port,
                                                        std::chrono::milliseconds timeout,
                                                        std::shared_ptr<CheckCounter> counter);

// The finding for what the probe found (absent: it could not run, for `reason`).
CheckFinding mtuFinding(const std::optional<MtuProbeResult> &result);

QCoro::Task<CheckFinding> checkPathMtu(QString server, quint16 port, std::shared_ptr<CheckCounter> counter,
                                       std::chrono::milliseconds timeout = std::chrono::milliseconds(800));
