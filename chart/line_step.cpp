#include "chart/line_step.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace vesk {

LineStep LineStepAt(long long i, long long minor, long long major)
{
    // i and minor are below 2^32, so i * minor is exact in 64 unsigned bits;
    // twice it may not be. With i * minor = a * major + b, 0 <= b < major,
    // the numerator is 2a * major + (2b + major), and 2b + major lies in
    // [major, 3 * major): the quotient by 2 * major is a, or a + 1 once
    // 2b >= major, and the rest is the remainder.
    const std::uint64_t product = static_cast<std::uint64_t>(i) * static_cast<std::uint64_t>(minor);
    const auto a = static_cast<long long>(product / static_cast<std::uint64_t>(major));
    const auto b = static_cast<long long>(product % static_cast<std::uint64_t>(major));
    if (2 * b >= major)
        return LineStep{a + 1, 2 * b - major};
    return LineStep{a, 2 * b + major};
}

LineWalk WalkFrom(long long x0, long long y0, long long x1, long long y1)
{
    const long long dx = std::llabs(x1 - x0);
    const long long dy = std::llabs(y1 - y0);
    const bool xMajor = dx >= dy;
    return LineWalk{
        xMajor,
        xMajor ? dx : dy,
        xMajor ? dy : dx,
        xMajor ? x0 : y0,
        xMajor ? y0 : x0,
        (xMajor ? x1 >= x0 : y1 >= y0) ? 1 : -1,
        (xMajor ? y1 >= y0 : x1 >= x0) ? 1 : -1,
    };
}

std::optional<StepRange> StepsWithin(const LineWalk& walk, long long size)
{
    long long first = 0;
    long long last = walk.major - 1;
    if (walk.sm > 0) {
        first = std::max(first, -walk.m0);
        last = std::min(last, size - 1 - walk.m0);
    } else {
        first = std::max(first, walk.m0 - (size - 1));
        last = std::min(last, walk.m0);
    }
    if (first > last)
        return std::nullopt;
    return StepRange{first, last};
}

} // namespace vesk
