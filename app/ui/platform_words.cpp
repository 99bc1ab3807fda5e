/*
 * Looks up the system-neutral button label in the "Widgets" translation context.
 */
#include "ui/platform_words.h"
#include <QCoreApplication>

QString networkSettingsLabel()
{
    return QCoreApplication::translate("Widgets", "Network settings");
}
