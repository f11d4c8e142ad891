#include "measurement/log/log_extent.h"

#include "measurement/log/log_line.h"
#include "measurement/log/small_file_read.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace vesk {
namespace {

// Lines are some 30 bytes; this much of the tail holds hundreds of them,
// and a torn line far longer than any line.
constexpr std::uint64_t kTailBytes = 64 * 1024;

bool ReadAt(int fd, std::uint64_t at, std::size_t count, std::string* out)
{
    out->resize(count);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::pread(fd, out->data() + done, count - done, static_cast<off_t>(at + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    out->resize(done);
    return done == count;
}

} // namespace

LogExtent ExtentOfTail(const std::string& tail, std::uint64_t at, std::uint64_t size)
{
    LogExtent extent;
    extent.size = size;
    const std::string_view text(tail);
    std::size_t end = text.rfind("\r\n");
    if (end == std::string_view::npos) {
        // No line end in the tail: a whole file of one torn line, or a
        // tail that is no log at all, which is then not cut.
        extent.wholeBytes = at == 0 ? 0 : size;
        return extent;
    }
    extent.wholeBytes = at + end + 2;
    // The last line that reads as a log line, going back from the end.
    while (end != std::string_view::npos) {
        const std::size_t begin = end == 0 ? std::string_view::npos : text.rfind('\n', end - 1);
        const std::size_t from = begin == std::string_view::npos ? 0 : begin + 1;
        double seconds = 0.0, value = 0.0;
        if ((from > 0 || at == 0) && ParseLogLine(text.substr(from, end - from), seconds, value)) {
            extent.lastSeconds = seconds;
            return extent;
        }
        end = begin == std::string_view::npos || begin == 0 ? std::string_view::npos : text.rfind("\r\n", begin - 1);
    }
    return extent;
}

std::uint64_t CountLines(const std::string& path, std::uint64_t upTo)
{
    RegularFileForReading file;
    std::string reason; // a log that cannot be read holds no lines
    if (!file.Open(path, &reason))
        return 0;
    std::uint64_t lines = 0;
    std::string chunk;
    for (std::uint64_t at = 0; at < upTo; at += chunk.size()) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(upTo - at, 1 << 20));
        (void)ReadAt(file.Descriptor(), at, want, &chunk);
        if (chunk.empty())
            break;
        lines += static_cast<std::uint64_t>(std::count(chunk.begin(), chunk.end(), '\n'));
    }
    return lines;
}

LogExtent ReadLogExtent(const std::string& path)
{
    RegularFileForReading file;
    std::string reason; // a log that cannot be read reaches nowhere
    if (!file.Open(path, &reason))
        return {};
    const std::uint64_t size = file.Size();
    const std::uint64_t at = size > kTailBytes ? size - kTailBytes : 0;
    std::string tail;
    if (!ReadAt(file.Descriptor(), at, static_cast<std::size_t>(size - at), &tail))
        return {};
    return ExtentOfTail(tail, at, size);
}

} // namespace vesk
