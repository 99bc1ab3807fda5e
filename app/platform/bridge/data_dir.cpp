/*
 * Builds the per-user data folder from values passed in, so the rules themselves read no
 * environment; environmentValue keeps unset apart from empty, which the Windows rule depends on.
 */
#include "platform/bridge/data_dir.h"

namespace {
QString withoutTrailingSlash(QString path)
{
    // Stops at one character, so "/" is kept while "/home/a//" becomes "/home/a".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}
} // namespace

std::optional<QString> environmentValue(const char *name)
{
    if (!qEnvironmentVariableIsSet(name))
        return std::nullopt;
    return qEnvironmentVariable(name);
}

QString windowsDataDir(const std::optional<QString> &appData, const QString &tempDir)
{
    const QString base = appData ? *appData : tempDir;
    return base + QStringLiteral("\\Quillmark");
}

QString linuxDataDir(const std::optional<QString> &xdgConfigHome, const std::optional<QString> &home,
                     const QString &tempDir)
{
    // The XDG rules say an empty or relative value is to be ignored.
    if (xdgConfigHome && xdgConfigHome->startsWith(QLatin1Char('/')))
        return withoutTrailingSlash(*xdgConfigHome) + QStringLiteral("/Quillmark");
    // HOME must be absolute too; an empty or relative one falls through to the temporary folder.
    if (home && home->startsWith(QLatin1Char('/')))
        return withoutTrailingSlash(*home) + QStringLiteral("/.config/Quillmark");
    return withoutTrailingSlash(tempDir) + QStringLiteral("/Quillmark");
}
