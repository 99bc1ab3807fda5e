#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Starting the program when the user logs in, into the tray with monitoring on (the
// program's --background option). On Linux an XDG autostart entry,
// org.pelinor.Pelinor.desktop in the autostart folder of the user's configuration
// folder; on Windows the value "Pelinor" under
// HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run. Both are the user's
// own: no administrator rights are needed.

// Whether the entry is there now.
bool startsAtLogin();

// Writes the entry for `program` (the executable's absolute path) or removes it. Empty
// when done, else what went wrong, for the log.
QString setStartAtLogin(bool on, const QString &program);

// The Linux entry's file: under XDG_CONFIG_HOME when that is an absolute path, else under
// HOME's .config.
QString autostartEntryPath(const QString &xdgConfigHome, const QString &home);

// The Linux entry's text for `program`, its path quoted for the Exec line by the desktop
// entry rules (so a blank, a quote, a dollar sign or a backslash in it stays part of the
// path); absent for a path no launcher would start from an Exec line (one with a line
// break or another control character, or a percent sign).
std::optional<QByteArray> autostartEntry(const QString &program);

// The Windows value: the program's path in double quotes, then the option. Absent for a
// path with a double quote or a control character, which no Windows path has.
std::optional<QString> runValue(const QString &program);
