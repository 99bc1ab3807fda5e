#include "net/probe/system_ping.h"

#include "platform/bridge/system_programs_linux.h"

QString pingProgram()
{
    return findSystemProgram(QStringLiteral("ping"));
}

QStringList pingArguments(const QString &address, int count)
{
    // iputils: numeric output, COUNT requests, one second to wait for each reply.
    return {QStringLiteral("-n"), QStringLiteral("-c"), QString::number(count), QStringLiteral("-W"),
            QStringLiteral("1"), address};
}

QString decodePingReport(const QByteArray &report)
{
    return QString::fromLocal8Bit(report);
}

std::unique_ptr<EchoApi> systemEchoApi()
{
    // iputils' ping needs no privilege here and prints its numbers in one language.
    return nullptr;
}
