#pragma once

#include <QString>

#include <optional>

// The value of an environment variable; absent when it is not set (an empty value is
// a value).
std::optional<QString> environmentValue(const char *name);

// The per-user data directory rule, given the environment it reads (absent = unset).
// Windows: APPDATA (an empty value is used as it is) or the temporary folder, then "\Quillmark".
QString windowsDataDir(const std::optional<QString> &appData, const QString &tempDir);
// Linux: $XDG_CONFIG_HOME/Quillmark, else $HOME/.config/Quillmark, else the temporary folder's.
QString linuxDataDir(const std::optional<QString> &xdgConfigHome, const std::optional<QString> &home,
                     const QString &tempDir);
