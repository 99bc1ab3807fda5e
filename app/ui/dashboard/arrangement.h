#pragma once

// How the dashboard arranges itself for the width it is given. Pure: the same width
// always gives the same arrangement, so the rules can be checked without widgets.
struct DashboardArrangement
{
    int sideMargin = 24;
    int topMargin = 12;
    int bottomMargin = 24;
    // Space after every block of the column and between neighbouring panels.
    int spacing = 16;
    // The hero panel puts its buttons, live figure and gauge on one row.
    bool heroWide = false;
    // The lower panels form two rows of two columns instead of one column.
    bool twoColumns = false;

    bool operator==(const DashboardArrangement &) const = default;
};

// `width` is the width available to the dashboard body, before margins.
DashboardArrangement arrangementFor(int width);

// Columns of the hero panel's metric tiles for the hero panel's inner width: 4 from
// 700 pixels on, else 2.
int tileColumns(int innerWidth);
// Width of one tile so that `columns` tiles and their 12-pixel gaps fill `innerWidth`.
int tileWidth(int innerWidth, int columns);
