#include "measurement/log/file_log_storage.h"

#include <cerrno>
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

std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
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
    if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode))
        return FileKind::Stream;
    return FileKind::Regular; // a folder among them: opening refuses it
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
    return true;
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
