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

// Makes `dir` ready to hold this user's files: created 0700 (its parents as needed) when
// missing; otherwise it must be a folder this user owns that no other user may write to
// (a link to one counts only when the link is this user's too). Empty when it is,
// else why not, in the log's words. Windows: always empty (the profile's ACLs decide).
QString preparePrivateDataDir(const QString &dir);
