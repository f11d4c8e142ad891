#include "measurement/log/log_reader.h"

#include "measurement/log/log_line.h"
#include "measurement/log/small_file_read.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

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

LogReader::LogReader(std::string path) : m_path(std::move(path)) {}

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
        // About 25 bytes a line: one allocation for the file as it is now.
        m_time.reserve(size / 20);
        m_value.reserve(size / 20);
    }
    const std::size_t before = m_time.size() + m_skipped;
    std::string buffer;
    while (m_offset < size) {
        buffer.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, size - m_offset)));
        const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), static_cast<off_t>(m_offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break; // cut back while being read: the next poll starts afresh
        if (m_head.size() < kHeadBytes && m_offset == m_head.size())
            m_head.append(buffer.data(), std::min<std::size_t>(kHeadBytes - m_head.size(), got));
        TakeLines(buffer.data(), static_cast<std::size_t>(got));
        m_offset += static_cast<std::uint64_t>(got);
    }
    if (afresh)
        return Change::Reread;
    return m_time.size() + m_skipped != before ? Change::Appended : Change::None;
}

void LogReader::TakeLines(const char* data, std::size_t size)
{
    const char* end = data + size;
    while (data < end) {
        double t = 0;
        double v = 0;
        if (m_partial.empty()) {
            if (const std::size_t taken = ScanLogLine(data, static_cast<std::size_t>(end - data), t, v)) {
                Keep(t, v);
                data += taken;
                continue;
            }
        }
        const char* nl = static_cast<const char*>(std::memchr(data, '\n', static_cast<std::size_t>(end - data)));
        if (nl == nullptr) {
            if (m_partial.size() <= kMaxLine)
                m_partial.append(data, std::min<std::size_t>(static_cast<std::size_t>(end - data), kMaxLine + 1));
            return;
        }
        if (m_partial.empty()) {
            TakeLine(std::string_view(data, static_cast<std::size_t>(nl - data)));
        } else {
            if (m_partial.size() <= kMaxLine)
                m_partial.append(data, std::min<std::size_t>(static_cast<std::size_t>(nl - data), kMaxLine + 1));
            TakeLine(m_partial.size() > kMaxLine ? std::string_view("overlong") : std::string_view(m_partial));
            m_partial.clear();
        }
        data = nl + 1;
    }
}

void LogReader::TakeLine(std::string_view line)
{
    double t = 0;
    double v = 0;
    if (!ParseLogLine(line, t, v)) {
        ++m_skipped;
        return;
    }
    Keep(t, v);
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
