#include "ui/platform_words.h"

QString diagnosticsTitle()
{
#ifdef _WIN32
    return QStringLiteral("Windows network diagnostics");
#else
    return QStringLiteral("Linux network diagnostics");
#endif
}

QString adminPermissionSentence()
{
#ifdef _WIN32
    return QStringLiteral("Windows will ask for administrator permission.");
#else
    // The elevation prompt comes from the desktop's policy agent, not from one named program.
    return QStringLiteral("The system will ask for administrator permission.");
#endif
}

QString networkSettingsLabel()
{
    return QStringLiteral("Network settings");
}

QString networkSettingsTarget()
{
#ifdef _WIN32
    return QStringLiteral("Opens the Windows network settings");
#else
    return QStringLiteral("Opens the desktop's network settings tool");
#endif
}
