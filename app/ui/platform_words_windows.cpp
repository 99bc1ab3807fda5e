/*
 * Gives the Windows wording of the system-dependent texts, looked up in the "Widgets" translation
 * context each time they are asked for.
 */
#include "ui/platform_words.h"
#include <QCoreApplication>

QString diagnosticsTitle()
{
    return QCoreApplication::translate("Widgets", "Windows network diagnostics");
}

QString adminPermissionSentence()
{
    return QCoreApplication::translate("Widgets", "Windows will ask for administrator permission.");
}

QString networkSettingsTarget()
{
    return QCoreApplication::translate("Widgets", "Opens the Windows network settings");
}
