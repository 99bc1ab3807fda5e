#pragma once

#include <QString>

// The connection state. The order is relied upon by the dashboard to pick texts and
// colours, so values must not be reordered.
enum class NetState { stopped, idle, normal, busy, unstable, offline };

// The state's name in upper case as shown, in the user's language (in English STOPPED,
// IDLE, NORMAL, BUSY, UNSTABLE, OFFLINE).
QString label(NetState state);
// The state's English name in upper case, whatever the language: for files and exports.
QString stateCode(NetState state);
// "NetState.{name}"
QString enumText(NetState state);
