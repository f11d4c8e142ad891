#include "app/clock_line.h"

#include "common/number_format.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace vesk {

std::string FormatClockLine(double elapsedTime, double reading)
{
    // Round half up to whole seconds; keep the cast defined for any input.
    const double rounded = std::trunc(elapsedTime + 0.5);
    const long long s = std::isfinite(rounded) && std::fabs(rounded) < 9e15
                            ? static_cast<long long>(rounded) : 0;
    const long long h = s / 3600;
    const long long m = (s % 3600) / 60;
    const long long sec = s - 3600 * h - 60 * m;
    char clock[64];
    std::snprintf(clock, sizeof clock, "%02lld:%02lld:%02lld  ", h, m, sec);
    return clock + FormatGeneral(reading);
}

} // namespace vesk
