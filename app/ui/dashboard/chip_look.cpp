#include "ui/dashboard/chip_look.h"

#include "ui/widgets/pulse_dot.h" // before pill.h, which needs the type complete
#include "ui/widgets/pill.h"

void applyChip(Pill *pill, const ChipLook &look)
{
    pill->setText(look.text);
    pill->setColor(look.color);
    pill->setPulsing(look.pulsing);
}
