#pragma once
// The writer's own log lines read eight bytes at a time: the digits of a
// field found and summed in a few word operations instead of a branch per
// character. Only the plain shape, "W.dd\ts\tI[.F]\tOhm" with at most
// eight digits in each part; anything else is left to the byte-wise scan,
// which reads it to the same doubles.
#include <cstddef>

namespace vesk {

// The powers of ten that a double holds exactly (5^22 < 2^53).
inline constexpr int kMaxExactPower = 22;
inline constexpr double kExactPowersOf10[kMaxExactPower + 1] = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19,
    1e20, 1e21, 1e22};

// Bytes that must be readable from the start of a line for WordScanLogLine:
// its loads reach at most 40 bytes in.
inline constexpr std::size_t kWordScanBytes = 64;

// The bytes of the line at data with its LF, or 0 when it is not of the
// plain shape. data must have kWordScanBytes readable bytes.
std::size_t WordScanLogLine(const char* data, double& time, double& value);

// The LFs in [data, data + size), eight bytes at a time.
std::size_t CountLineEnds(const char* data, std::size_t size);

} // namespace vesk
