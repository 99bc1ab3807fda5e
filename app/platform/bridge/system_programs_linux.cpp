/*
 * Looks a program up in four fixed folders in order, so a match in /usr/sbin wins over /usr/bin.
 */
#include "platform/bridge/system_programs_linux.h"

#include <QStandardPaths>
#include <QStringList>

QString findSystemProgram(const QString &program)
{
    const QStringList systemFolders{QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"), QStringLiteral("/sbin"),
                                    QStringLiteral("/bin")};
    return QStandardPaths::findExecutable(program, systemFolders);
}
