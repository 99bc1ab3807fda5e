/*
 * Chooses the dashboard's layout from fixed width thresholds, each of them inclusive.
 */
#include "ui/dashboard/arrangement.h"

#include <QtGlobal>

DashboardArrangement arrangementFor(int width)
{
    DashboardArrangement a;
    a.sideMargin = width >= 600 ? 24 : 14;
    a.heroWide = width >= 760;
    a.twoColumns = width >= 1080;
    return a;
}

int tileColumns(int innerWidth)
{
    return innerWidth >= 700 ? 4 : 2;
}

int tileWidth(int innerWidth, int columns)
{
    constexpr int gap = 12;
    columns = qMax(1, columns);
    // Division truncates: 710 pixels in 4 columns give (710 - 36) / 4 = 168, leaving 2 spare.
    return qMax(0, (innerWidth - (columns - 1) * gap) / columns);
}
