#include "measurement/log/log_lock.h"

#include "common/printable_name.h"
#include "measurement/log/file_holder.h"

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
// A process id and a line end are all a lock file holds; anything longer
// is someone's data.
constexpr std::size_t kMaxLockBytes = 24;

std::string ReadText(int fd)
{
    char buffer[kMaxLockBytes + 1] = {};
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    return std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

std::string Trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

// What a lock file of ours can hold: nothing yet (a writer that died
// between making it and writing its id) or a process id.
bool HoldsOnlyAPid(int fd)
{
    const std::string text = ReadText(fd);
    if (text.size() > kMaxLockBytes)
        return false;
    const std::string pid = Trimmed(text);
    return pid.find_first_not_of("0123456789") == std::string::npos;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The file at path is still the one open as fd: not removed or replaced
// by a holder that ended while we waited, or by anyone since.
bool StillInPlace(int fd, const std::string& path)
{
    struct stat open {}, named {};
    return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 && SameFile(open, named);
}

bool Fail(std::string* error)
{
    *error = std::strerror(errno);
    return false;
}

// Opens what is at the lock's name without following a link or waiting on
// a FIFO, and makes sure it is a file that can be a lock of ours. -1 with
// the reason otherwise, leaving the file as it is.
int OpenExistingLock(const std::string& path, const std::string& logPath, std::string* error)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ELOOP)
            *error = "a symbolic link, not a lock: remove it to write " + PrintableName(logPath);
        else if (errno == ENXIO)
            *error = "not a regular file, not a lock: remove it to write " + PrintableName(logPath);
        else
            Fail(error);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        Fail(error);
    } else if (!S_ISREG(info.st_mode)) {
        *error = "not a regular file, not a lock: remove it to write " + PrintableName(logPath);
    } else if (info.st_nlink != 1) {
        *error = "a file with other names, not a lock: remove it to write " + PrintableName(logPath);
    } else if (!HoldsOnlyAPid(fd)) {
        *error = "a file with other data, not a lock: move it away to write " + PrintableName(logPath);
    } else {
        return fd;
    }
    ::close(fd);
    return -1;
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
    std::string holder;
    const int fd = ::open(LockPathFor(logPath).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_SH | LOCK_NB) != 0 &&
            errno == EWOULDBLOCK)
            holder = DescribeHolder(Trimmed(ReadText(fd)));
        ::close(fd); // lets go of a shared lock, if it was taken
    }
    if (!holder.empty())
        return holder;
    // Another name of the same file may be the one being written.
    struct stat log {};
    if (::stat(logPath.c_str(), &log) != 0 || !S_ISREG(log.st_mode))
        return {};
    const std::optional<std::string> pid = FileLockedBy(log.st_dev, log.st_ino);
    return pid ? DescribeHolder(*pid) : std::string();
}

LogLock::~LogLock()
{
    Release();
}

bool LogLock::Take(const std::string& logPath, std::string* refused, std::string* error)
{
    Release();
    m_logPath = logPath;
    m_path = LockPathFor(logPath);
    *refused = m_path;
    bool elsewhere = false;
    if (!TakeLockFile(error, &elsewhere)) {
        if (elsewhere)
            *refused = logPath;
        return false;
    }
    // A log that is not there yet is locked when the first append makes it.
    const int fd = ::open(logPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return true;
    const bool locked = LockTheLog(fd, error);
    ::close(fd); // the lock stays with its own descriptor
    if (locked)
        return true;
    *refused = logPath;
    Release();
    return false;
}

bool LogLock::TakeLockFile(std::string* error, bool* elsewhere)
{
    *elsewhere = false;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        int fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0 && errno != EEXIST) {
            // No folder: the log cannot be made either, and is the name to show.
            *elsewhere = errno == ENOENT;
            return Fail(error);
        }
        if (fd < 0 && (fd = OpenExistingLock(m_path, m_logPath, error)) < 0) {
            if (errno == ENOENT) // its holder ended and removed it meanwhile
                continue;
            return false;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int why = errno;
            const std::string holder = Trimmed(ReadText(fd));
            ::close(fd);
            *elsewhere = why == EWOULDBLOCK;
            *error = *elsewhere ? PrintableName(m_logPath) + " is being written by " + DescribeHolder(holder)
                                : std::string(std::strerror(why));
            return false;
        }
        if (!StillInPlace(fd, m_path)) {
            ::close(fd);
            continue;
        }
        // Only a file that holds a process id, or that we just made, is
        // emptied here.
        const std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
            Fail(error);
            ::unlink(m_path.c_str()); // ours, locked and still in place
            ::close(fd);
            return false;
        }
        m_fd = fd;
        m_taken = true;
        return true;
    }
    *error = PrintableName(m_logPath) + " is being written by another process";
    *elsewhere = true;
    return false;
}

bool LogLock::LockTheLog(int fd, std::string* error)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return Fail(error);
    // A descriptor of our own: the one given is closed after each append.
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0)
        return Fail(error);
    if (::flock(own, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        ::close(own);
        if (why != EWOULDBLOCK) {
            errno = why;
            return Fail(error);
        }
        const std::optional<std::string> pid = FileLockedBy(info.st_dev, info.st_ino);
        *error = PrintableName(m_logPath) + " is being written by " + DescribeHolder(pid.value_or(std::string()));
        return false;
    }
    LetGoOfTheLog();
    m_logFd = own;
    m_logDevice = static_cast<std::uint64_t>(info.st_dev);
    m_logInode = static_cast<std::uint64_t>(info.st_ino);
    return true;
}

bool LogLock::Confirm(int fd, std::string* notice, std::string* error)
{
    notice->clear();
    if (!m_taken)
        return true; // no lock was asked for
    struct stat log {};
    if (::fstat(fd, &log) != 0)
        return Fail(error);
    const bool sameLog = m_logFd >= 0 && static_cast<std::uint64_t>(log.st_dev) == m_logDevice &&
                         static_cast<std::uint64_t>(log.st_ino) == m_logInode;
    if (!sameLog) {
        const bool hadOne = m_logFd >= 0;
        if (!LockTheLog(fd, error))
            return false;
        if (hadOne)
            *notice = PrintableName(m_logPath) + " is a new file; its lock was taken again";
    }
    if (m_fd >= 0 && StillInPlace(m_fd, m_path))
        return true;
    // Removed or replaced by someone: the lock of the log itself still
    // keeps other writers out, so only another holder of the lock file
    // stops this one.
    const bool firstLoss = m_fd >= 0;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    bool elsewhere = false;
    std::string why;
    if (TakeLockFile(&why, &elsewhere)) {
        if (notice->empty()) // a new log comes without its lock file: said once
            *notice = PrintableName(m_path) + " was removed or replaced; the lock was taken again";
        return true;
    }
    if (elsewhere) {
        *error = why;
        return false;
    }
    if (firstLoss)
        *notice = (notice->empty() ? "" : *notice + "; ") + PrintableName(m_path) + " cannot be made again: " + why;
    return true;
}

void LogLock::Release()
{
    m_taken = false;
    if (m_fd >= 0) {
        // Removed before the lock goes, so that no one takes a lock on a file
        // that is about to vanish (the next taker checks it is still in
        // place); never a file that took its name since.
        if (StillInPlace(m_fd, m_path))
            ::unlink(m_path.c_str());
        ::close(m_fd);
        m_fd = -1;
    }
    LetGoOfTheLog();
}

void LogLock::LetGoOfTheLog()
{
    if (m_logFd >= 0)
        ::close(m_logFd);
    m_logFd = -1;
    m_logDevice = m_logInode = 0;
}

} // namespace vesk
