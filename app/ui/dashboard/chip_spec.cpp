#include "ui/dashboard/chip_spec.h"

#include "ui/widgets/pulse_dot.h" // before pill.h, which needs the type complete
#include "ui/widgets/pill.h"

void applyChip(Pill *pill, const ChipSpec &spec)
{
    pill->setText(spec.text);
    pill->setColor(spec.color);
    pill->setPulsing(spec.pulsing);
}
