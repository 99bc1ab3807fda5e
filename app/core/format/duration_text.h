#pragma once

#include <QString>

// A duration in whole seconds as people read it: "45 s", "7 min 5 s", "2 h 3 min",
// "3 d 4 h". Negative values read as 0 s.
QString durationText(qint64 seconds);
