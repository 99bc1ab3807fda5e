#pragma once

#include <QString>

// The texts that name the operating system. On Windows they read as the program's
// Windows texts; elsewhere they name what is really there. Every other text of the
// program is the same on every system.

// The diagnostics dialog's title: "Windows network diagnostics" or "Linux network diagnostics".
QString diagnosticsTitle();

// The sentence that warns of the elevation prompt in the DNS questions:
// "Windows will ask for administrator permission." or "The system will ask for
// administrator permission."
QString adminPermissionSentence();

// The label of the button that opens the system's network settings ("Network settings";
// the same words on every system).
QString networkSettingsLabel();

// A short description of where that button leads, for its tooltip: the Windows network
// settings, or the desktop's network settings tool.
QString networkSettingsTarget();
