#include "measurement/log/log_extent.h"

#include "measurement/log/log_line.h"
#include "measurement/log/small_file_read.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace vesk {
namespace {

// Of bytes that are not cut, the first this many are kept to name them.
constexpr std::size_t kShownTailBytes = 48;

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

// What follows the last line end: cut only when it is the start of one
// line or NUL padding. startKnown: the bytes begin right after a line end,
// or at the start of the file (not somewhere inside a tail too long to read).
void ClassifyTail(std::string_view rest, bool startKnown, LogExtent* extent)
{
    if (rest.empty())
        return;
    const std::size_t text = rest.find_last_not_of('\0') + 1; // 0 when all NULs
    const std::string_view torn = rest.substr(0, text);
    if (startKnown && torn.find('\0') == std::string_view::npos && IsTornLogLine(torn)) {
        extent->padding = rest.size() - text;
        extent->tail = extent->padding > 0 ? LogExtent::Tail::Padding : LogExtent::Tail::TornLine;
        return;
    }
    extent->tail = LogExtent::Tail::Unknown;
    extent->tailBytes = std::string(rest.substr(0, kShownTailBytes));
}

} // namespace

LogExtent ExtentOfTail(const std::string& tail, std::uint64_t at, std::uint64_t size)
{
    LogExtent extent;
    extent.read = true;
    extent.size = size;
    const std::string_view text(tail);
    const std::size_t lastEnd = text.rfind('\n');
    const std::size_t after = lastEnd == std::string_view::npos ? 0 : lastEnd + 1;
    extent.wholeBytes = at + after;
    ClassifyTail(text.substr(after), lastEnd != std::string_view::npos || at == 0, &extent);
    // The last line that reads as a log line, going back from the end.
    for (std::size_t end = lastEnd; end != std::string_view::npos;) {
        const std::size_t begin = end == 0 ? std::string_view::npos : text.rfind('\n', end - 1);
        const std::size_t from = begin == std::string_view::npos ? 0 : begin + 1;
        double seconds = 0.0, value = 0.0;
        // A tail that starts inside a file starts in the middle of a line.
        if ((from > 0 || at == 0) && ParseLogLine(text.substr(from, end - from), seconds, value)) {
            extent.lastSeconds = seconds;
            break;
        }
        end = begin;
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
    // A log that cannot be read reaches nowhere.
    LogExtent unread;
    RegularFileForReading file;
    if (!file.Open(path, &unread.trouble)) {
        unread.missing = NothingAt(path);
        return unread;
    }
    const std::uint64_t size = file.Size();
    const std::uint64_t at = size > kLogTailBytes ? size - kLogTailBytes : 0;
    std::string tail;
    errno = 0;
    if (!ReadAt(file.Descriptor(), at, static_cast<std::size_t>(size - at), &tail)) {
        unread.trouble = errno != 0 ? std::strerror(errno) : "it is shorter than its size";
        return unread;
    }
    return ExtentOfTail(tail, at, size);
}

} // namespace vesk
