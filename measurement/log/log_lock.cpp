#include "measurement/log/log_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vesk {
namespace {

// Takes a few tries at most: each retry means the holder removed the lock
// file between our opening and our lock.
constexpr int kTries = 5;

std::string ReadText(int fd)
{
    char buffer[64] = {};
    const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
    std::string text(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

// The file at path is still the one open as fd: not removed or replaced
// by a holder that ended while we waited.
bool StillInPlace(int fd, const std::string& path)
{
    struct stat open {}, named {};
    return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

} // namespace

std::string DescribeHolder(const std::string& pidText)
{
    if (pidText.empty())
        return "another process";
    std::string text = "process " + pidText;
    char name[64] = {};
    const int fd = ::open(("/proc/" + pidText + "/comm").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        const ssize_t n = ::read(fd, name, sizeof name - 1);
        ::close(fd);
        std::string comm(name, n > 0 ? static_cast<std::size_t>(n) : 0);
        if (!comm.empty() && comm.back() == '\n')
            comm.pop_back();
        if (!comm.empty())
            text += " (" + comm + ")";
    }
    return text;
}

std::string LockHolder(const std::string& logPath)
{
    const int fd = ::open(LockPathFor(logPath).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return {};
    std::string holder;
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        holder = DescribeHolder(ReadText(fd));
    ::close(fd); // lets go of a shared lock, if it was taken
    return holder;
}

LogLock::~LogLock()
{
    Release();
}

bool LogLock::Take(const std::string& logPath, std::string* error)
{
    Release();
    const std::string path = LockPathFor(logPath);
    for (int attempt = 0; attempt < kTries; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0) {
            *error = std::strerror(errno);
            return false;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int why = errno;
            const std::string holder = ReadText(fd);
            ::close(fd);
            *error = why == EWOULDBLOCK ? logPath + " is being written by " + DescribeHolder(holder)
                                        : std::string(std::strerror(why));
            return false;
        }
        if (!StillInPlace(fd, path)) {
            ::close(fd);
            continue;
        }
        const std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
            *error = std::strerror(errno);
            ::unlink(path.c_str());
            ::close(fd);
            return false;
        }
        m_fd = fd;
        m_path = path;
        return true;
    }
    *error = logPath + " is being written by another process";
    return false;
}

void LogLock::Release()
{
    if (m_fd < 0)
        return;
    // Removed before the lock goes, so that no one takes a lock on a file
    // that is about to vanish (the next taker checks it is still in place).
    ::unlink(m_path.c_str());
    ::close(m_fd);
    m_fd = -1;
}

} // namespace vesk
