#include "measurement/log/log_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace vesk {

namespace {

// Longer than any line the log writes; a file without line ends (not a log)
// must not grow the reader without bound.
constexpr std::size_t kMaxLine = 4096;
// What is compared at every poll to see that the file was not written anew.
constexpr std::size_t kHeadBytes = 256;
constexpr std::size_t kChunk = 1 << 20;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool FromChars(std::string_view text, double& out)
{
    const char* end = text.data() + text.size();
    const auto res = std::from_chars(text.data(), end, out);
    return res.ec == std::errc() && res.ptr == end;
}

// "123.45": an integer of hundredths divided by 100 is the nearest double
// to the decimal, as a full parse gives, at a fraction of its cost, while
// the hundredths are exact in a double: at most 15 digits.
bool ParseTime(std::string_view text, double& out)
{
    const std::size_t n = text.size();
    if (n >= 4 && n <= 16 && text[n - 3] == '.' && IsDigit(text[n - 2]) && IsDigit(text[n - 1])) {
        std::int64_t hundredths = 0;
        bool digits = true;
        for (std::size_t i = 0; i + 3 < n && digits; ++i) {
            digits = IsDigit(text[i]);
            hundredths = hundredths * 10 + (text[i] - '0');
        }
        if (digits) {
            hundredths = hundredths * 100 + (text[n - 2] - '0') * 10 + (text[n - 1] - '0');
            out = static_cast<double>(hundredths) / 100.0;
            return true;
        }
    }
    return FromChars(text, out);
}

// Fifteen significant digits and a power of ten up to 22 are exact in a
// double, so one multiplication or division rounds correctly.
bool ParseValueFast(std::string_view text, double& out)
{
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    std::size_t i = 0;
    const std::size_t n = text.size();
    // No '+' in front: the full parse takes none, and both must agree.
    const bool negative = i < n && text[i] == '-';
    if (negative)
        ++i;
    std::int64_t mantissa = 0;
    int digits = 0;
    int scale = 0;
    bool any = false;
    for (; i < n && IsDigit(text[i]); ++i, any = true) {
        if (mantissa != 0 || text[i] != '0')
            ++digits;
        mantissa = mantissa * 10 + (text[i] - '0');
        if (digits > 15)
            return false;
    }
    if (i < n && text[i] == '.') {
        for (++i; i < n && IsDigit(text[i]); ++i, any = true) {
            if (mantissa != 0 || text[i] != '0')
                ++digits;
            mantissa = mantissa * 10 + (text[i] - '0');
            --scale;
            if (digits > 15)
                return false;
        }
    }
    if (!any)
        return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const bool negExp = i < n && text[i] == '-';
        if (i < n && (text[i] == '-' || text[i] == '+'))
            ++i;
        int exponent = 0;
        bool expDigits = false;
        for (; i < n && IsDigit(text[i]); ++i, expDigits = true) {
            exponent = exponent * 10 + (text[i] - '0');
            if (exponent > 1000)
                return false;
        }
        if (!expDigits)
            return false;
        scale += negExp ? -exponent : exponent;
    }
    if (i != n || scale < -22 || scale > 22)
        return false;
    double v = static_cast<double>(mantissa);
    v = scale < 0 ? v / kPow10[-scale] : v * kPow10[scale];
    out = negative ? -v : v;
    return true;
}

bool ParseValue(std::string_view text, double& out)
{
    if (ParseValueFast(text, out))
        return true;
    if (text == "nan" || text == "-nan") {
        out = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    return FromChars(text, out);
}

std::string SystemReason(int error)
{
    return std::strerror(error);
}

// The file open for reading, with its status; -1 with the reason when it
// cannot be opened or is not a regular file. Opened without blocking, so
// that a FIFO without a writer is refused at once instead of holding the
// caller.
int OpenRegularFile(const std::string& path, struct stat& st, std::string& reason)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        reason = SystemReason(errno);
        return -1;
    }
    if (::fstat(fd, &st) != 0) {
        reason = SystemReason(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        reason = "not a regular file";
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

bool ParseLogLine(std::string_view line, double& time, double& value)
{
    // "TIME\ts\tVALUE\tOhm": found from both ends, a million times per
    // picture of a long run.
    const char* begin = line.data();
    const char* end = begin + line.size();
    if (end != begin && end[-1] == '\r')
        --end;
    if (end - begin < 9 || end[-4] != '\t' || end[-3] != 'O' || end[-2] != 'h' || end[-1] != 'm')
        return false;
    const char* valueEnd = end - 4;
    const auto* tab = static_cast<const char*>(std::memchr(begin, '\t', static_cast<std::size_t>(valueEnd - begin)));
    if (tab == nullptr || valueEnd - tab < 3 || tab[1] != 's' || tab[2] != '\t')
        return false;
    const char* valueBegin = tab + 3;
    const auto valueSize = static_cast<std::size_t>(valueEnd - valueBegin);
    if (std::memchr(valueBegin, '\t', valueSize) != nullptr)
        return false;
    return ParseTime(std::string_view(begin, static_cast<std::size_t>(tab - begin)), time) && std::isfinite(time) &&
           ParseValue(std::string_view(valueBegin, valueSize), value);
}

bool IsLogFile(const std::string& path)
{
    struct stat st {};
    std::string reason;
    const int fd = OpenRegularFile(path, st, reason);
    if (fd < 0)
        return false;
    char head[256];
    const ssize_t got = ::read(fd, head, sizeof head);
    ::close(fd);
    if (got <= 0)
        return false;
    const std::string_view text(head, static_cast<std::size_t>(got));
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos && static_cast<std::size_t>(got) == sizeof head)
        return false;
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
    struct stat st {};
    const int fd = OpenRegularFile(m_path, st, m_error);
    if (fd < 0)
        return Change::Unreadable;
    m_error.clear();
    const auto size = static_cast<std::uint64_t>(st.st_size);
    bool afresh = !m_known || static_cast<std::uint64_t>(st.st_dev) != m_device ||
                  static_cast<std::uint64_t>(st.st_ino) != m_inode || size < m_offset;
    if (!afresh && !m_head.empty()) {
        std::string head(m_head.size(), '\0');
        afresh = ::pread(fd, head.data(), head.size(), 0) != static_cast<ssize_t>(head.size()) || head != m_head;
    }
    if (afresh) {
        Restart();
        m_known = true;
        m_device = static_cast<std::uint64_t>(st.st_dev);
        m_inode = static_cast<std::uint64_t>(st.st_ino);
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
    ::close(fd);
    if (afresh)
        return Change::Reread;
    return m_time.size() + m_skipped != before ? Change::Appended : Change::None;
}

void LogReader::TakeLines(const char* data, std::size_t size)
{
    const char* end = data + size;
    while (data < end) {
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
    if (!ParseLogLine(line, t, v) || (!m_time.empty() && t < m_time.back())) {
        ++m_skipped;
        return;
    }
    m_time.push_back(t);
    m_value.push_back(v);
}

} // namespace vesk
