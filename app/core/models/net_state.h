#pragma once

#include <QString>

// The connection state. The order is relied upon by the dashboard to pick texts and
// colours, so values must not be reordered.
enum class NetState { stopped, idle, normal, busy, unstable, offline };

// The state's name in upper case: STOPPED, IDLE, NORMAL, BUSY, UNSTABLE, OFFLINE.
QString label(NetState state);
// "NetState.{name}"
QString enumText(NetState state);
