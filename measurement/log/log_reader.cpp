#include "measurement/log/log_reader.h"

#include "measurement/log/line_splitter.h"
#include "measurement/log/log_line.h"
#include "measurement/log/read_limit.h"
#include "measurement/log/small_file_read.h"
#include "measurement/log/word_scan.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>

namespace vesk {

namespace {

// What is compared at every poll to see that the file was not written anew.
constexpr std::size_t kHeadBytes = 256;
// Where a log's first line must end for the file to count as a log: a log
// line is at most about 40 bytes.
constexpr std::size_t kFirstLineBytes = 256;
// Small enough to stay in the cache between the read and the parse, and
// to be few pages to fault in.
constexpr std::size_t kChunk = 1 << 16;

// The log lines of [data, data + size) to keep(t, v), after the line that
// lines holds from the chunk before; lines that are not log lines counted
// in skipped.
template <typename KeepSample>
void TakeLinesInto(const char* data, std::size_t size, LineSplitter& lines, std::size_t& skipped, KeepSample keep)
{
    (void)lines.Split(
        data, size,
        [&](const char* at, std::size_t bytes) {
            double t = 0, v = 0;
            const std::size_t taken = ScanLogLine(at, bytes, t, v);
            if (taken != 0)
                keep(t, v);
            return taken;
        },
        [&](std::string_view line, bool overlong) {
            double t = 0, v = 0;
            if (!overlong && ParseLogLine(line, t, v))
                keep(t, v);
            else
                ++skipped;
            return true;
        });
}

// Calls take(chunk, bytes) for [from, to) of the file in chunks; false when
// the file ended or failed first (cut back while being read).
template <typename TakeChunk>
bool ReadRange(int fd, std::uint64_t from, std::uint64_t to, TakeChunk take)
{
    std::string buffer;
    while (from < to) {
        buffer.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, to - from)));
        const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), static_cast<off_t>(from));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        take(buffer.data(), static_cast<std::size_t>(got));
        from += static_cast<std::uint64_t>(got);
    }
    return true;
}

// One part of a file read in two: its samples written from time/value on,
// times never decreasing within the part.
struct FilePart {
    FilePart(double* t, double* v, std::size_t n) : time(t), value(v), room(n) {}
    double* time;
    double* value;
    std::size_t room;
    std::size_t count = 0;
    std::size_t skipped = 0;
    LineSplitter lines;
    bool whole = true; // read to its end, and every sample had room

    void Read(int fd, std::uint64_t from, std::uint64_t to)
    {
        const auto keep = [this](double t, double v) {
            if (count > 0 && t < time[count - 1]) {
                ++skipped;
            } else if (count < room) {
                time[count] = t;
                value[count++] = v;
            } else {
                whole = false;
            }
        };
        whole = ReadRange(fd, from, to, [&](const char* data, std::size_t size) {
                    TakeLinesInto(data, size, lines, skipped, keep);
                }) && whole;
    }
};

// The front part [0, split) on this thread and the back part to size on
// another, into the room that front has: the back part's samples go after
// the front part's line count, which its thread counts first. False unless
// both were read whole, every sample with room (a file cut back or changed
// while being read, memory or a thread that ran out).
bool ReadParts(int fd, std::uint64_t split, std::uint64_t size, FilePart& front, FilePart& back,
               std::size_t& frontLines)
{
    bool counted = false;
    // No exception may leave a thread.
    const auto readBack = [&] {
        try {
            counted =
                ReadRange(fd, 0, split, [&](const char* data, std::size_t n) { frontLines += CountLineEnds(data, n); });
            if (!counted || frontLines > front.room) {
                counted = false; // blank lines beyond the room for samples: read the other way
                return;
            }
            back = FilePart(front.time + frontLines, front.value + frontLines, front.room - frontLines);
            back.Read(fd, split, size);
        } catch (const std::bad_alloc&) {
            counted = false;
        }
    };
    std::thread backReader;
    try {
        backReader = std::thread(readBack);
    } catch (const std::system_error&) {
        return false; // no memory for its stack, say
    }
    try {
        front.Read(fd, 0, split);
    } catch (const std::bad_alloc&) {
        front.whole = false;
    }
    backReader.join();
    return counted && front.whole && back.whole && !front.lines.Holding() && front.count <= frontLines;
}

} // namespace

bool IsLogFile(const std::string& path)
{
    SmallFile head;
    std::string reason; // the caller asks only whether
    if (!ReadSmallFile(path, kFirstLineBytes, &head, &reason) || head.bytes.empty())
        return false;
    const std::string_view text(head.bytes);
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos && !head.whole)
        return false; // a first line longer than any the log writes
    double t = 0, v = 0;
    return ParseLogLine(text.substr(0, end), t, v);
}

LogReader::LogReader(std::string path, std::uint64_t readInTwoFrom)
    : m_path(std::move(path)), m_readInTwoFrom(readInTwoFrom)
{
}

void LogReader::Restart()
{
    m_time.clear();
    m_value.clear();
    m_skipped = 0;
    m_offset = 0;
    m_head.clear();
    m_lines.Clear();
    ++m_generation;
}

void LogReader::Refuse(std::string reason)
{
    Restart();
    SampleVector().swap(m_time); // the memory too
    SampleVector().swap(m_value);
    m_known = false; // read afresh once it can be
    m_error = std::move(reason);
}

LogReader::Change LogReader::Poll()
{
    RegularFileForReading file;
    if (!file.Open(m_path, &m_error))
        return Change::Unreadable;
    if (std::string tooLarge = TooLargeToRead(file.Size()); !tooLarge.empty()) {
        Refuse(std::move(tooLarge));
        return Change::Unreadable;
    }
    m_error.clear();
    try {
        return Read(file);
    } catch (const std::bad_alloc&) {
        // Memory ran out before the file did (other programs hold the rest).
        Refuse(TooLargeText(file.Size()));
        return Change::Unreadable;
    }
}

LogReader::Change LogReader::Read(const RegularFileForReading& file)
{
    const int fd = file.Descriptor();
    const std::uint64_t size = file.Size();
    bool afresh = !m_known || file.Device() != m_device || file.Inode() != m_inode || size < m_offset;
    if (!afresh && !m_head.empty()) {
        std::string head(m_head.size(), '\0');
        afresh = ::pread(fd, head.data(), head.size(), 0) != static_cast<ssize_t>(head.size()) || head != m_head;
    }
    if (afresh) {
        Restart();
        m_known = true;
        m_device = file.Device();
        m_inode = file.Inode();
        if (size >= m_readInTwoFrom && ReadInTwo(fd, size))
            return Change::Reread;
    }
    const std::size_t before = m_time.size() + m_skipped;
    // A file cut back while being read is read afresh at the next poll.
    (void)ReadRange(fd, m_offset, size, [this](const char* data, std::size_t got) {
        if (m_head.size() < kHeadBytes && m_offset == m_head.size())
            m_head.append(data, std::min<std::size_t>(kHeadBytes - m_head.size(), got));
        TakeLines(data, got);
        m_offset += got;
    });
    if (afresh)
        return Change::Reread;
    return m_time.size() + m_skipped != before ? Change::Appended : Change::None;
}

// The front part on this thread and the back part on another, from the
// first line that starts past 56% of the file (the back part's thread first
// counts the front part's lines): parsing is most of the time a long log
// takes to open. The back part's samples go where the front part's
// lines end, so that nothing is copied unless the front part skipped lines.
bool LogReader::ReadInTwo(int fd, std::uint64_t size)
{
    std::uint64_t split = size / 2 + size / 16;
    std::string probe(kMaxLineBytes + 1, '\0');
    const ssize_t got = ::pread(fd, probe.data(), probe.size(), static_cast<off_t>(split));
    const void* nl = got > 0 ? std::memchr(probe.data(), '\n', static_cast<std::size_t>(got)) : nullptr;
    if (nl == nullptr)
        return false;
    split += static_cast<std::uint64_t>(static_cast<const char*>(nl) - probe.data()) + 1;
    m_head.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kHeadBytes, size)));
    if (::pread(fd, m_head.data(), m_head.size(), 0) != static_cast<ssize_t>(m_head.size())) {
        m_head.clear();
        return false;
    }
    // Room for the most samples the file could hold, which the reading
    // limit keeps within the memory: address space only, as no page is
    // touched before a sample is written to it, so that the memory grows
    // with the samples read. Where the system gives no such room (strict
    // overcommit, a limit on address space) or the parts cannot be read,
    // the file is read one chunk after another, with room that grows as it
    // reads.
    const auto readAnotherWay = [this] {
        SampleVector().swap(m_time);
        SampleVector().swap(m_value);
        m_head.clear();
        return false;
    };
    const auto room = static_cast<std::size_t>(size / kShortestLogLine + 1);
    try {
        m_time.resize(room);
        m_value.resize(room);
    } catch (const std::bad_alloc&) {
        return readAnotherWay();
    }
    FilePart front(m_time.data(), m_value.data(), room);
    FilePart back(nullptr, nullptr, 0);
    std::size_t frontLines = 0;
    if (!ReadParts(fd, split, size, front, back, frontLines))
        return readAnotherWay(); // cut back or changed while being read, or no thread to be had
    // The back part kept its samples against its own times; its first ones
    // that run back from the front part's last are skipped.
    std::size_t dropped = 0;
    while (front.count > 0 && dropped < back.count && back.time[dropped] < front.time[front.count - 1])
        ++dropped;
    const std::size_t kept = back.count - dropped;
    if (kept > 0 && front.count != frontLines + dropped) {
        std::memmove(m_time.data() + front.count, back.time + dropped, kept * sizeof(double));
        std::memmove(m_value.data() + front.count, back.value + dropped, kept * sizeof(double));
    }
    m_time.resize(front.count + kept);
    m_value.resize(front.count + kept);
    m_skipped = front.skipped + back.skipped + dropped;
    m_lines = std::move(back.lines);
    m_offset = size;
    return true;
}

void LogReader::TakeLines(const char* data, std::size_t size)
{
    TakeLinesInto(data, size, m_lines, m_skipped, [this](double t, double v) { Keep(t, v); });
}

void LogReader::Keep(double t, double v)
{
    if (!m_time.empty() && t < m_time.back()) {
        ++m_skipped;
        return;
    }
    m_time.push_back(t);
    m_value.push_back(v);
}

} // namespace vesk
