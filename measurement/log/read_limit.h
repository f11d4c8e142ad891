#pragma once
// How large a file a reader of logs takes on: every reader (the chart's
// reader, --stats, --plot, the Whole Run window, the CSV export) refuses a
// larger file by this one rule, with the same words, instead of running out
// of memory part way.
#include <cstdint>
#include <string>

namespace vesk {

// The shortest log line, "0\ts\t0\tOhm" and its LF: a file of n bytes holds
// at most n / kShortestLogLine + 1 samples.
inline constexpr std::uint64_t kShortestLogLine = 11;

// The memory of the system, bytes; 0 when it is unknown.
std::uint64_t SystemMemory();

// The largest file of logs that fits: the most samples it could hold, two
// doubles each (16 bytes), within the memory. A run writes about 25 bytes a
// second at most (a year of samples is under 1 GB), so a larger file is not
// a log of one run; and a reader that keeps its samples never needs more
// than the memory to hold them. No bound when the memory is unknown.
std::uint64_t LargestFileToRead(std::uint64_t memory = SystemMemory());

// "too large to read (107 GB)" for a file of bytes past the largest; empty
// when it can be read.
std::string TooLargeToRead(std::uint64_t bytes, std::uint64_t memory = SystemMemory());

// The same words for a read that ran out of memory on a file of bytes.
std::string TooLargeText(std::uint64_t bytes);

} // namespace vesk
