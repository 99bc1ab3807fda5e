#pragma once

#include <QColor>
#include <QString>

class Pill;

// What a chip of the dashboard shows: decided by a pure function of the engine's values,
// then handed to a Pill.
struct ChipLook
{
    QString text;
    QColor color;
    bool pulsing = false;

    bool operator==(const ChipLook &) const = default;
};

// Shows `look` on `pill`; the pill itself skips what did not change.
void applyChip(Pill *pill, const ChipLook &look);
