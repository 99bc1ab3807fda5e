/*
 * Supplies the Windows ping path, arguments and report decoding that systemPing combines.
 */
#include "net/probe/system_ping.h"

#include "platform/bridge/windows_programs.h"

QString pingProgram()
{
    return WindowsPrograms::installed().ping;
}

QStringList pingArguments(const QString &address, int count)
{
    // -w counts milliseconds, so 1000 waits one second.
    return {QStringLiteral("-n"), QString::number(count), QStringLiteral("-w"), QStringLiteral("1000"), address};
}

QString decodePingReport(const QByteArray &report)
{
    return decodeConsoleOutput(report);
}
