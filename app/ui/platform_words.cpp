/*
 * Returns the button label that reads the same on every system.
 */
#include "ui/platform_words.h"

QString networkSettingsLabel()
{
    return QStringLiteral("Network settings");
}
