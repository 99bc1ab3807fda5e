/*
 * Joins fixed program names onto a system folder and a Windows folder, so each result is a full
 * path.
 */
#include "platform/bridge/windows_programs.h"

WindowsPrograms WindowsPrograms::under(const QString &systemFolder, const QString &windowsFolder)
{
    const auto system = [&systemFolder](const char *relative) {
        return systemFolder + QLatin1Char('\\') + QLatin1String(relative);
    };
    WindowsPrograms programs;
    programs.powershell = system("WindowsPowerShell\\v1.0\\powershell.exe");
    programs.netsh = system("netsh.exe");
    programs.netstat = system("netstat.exe");
    programs.ipconfig = system("ipconfig.exe");
    programs.ping = system("PING.EXE");
    // Explorer sits in the Windows folder itself, not in the system folder.
    programs.explorer = windowsFolder + QStringLiteral("\\explorer.exe");
    return programs;
}
