#include "measurement/log/read_limit.h"

#include "common/number_format.h"

#include <unistd.h>

#include <limits>

namespace vesk {

namespace {

constexpr std::uint64_t kSampleBytes = 2 * sizeof(double); // its time and its value
constexpr double kGB = 1024.0 * 1024.0 * 1024.0;           // as ls -h and df -h count them

} // namespace

std::uint64_t SystemMemory()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageBytes = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageBytes <= 0)
        return 0;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageBytes);
}

std::uint64_t LargestFileToRead(std::uint64_t memory)
{
    if (memory == 0)
        return std::numeric_limits<std::uint64_t>::max();
    // (bytes / kShortestLogLine + 1) * kSampleBytes <= memory
    const std::uint64_t samples = memory / kSampleBytes;
    if (samples > std::numeric_limits<std::uint64_t>::max() / kShortestLogLine)
        return std::numeric_limits<std::uint64_t>::max();
    return samples == 0 ? 0 : samples * kShortestLogLine - 1;
}

std::string TooLargeToRead(std::uint64_t bytes, std::uint64_t memory)
{
    return bytes > LargestFileToRead(memory) ? TooLargeText(bytes) : std::string();
}

std::string TooLargeText(std::uint64_t bytes)
{
    // Whole GB from 10 GB on, one decimal below: the size as the user's
    // tools show it, not more digits than that tells.
    const double gb = static_cast<double>(bytes) / kGB;
    return "too large to read (" + FormatFixed(gb, gb >= 10 ? 0 : 1) + " GB)";
}

} // namespace vesk
