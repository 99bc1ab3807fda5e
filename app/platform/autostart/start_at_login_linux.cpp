#include "platform/autostart/start_at_login.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString entryPath()
{
    return autostartEntryPath(qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath());
}

} // namespace

bool startsAtLogin()
{
    return QFileInfo(entryPath()).isFile();
}

QString setStartAtLogin(bool on, const QString &program)
{
    const QString path = entryPath();
    if (!on) {
        if (QFileInfo::exists(path) && !QFile::remove(path))
            return QCoreApplication::translate("StartAtLogin", "%1 could not be removed.").arg(path);
        return {};
    }
    const std::optional<QByteArray> entry = autostartEntry(program);
    if (!entry)
        return QCoreApplication::translate("StartAtLogin", "the program's path cannot be written in an autostart entry.");
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QCoreApplication::translate("StartAtLogin", "%1 could not be created.").arg(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*entry) != entry->size() || !file.commit())
        return QCoreApplication::translate("StartAtLogin", "%1 could not be written.").arg(path);
    return {};
}
