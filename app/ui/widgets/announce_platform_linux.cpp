#include "ui/widgets/announce_platform.h"

void announceOnPlatform(QWidget *, const QString &)
{
    // AT-SPI screen readers follow the name and description changes themselves.
}
