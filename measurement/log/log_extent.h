#pragma once
// How far a log reaches: the time of its last whole line, read from its
// tail only (a log of weeks is tens of MB), where that line ends, and what
// follows it. A line is whole when it ends in LF; a CR before the LF is
// dropped when it is read, as the log reader does.
#include <cstdint>
#include <optional>
#include <string>

namespace vesk {

// Lines are some 30 bytes; this much of a log's tail holds hundreds of
// them, and a torn line far longer than any line.
inline constexpr std::uint64_t kLogTailBytes = 64 * 1024;

struct LogExtent {
    // What follows the last LF.
    enum class Tail {
        None,     // nothing: the file ends with a whole line, or is empty
        TornLine, // the start of a log line: a write cut short
        Padding,  // NUL bytes, after a torn line or none: what a power cut can leave
        Unknown,  // anything else, or more than the tail holds: never cut
    };
    bool read = false;                 // the file was there and could be read
    bool missing = false;              // nothing stands at its path
    std::string trouble;               // why it was not read: the system's reason
    std::uint64_t size = 0;            // bytes; 0 also for a missing file
    std::uint64_t wholeBytes = 0;      // up to and with the last LF
    std::optional<double> lastSeconds; // the last whole line's time; none without one
    Tail tail = Tail::None;
    std::uint64_t padding = 0;         // Padding: the NUL bytes at the end
    std::string tailBytes;             // Unknown: the first of the bytes found, for the refusal

    // The file ends in part of a line, or padding, that a continued start cuts.
    bool Torn() const { return tail == Tail::TornLine || tail == Tail::Padding; }
};

// The extent of the regular file at path; a missing or unreadable one
// reaches nowhere (no lines, no bytes) and says why.
LogExtent ReadLogExtent(const std::string& path);

// The lines (LF-ended) in the first upTo bytes of the file at path, read
// in chunks: a continued run counts what its log holds, which the record,
// written only when something changes, may not have caught up with.
std::uint64_t CountLines(const std::string& path, std::uint64_t upTo);

// The same, of the bytes of a log's tail that starts at offset `at` of a
// file of `size` bytes.
LogExtent ExtentOfTail(const std::string& tail, std::uint64_t at, std::uint64_t size);

} // namespace vesk
