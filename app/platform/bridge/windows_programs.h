#pragma once

#include <QByteArray>
#include <QString>

// The full paths of the system programs the Windows side starts. Never a bare name: for
// a bare name Windows searches the current folder and the program's own folder before
// the system folders, so a file dropped there would run instead.
struct WindowsPrograms
{
    QString powershell;
    QString netsh;
    QString netstat;
    QString ipconfig;
    QString ping;
    QString explorer;

    // The programs under a system folder ("...\System32") and the Windows folder.
    static WindowsPrograms under(const QString &systemFolder, const QString &windowsFolder);
    // The programs of this machine (GetSystemDirectoryW, GetWindowsDirectoryW).
    static WindowsPrograms installed();
};

// Decodes what a console program (netsh, netstat, ipconfig, ping) wrote: they write in the
// console's OEM code page, not the ANSI one, so non-ASCII adapter names and SSIDs need it.
QString decodeConsoleOutput(const QByteArray &bytes);
