#include "measurement/log/file_log_storage.h"

#include "measurement/log/final_path.h"
#include "measurement/log/unique_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vesk {
namespace {

bool Fail(std::string* error)
{
    *error = std::strerror(errno);
    return false;
}

// A socket file cannot be opened, only connected to.
int ConnectSocket(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return -1;
    }
    return fd;
}

} // namespace

FileLogStorage::~FileLogStorage()
{
    if (m_fd >= 0)
        ::close(m_fd); // only after a caller skipped Close
}

FileKind FileLogStorage::KindOf(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT ? FileKind::Missing : FileKind::Regular; // opening tells why
    // A folder counts as a file: opening it refuses it with its reason.
    // Everything else that is no file on a disk (a terminal, a FIFO, a
    // socket, a disk's own device) takes bytes as they come.
    return S_ISREG(info.st_mode) || S_ISDIR(info.st_mode) ? FileKind::Regular : FileKind::Stream;
}

std::string FileLogStorage::FinalPath(const std::string& path)
{
    return FinalPathOf(path);
}

bool FileLogStorage::Open(const std::string& path, std::string* error)
{
    if (m_fd >= 0)
        ::close(m_fd);
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) {
        m_fd = ConnectSocket(path);
        return m_fd >= 0 || Fail(error);
    }
    // The log is the file the user named, not a name Vesk chose beside it:
    // a link there is the user's way to it, and the file is opened, not
    // made new (a continued run appends to it). No O_EXCL|O_NOFOLLOW, then;
    // a Start asks before emptying a file that holds data, and every append
    // confirms below that the file is still the run's own.
    // O_APPEND: each write lands at the end of the file as it is then, even
    // when another program has written to it meanwhile. O_NONBLOCK only for
    // the opening: a FIFO without a reader is refused at once instead of
    // holding the run; writes block as usual.
    m_fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (m_fd < 0)
        return Fail(error);
    const int flags = ::fcntl(m_fd, F_GETFL);
    if (flags < 0 || ::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const bool failed = Fail(error);
        ::close(m_fd);
        m_fd = -1;
        return failed;
    }
    // Every append asks whether the log is still ours alone: its lock file
    // may have been deleted, or the log moved away and made anew.
    std::string notice;
    if (m_lock.Held() && path == m_lock.LogPath() && !m_lock.Confirm(m_fd, &notice, error)) {
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    if (!notice.empty())
        m_lockNotice = notice;
    return true;
}

bool FileLogStorage::OpenNew(const std::string& target, std::string* made, std::string* error)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = MakeFileBeside(target, made);
    return m_fd >= 0 || Fail(error);
}

bool FileLogStorage::Size(std::uint64_t* bytes, std::string* error)
{
    struct stat info {};
    if (::fstat(m_fd, &info) != 0)
        return Fail(error);
    *bytes = static_cast<std::uint64_t>(info.st_size);
    return true;
}

bool FileLogStorage::Write(std::string_view data, std::string* error)
{
    while (!data.empty()) {
        // A short count means the file system took only the first bytes
        // (the disk filled up); asking for the rest brings back its reason.
        const ssize_t written = ::write(m_fd, data.data(), data.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return Fail(error);
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool FileLogStorage::Truncate(std::uint64_t bytes, std::string* error)
{
    return ::ftruncate(m_fd, static_cast<off_t>(bytes)) == 0 || Fail(error);
}

bool FileLogStorage::Sync(std::string* error)
{
    int result;
    do
        result = ::fdatasync(m_fd);
    while (result != 0 && errno == EINTR);
    return result == 0 || Fail(error);
}

bool FileLogStorage::Close(std::string* error)
{
    const int fd = m_fd;
    m_fd = -1;
    // On Linux the descriptor is gone even when close reports EINTR.
    return ::close(fd) == 0 || Fail(error);
}

bool FileLogStorage::Remove(const std::string& path, std::string* error)
{
    return ::unlink(path.c_str()) == 0 || Fail(error);
}

bool FileLogStorage::Rename(const std::string& from, const std::string& to, std::string* error)
{
    // Only the read, write and execute bits: ownership stays ours.
    struct stat info {};
    if (::stat(to.c_str(), &info) == 0 && ::chmod(from.c_str(), info.st_mode & 0777) != 0)
        return Fail(error);
    return ::rename(from.c_str(), to.c_str()) == 0 || Fail(error);
}

bool FileLogStorage::RenameToFreeName(const std::string& from, const std::string& to, std::string* error)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return Fail(error);
    // A file system without the no-replace rename: a second name, which
    // fails as well when the name is taken, then the first one goes.
    if (::link(from.c_str(), to.c_str()) != 0)
        return Fail(error);
    (void)::unlink(from.c_str()); // at worst our temporary stays beside it
    return true;
}

bool FileLogStorage::SyncFolder(const std::string& path, std::string* error)
{
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Fail(error);
    const bool synced = ::fsync(fd) == 0 || Fail(error);
    ::close(fd); // read-only: nothing of ours to lose
    return synced;
}

} // namespace vesk
