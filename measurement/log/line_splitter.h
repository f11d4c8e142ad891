#pragma once
// The lines of a file read in pieces, for every reader of a log (the chart's
// reader, the CSV export): a line is the bytes before an LF, and one cut
// between two pieces is held until its end comes. One cap for a line, so
// that a file without line ends (not a log) costs no more memory than one
// line, and a line that is too long is left out by every reader alike.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace vesk {

// The longest line kept, in bytes without its LF: a log line is at most
// about 40 bytes, so a longer line is not a log line.
inline constexpr std::size_t kMaxLineBytes = 4096;

class LineSplitter {
public:
    // Hands each line that ends in [data, data + size) to take(line, overlong),
    // without its LF, the line begun in earlier pieces first; a line longer
    // than kMaxLineBytes comes with overlong set and only its first bytes.
    // The bytes after the last LF are held for the next piece. False as soon
    // as take returns false.
    template <typename Take>
    bool Split(const char* data, std::size_t size, Take take)
    {
        return Split(data, size, [](const char*, std::size_t) { return std::size_t{0}; }, take);
    }

    // The same, where a reader reads its own lines faster than the split:
    // where no line is held, quick(at, bytes) may take the whole line at
    // `at` by itself and return its bytes with the LF (0 when it did not).
    template <typename Quick, typename Take>
    bool Split(const char* data, std::size_t size, Quick quick, Take take)
    {
        const char* end = data + size;
        while (data < end) {
            const auto left = static_cast<std::size_t>(end - data);
            if (m_held.empty()) {
                if (const std::size_t taken = quick(data, left)) {
                    data += taken;
                    continue;
                }
            }
            const char* nl = static_cast<const char*>(std::memchr(data, '\n', left));
            if (nl == nullptr) {
                Hold(data, left);
                return true;
            }
            const auto bytes = static_cast<std::size_t>(nl - data);
            data = nl + 1;
            bool more = true;
            if (m_held.empty()) {
                more = take(std::string_view(data - bytes - 1, bytes), bytes > kMaxLineBytes);
            } else {
                Hold(data - bytes - 1, bytes);
                more = take(std::string_view(m_held).substr(0, kMaxLineBytes), m_held.size() > kMaxLineBytes);
                m_held.clear();
            }
            if (!more)
                return false;
        }
        return true;
    }

    // Whether a line has begun that has not ended yet.
    bool Holding() const { return !m_held.empty(); }
    void Clear() { m_held.clear(); }

private:
    // At most one byte past the cap: enough to know that the line is too long.
    void Hold(const char* data, std::size_t bytes)
    {
        if (m_held.size() <= kMaxLineBytes)
            m_held.append(data, std::min(bytes, kMaxLineBytes + 1 - m_held.size()));
    }

    std::string m_held;
};

} // namespace vesk
