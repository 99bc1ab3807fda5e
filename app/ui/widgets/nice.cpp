#include "ui/widgets/nice.h"

#include <array>
#include <cmath>

double nice(double x)
{
    if (!(x > 0))
        return 1.0;
    if (std::isinf(x))
        return x;
    const double p = std::floor(std::log(x) / 2.302585092994046);
    // A whole power is exact from pow for p >= 0; for p < 0 it is the nearest double,
    // which is what the multipliers are compared with anyway.
    const double base = std::pow(10.0, p);
    constexpr std::array<double, 5> multipliers{1.0, 2.0, 2.5, 5.0, 10.0};
    for (const double m : multipliers) {
        if (x <= m * base)
            return m * base;
    }
    return base * 10.0;
}
