#include "ui/platform_words.h"

QString diagnosticsTitle()
{
    return QStringLiteral("Linux network diagnostics");
}

QString adminPermissionSentence()
{
    // The elevation prompt comes from the desktop's policy agent, not from one named program.
    return QStringLiteral("The system will ask for administrator permission.");
}

QString networkSettingsTarget()
{
    return QStringLiteral("Opens the desktop's network settings tool");
}
