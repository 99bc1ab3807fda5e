#pragma once

#include "core/models/http_check.h"
#include "core/models/ping_result.h"
#include "net/checkup/checkup.h"

#include <optional>

// The router's ping (absent: no router known) and whether its DNS answered (absent: not
// asked, as it runs none the computer uses). Loss or a worst reply above 100 ms is worth
// a look; half the pings lost, or no answer at all, a problem.
CheckFinding routerFinding(const std::optional<PingResult> &ping, std::optional<bool> dnsAnswers);

// The HTTP check and the system's own verdict on internet access (absent: it gives none).
CheckFinding portalFinding(HttpCheck check, std::optional<bool> osInternet);
