#include "platform/bridge/data_dir.h"

#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif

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

QString preparePrivateDataDir(const QString &dir)
{
#ifdef Q_OS_WIN
    Q_UNUSED(dir);
    return {};
#else
    const QByteArray path = QFile::encodeName(dir);
    struct stat named{};
    if (::lstat(path.constData(), &named) != 0 && errno == ENOENT) {
        QDir().mkpath(QFileInfo(dir).absolutePath());
        // Made private from the start: nobody else ever sees it open.
        if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
            return QCoreApplication::translate("Platform", "%1 could not be created").arg(dir);
        if (::lstat(path.constData(), &named) != 0)
            return QCoreApplication::translate("Platform", "%1 could not be created").arg(dir);
    }
    const uid_t me = ::geteuid();
    if (named.st_uid != me)
        return QCoreApplication::translate("Platform", "%1 belongs to another user").arg(dir);
    struct stat folder = named;
    if (S_ISLNK(named.st_mode) && ::stat(path.constData(), &folder) != 0)
        return QCoreApplication::translate("Platform", "%1 is a link to nothing").arg(dir);
    if (!S_ISDIR(folder.st_mode))
        return QCoreApplication::translate("Platform", "%1 is not a folder").arg(dir);
    if (folder.st_uid != me)
        return QCoreApplication::translate("Platform", "%1 belongs to another user").arg(dir);
    if ((folder.st_mode & S_IWOTH) != 0)
        return QCoreApplication::translate("Platform", "%1 can be written by other users").arg(dir);
    return {};
#endif
}
