#pragma once

#include "net/checkup/checkup.h"

#include <QHostAddress>
#include <QList>

#include <chrono>

// True when one of the computer's interfaces has a global IPv6 address.
bool hasGlobalIpv6();

// Whether the network gives IPv6 (`hasAddress`, the system's answer unless a test gives
// one) and whether a TCP handshake to any of `targets` on `port` completes within
// `timeout` each. No IPv6 at all is a finding, not a problem; an address that leads
// nowhere is worth a look.
QCoro::Task<CheckFinding> checkIpv6(QList<QHostAddress> targets, quint16 port, bool hasAddress,
                                    std::shared_ptr<CheckCounter> counter,
                                    std::chrono::milliseconds timeout = std::chrono::seconds(2));
