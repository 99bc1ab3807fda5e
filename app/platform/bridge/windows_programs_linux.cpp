#include "platform/bridge/windows_programs.h"

// On Linux the Windows bridge only runs under test, against a recording runner: the
// folders of a default Windows installation stand in for the machine's own.
WindowsPrograms WindowsPrograms::installed()
{
    return under(QStringLiteral("C:\\Windows\\System32"), QStringLiteral("C:\\Windows"));
}

QString decodeConsoleOutput(const QByteArray &bytes)
{
    return QString::fromLocal8Bit(bytes);
}
