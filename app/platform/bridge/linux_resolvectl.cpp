#include "platform/bridge/linux_resolvectl.h"

#include "platform/bridge/linux_resolv.h"

QStringList validDnsServers(const QStringList &servers)
{
    QStringList valid;
    for (const QString &server : servers) {
        if (isIpv4Literal(server))
            valid.append(server);
    }
    return valid;
}

std::optional<QString> elevatedOutcome(const CommandOutput &output)
{
    if (!output.started)
        return declinedMessage();
    if (output.exitCode == 0 && !output.timedOut)
        return std::nullopt;
    if (output.exitCode == 126 || output.exitCode == 127)
        return declinedMessage();
    return QStringLiteral("Command failed (exit %1).").arg(output.exitCode);
}
