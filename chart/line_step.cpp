#include "chart/line_step.h"

#include <cstdint>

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

} // namespace vesk
