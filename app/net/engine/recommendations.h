#pragma once

#include "core/models/dns_result.h"
#include "core/models/net_state.h"
#include "core/models/network_info.h"
#include "core/models/ping_result.h"
#include "core/models/thresholds.h"
#include "core/models/window_stats.h"

#include <QStringList>

#include <optional>

// Plain-language advice from what the engine knows, in a fixed rule order. Offline gives
// exactly one text; otherwise every matching rule adds its text (a sign-in the check
// found wanted, else the system's own captive-portal report, loss,
// weak Wi-Fi, jitter, router or beyond-router latency, heavy traffic, faster DNS).
// Nothing wrong gives an empty list.
QStringList buildRecommendations(const std::optional<DnsResult> &dnsRecommendation,
                                 const std::optional<PingResult> &gatewayPing, const NetworkInfo &info,
                                 NetState state, const WindowStats &stats, const Thresholds &thresholds,
                                 bool signInWanted = false);

// The advice while the connectivity check finds a captive portal.
QString signInAdvice();
