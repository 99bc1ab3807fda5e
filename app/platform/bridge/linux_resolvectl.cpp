/*
 * Judges the command in a fixed order: not started, success, pkexec refusal, then the rest,
 * including a timeout with exit code 0.
 */
#include "platform/bridge/linux_resolvectl.h"

std::optional<QString> elevatedOutcome(const CommandOutput &output)
{
    if (!output.started)
        return declinedMessage();
    if (output.exitCode == 0 && !output.timedOut)
        return std::nullopt;
    if (output.exitCode == 126 || output.exitCode == 127)
        return declinedMessage();
    return commandFailedMessage(output.exitCode);
}
