#pragma once

// The chart's axis maximum for a positive x: the smallest of 1, 2, 2.5, 5 and 10 times
// the decimal power of x that is at least x (nice(57.5) is 100, nice(1000) is 1000,
// nice(1092.5) is 2000). Input that is not a positive finite number gives 1 (NaN, zero,
// negatives) or is returned unchanged (infinity), so a caller never draws with NaN.
double nice(double x);
