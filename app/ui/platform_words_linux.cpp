#include "ui/platform_words.h"
#include <QCoreApplication>

QString diagnosticsTitle()
{
    return QCoreApplication::translate("Widgets", "Linux network diagnostics");
}

QString adminPermissionSentence()
{
    // The elevation prompt comes from the desktop's policy agent, not from one named program.
    return QCoreApplication::translate("Widgets", "The system will ask for administrator permission.");
}

QString networkSettingsTarget()
{
    return QCoreApplication::translate("Widgets", "Opens the desktop's network settings tool");
}
