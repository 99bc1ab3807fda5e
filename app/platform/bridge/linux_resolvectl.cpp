#include "platform/bridge/linux_resolvectl.h"

#include "platform/bridge/linux_resolv.h"
#include "platform/bridge/windows_dns_address.h"

QStringList validDnsServers(const QStringList &servers)
{
    QStringList valid;
    for (const QString &server : servers) {
        if (isDnsServerLiteral(server))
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
