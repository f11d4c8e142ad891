/*
 * Reads files without waiting on anything but a regular file. RegularFileForReading opens without
 * blocking, checks the type on the descriptor itself and keeps it until destruction; ReadSmallFile
 * then reads through that same descriptor, so what was checked is what is read.
 */
#include "measurement/log/small_file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vesk {

RegularFileForReading::~RegularFileForReading()
{
    if (m_fd >= 0)
        ::close(m_fd); // read only: nothing to lose
}

bool RegularFileForReading::Open(const std::string& path, std::string* reason)
{
    // An object can be opened again: the earlier descriptor is closed first, and a failed attempt
    // leaves m_fd at -1.
    if (m_fd >= 0)
        ::close(m_fd);
    // O_NOCTTY: a terminal named here must not become the process's own.
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (m_fd < 0) {
        *reason = std::strerror(errno);
        return false;
    }
    struct stat status {};
    const bool known = ::fstat(m_fd, &status) == 0;
    if (!known || !S_ISREG(status.st_mode)) {
        *reason = known ? "not a regular file" : std::strerror(errno);
        ::close(m_fd); // read only: nothing to lose
        m_fd = -1;
        return false;
    }
    m_size = static_cast<std::uint64_t>(status.st_size);
    m_device = static_cast<std::uint64_t>(status.st_dev);
    m_inode = static_cast<std::uint64_t>(status.st_ino);
    return true;
}

bool NothingAt(const std::string& path)
{
    struct stat status {};
    // lstat looks at a link itself, so a broken one counts as something. Other errors, such as a
    // folder that may not be searched, give false because absence is not proven.
    return ::lstat(path.c_str(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

bool ReadSmallFile(const std::string& path, std::size_t maxBytes, SmallFile* file, std::string* reason)
{
    RegularFileForReading opened;
    if (!opened.Open(path, reason))
        return false;
    // One byte past the cap tells whether there is more.
    std::string bytes;
    // The size is only a hint for the reservation; reading goes on to the end of the file or past
    // the cap.
    bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(opened.Size(), maxBytes) + 1));
    char chunk[4096];
    while (bytes.size() <= maxBytes) {
        // With a cap of 10, at most 11 bytes are read; the eleventh makes whole false and is then
        // dropped.
        const std::size_t want = std::min(sizeof chunk, maxBytes + 1 - bytes.size());
        const ssize_t got = ::read(opened.Descriptor(), chunk, want);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            *reason = std::strerror(errno);
            return false;
        }
        if (got == 0)
            break;
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    file->whole = bytes.size() <= maxBytes;
    if (!file->whole)
        bytes.resize(maxBytes);
    file->bytes = std::move(bytes);
    return true;
}

} // namespace vesk
