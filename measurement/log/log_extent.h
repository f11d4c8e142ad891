#pragma once
// How far a log reaches: the time of its last whole line, read from its
// tail only (a log of weeks is tens of MB), and where that line ends.
#include <cstdint>
#include <optional>
#include <string>

namespace vesk {

struct LogExtent {
    std::uint64_t size = 0;            // bytes; 0 also for a missing file
    std::uint64_t wholeBytes = 0;      // up to and with the last CR LF
    std::optional<double> lastSeconds; // the last whole line's time; none without one
    // The file ends in part of a line (a power cut in the middle of a write).
    bool Torn() const { return size > wholeBytes; }
};

// The extent of the regular file at path; a missing or unreadable one
// reaches nowhere (no lines, no bytes).
LogExtent ReadLogExtent(const std::string& path);

// The lines (LF-ended) in the first upTo bytes of the file at path, read
// in chunks: a continued run counts what its log holds, which the record,
// written only when something changes, may not have caught up with.
std::uint64_t CountLines(const std::string& path, std::uint64_t upTo);

// The same, of the bytes of a log's tail that starts at offset `at` of a
// file of `size` bytes.
LogExtent ExtentOfTail(const std::string& tail, std::uint64_t at, std::uint64_t size);

} // namespace vesk
