#include "measurement/log/log_reader.h"

#include "measurement/log/log_line.h"
#include "measurement/log/small_file_read.h"
#include "measurement/log/word_scan.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

namespace vesk {

namespace {

// Longer than any line the log writes; a file without line ends (not a log)
// must not grow the reader without bound.
constexpr std::size_t kMaxLine = 4096;
// What is compared at every poll to see that the file was not written anew.
constexpr std::size_t kHeadBytes = 256;
// Where a log's first line must end for the file to count as a log: a log
// line is at most about 40 bytes.
constexpr std::size_t kFirstLineBytes = 256;
// Small enough to stay in the cache between the read and the parse, and
// to be few pages to fault in.
constexpr std::size_t kChunk = 1 << 16;
// The shortest log line, "0\ts\t0\tOhm" and its LF: a file of n bytes holds
// at most n / kShortestLine + 1 samples.
constexpr std::size_t kShortestLine = 11;

// The log lines of [data, data + size) to keep(t, v), after the cut line
// that partial holds from the chunk before; lines that are not log lines
// counted in skipped, and the cut line at the end left in partial.
template <typename KeepSample>
void TakeLinesInto(const char* data, std::size_t size, std::string& partial, std::size_t& skipped, KeepSample keep)
{
    const char* end = data + size;
    while (data < end) {
        double t = 0;
        double v = 0;
        if (partial.empty()) {
            if (const std::size_t taken = ScanLogLine(data, static_cast<std::size_t>(end - data), t, v)) {
                keep(t, v);
                data += taken;
                continue;
            }
        }
        const char* nl = static_cast<const char*>(std::memchr(data, '\n', static_cast<std::size_t>(end - data)));
        if (nl == nullptr) {
            if (partial.size() <= kMaxLine)
                partial.append(data, std::min<std::size_t>(static_cast<std::size_t>(end - data), kMaxLine + 1));
            return;
        }
        std::string_view line(data, static_cast<std::size_t>(nl - data));
        if (!partial.empty()) {
            if (partial.size() <= kMaxLine)
                partial.append(data, std::min<std::size_t>(static_cast<std::size_t>(nl - data), kMaxLine + 1));
            line = partial.size() > kMaxLine ? std::string_view("overlong") : std::string_view(partial);
        }
        if (ParseLogLine(line, t, v))
            keep(t, v);
        else
            ++skipped;
        partial.clear();
        data = nl + 1;
    }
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
    std::string partial;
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
                    TakeLinesInto(data, size, partial, skipped, keep);
                }) && whole;
    }
};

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
    m_partial.clear();
    ++m_generation;
}

LogReader::Change LogReader::Poll()
{
    RegularFileForReading file;
    if (!file.Open(m_path, &m_error))
        return Change::Unreadable;
    m_error.clear();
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
        // About 25 bytes a line: one allocation for the file as it is now.
        m_time.reserve(size / 20);
        m_value.reserve(size / 20);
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
    std::string probe(kMaxLine + 1, '\0');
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
    const auto room = static_cast<std::size_t>(size / kShortestLine + 1);
    m_time.resize(room); // room only: no page is touched before a sample is written to it
    m_value.resize(room);
    FilePart front(m_time.data(), m_value.data(), room);
    std::size_t frontLines = 0;
    FilePart back(nullptr, nullptr, 0);
    bool counted = false;
    std::thread backReader([&] {
        counted = ReadRange(fd, 0, split, [&](const char* data, std::size_t n) { frontLines += CountLineEnds(data, n); });
        if (!counted || frontLines > room) {
            counted = false; // blank lines beyond the room for samples: read the other way
            return;
        }
        back = FilePart(m_time.data() + frontLines, m_value.data() + frontLines, room - frontLines);
        back.Read(fd, split, size);
    });
    front.Read(fd, 0, split);
    backReader.join();
    if (!counted || !front.whole || !back.whole || !front.partial.empty() || front.count > frontLines) {
        // Cut back or changed while being read: read again, one chunk after another.
        m_time.clear();
        m_value.clear();
        m_head.clear();
        return false;
    }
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
    m_partial = std::move(back.partial);
    m_offset = size;
    return true;
}

void LogReader::TakeLines(const char* data, std::size_t size)
{
    TakeLinesInto(data, size, m_partial, m_skipped, [this](double t, double v) { Keep(t, v); });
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
