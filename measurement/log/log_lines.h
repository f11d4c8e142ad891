#pragma once
#include <cstdint>
#include <string>

namespace vesk {

// Where a log's lines went, as one value: the run's account keeps it, and
// the words and the record read it without the log.
struct LogLines {
    std::string path;            // the log's full path, as bound at Open
    std::uint64_t written = 0;   // reached the file (on the disk, for a regular one)
    std::uint64_t held = 0;      // in memory, not yet in the file
    std::uint64_t dropped = 0;   // held beyond the limit, oldest first
    std::uint64_t saved = 0;     // held at the end, then saved to another file
    std::string savedTo;         // that file
    std::string reason;          // the system's reason the latest write failed; empty once none is held
    std::string lockNotice;      // the log's lock was lost during the run and taken again; empty: never

    // Lines that never reached the file: held, dropped or saved elsewhere.
    std::uint64_t Unwritten() const { return held + dropped + saved; }
};

} // namespace vesk
