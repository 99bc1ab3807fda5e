#pragma once

#include "net/engine/engine_wiring.h"

#include <QString>
#include <QStringView>

#include <optional>

// The engine's wiring for a namespace lab: every check aimed at endpoints the lab owns
// instead of the public ones. The handshakes go to ROUTER at FIRST_PORT and the two ports
// after it, the HTTP check to http://ROUTER:CHECK_PORT/generate_204, the diagnosis looks
// up "router.test" on the current (lab) resolver, the DNS test times that resolver alone
// and the speed test is not wired, so nothing it can be asked to do leaves the lab.
EngineWiring labWiring(const QString &router, quint16 firstTargetPort, quint16 checkPort);

// "ROUTER:FIRST_PORT:CHECK_PORT" (an IPv4 address literal and two ports from 1 to 65535)
// read into the lab's wiring; nothing for anything else (a name, a missing or extra part,
// a port out of range).
std::optional<EngineWiring> labWiringFromText(QStringView text);
