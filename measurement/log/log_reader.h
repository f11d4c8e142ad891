#pragma once
// Reads a data log as it grows: each Poll reads only the bytes appended
// since the last one, and reads the file afresh when it was emptied, cut
// back or replaced (a new Start, another run's log moved in its place).
#include "common/large_pages.h"
#include "measurement/log/line_splitter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class RegularFileForReading;

// Whether the file's first line is a log line: a Vesk log, perhaps one
// that a run is still writing. An empty file is none.
bool IsLogFile(const std::string& path);

// A long log's samples: tens of MB, filled once from front to back.
using SampleVector = std::vector<double, LargePageAllocator<double>>;

class LogReader {
public:
    enum class Change { None, Appended, Reread, Unreadable };

    // A file read afresh from readInTwoFrom bytes on is read by two threads
    // at once (tests make it small to read small files so).
    static constexpr std::uint64_t kReadInTwoFrom = std::uint64_t{8} << 20;
    explicit LogReader(std::string path, std::uint64_t readInTwoFrom = kReadInTwoFrom);

    Change Poll();

    const std::string& Path() const { return m_path; }
    // Samples in the order of the file; times never decrease.
    const SampleVector& Times() const { return m_time; }
    const SampleVector& Values() const { return m_value; }
    std::size_t Size() const { return m_time.size(); }
    // Lines that are not log lines, or whose time runs backwards.
    std::size_t Skipped() const { return m_skipped; }
    // Counts readings afresh: samples read before a change of it are gone.
    std::uint64_t Generation() const { return m_generation; }
    // Why the last Poll could not read the file; empty when it could. A file
    // too large for the memory ("too large to read (107 GB)", the reading
    // limit, or memory that ran out while reading) leaves no sample.
    const std::string& Error() const { return m_error; }

private:
    Change Read(const RegularFileForReading& file);
    void Restart();
    // Lets every sample go, and says why.
    void Refuse(std::string reason);
    void TakeLines(const char* data, std::size_t size);
    bool ReadInTwo(int fd, std::uint64_t size);
    // A sample whose time runs backwards is skipped.
    void Keep(double t, double v);

    std::string m_path;
    std::uint64_t m_readInTwoFrom;
    SampleVector m_time;
    SampleVector m_value;
    std::size_t m_skipped = 0;
    std::uint64_t m_generation = 0;
    std::string m_error;
    // Where the next read starts, and which file was read up to there.
    std::uint64_t m_offset = 0;
    std::uint64_t m_device = 0;
    std::uint64_t m_inode = 0;
    bool m_known = false;
    // The first bytes read: if they change, the file was written anew.
    std::string m_head;
    LineSplitter m_lines; // holds a line whose end has not been read yet
};

} // namespace vesk
