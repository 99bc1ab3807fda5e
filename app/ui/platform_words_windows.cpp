/*
 * Gives three texts their Windows wording; the Linux file defines the same functions, so a build
 * links only one.
 */
#include "ui/platform_words.h"

QString diagnosticsTitle()
{
    return QStringLiteral("Windows network diagnostics");
}

QString adminPermissionSentence()
{
    return QStringLiteral("Windows will ask for administrator permission.");
}

QString networkSettingsTarget()
{
    return QStringLiteral("Opens the Windows network settings");
}
