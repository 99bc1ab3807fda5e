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

// How the probe sends its queries, one at a time, for the search below.
class MtuProbeSender
{
public:
    virtual ~MtuProbeSender() = default;
    // Sends one padded query of `ipBytes` (IP and UDP headers included) with
    // don't-fragment set, counted where it left; true when it was answered in time.
    virtual QCoro::Task<bool> answered(int ipBytes) = 0;
    // The path MTU the system learned from the routers meanwhile; 0 where it does not say.
    virtual int announcedMtu() = 0;
};

// The search over `sender` (which outlives it): twice at `linkMtu` (no more than the
// largest IPv4 packet, 65535 bytes), so one lost packet is
// not taken for a black hole, then the smallest size every IPv4 path carries, then halving
// towards the largest that passes, within 8 bytes and in at most 7 more queries. Absent
// when the link is no bigger than that smallest size or not even it was answered.
QCoro::Task<std::optional<MtuProbeResult>> searchPathMtu(int linkMtu, MtuProbeSender *sender);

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
