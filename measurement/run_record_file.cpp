/*
 * Replaces a file so that its name leads to either the old content or the new, not to a
 * half-written mix. ReplaceFile writes a temporary beside the target, flushes it, renames it over
 * the target and then flushes the folder. The steps share one descriptor: WriteFile opens it,
 * FlushFile closes it, and Discard or the destructor closes it when a step between them failed.
 */
#include "measurement/run_record_file.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vesk {
namespace {

// Call it straight after the failed call, before anything else can change errno.
bool Failed(std::string* error)
{
    *error = std::strerror(errno);
    return false;
}

} // namespace

FileRecordSteps::~FileRecordSteps()
{
    if (m_fd >= 0)
        (void)::close(m_fd); // only after a failed step, whose reason is out already
}

bool FileRecordSteps::WriteFile(const std::string& path, std::string_view data, std::string* error)
{
    m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (m_fd < 0)
        return Failed(error);
    // A write may take only part of the data, so the rest is offered again until none is left.
    while (!data.empty()) {
        const ssize_t written = ::write(m_fd, data.data(), data.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return Failed(error);
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool FileRecordSteps::FlushFile(std::string* error)
{
    const bool synced = ::fdatasync(m_fd) == 0;
    // Closing may overwrite errno, and the sync's error, being the first, is the one to report.
    const int syncErrno = errno;
    const bool closed = ::close(m_fd) == 0;
    // Forgotten even when the close failed, so that neither Discard nor the destructor closes the
    // number again.
    m_fd = -1;
    if (!synced)
        errno = syncErrno;
    return synced && closed ? true : Failed(error);
}

bool FileRecordSteps::Rename(const std::string& from, const std::string& to, std::string* error)
{
    return ::rename(from.c_str(), to.c_str()) == 0 ? true : Failed(error);
}

bool FileRecordSteps::FlushFolder(const std::string& path, std::string* error)
{
    // The rename changes the folder's entry, which syncing the file alone does not cover.
    const std::string folder = QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Failed(error);
    const bool synced = ::fsync(fd) == 0;
    const int syncErrno = errno;
    (void)::close(fd); // read-only: nothing of ours is lost if it fails
    errno = syncErrno;
    return synced ? true : Failed(error);
}

void FileRecordSteps::Discard(const std::string& path)
{
    if (m_fd >= 0) {
        (void)::close(m_fd); // the file goes next
        m_fd = -1;
    }
    (void)::unlink(path.c_str()); // a stale temporary is emptied by the next write anyway
}

bool ReplaceFile(IRecordSteps& steps, const std::string& path, std::string_view data, std::string* error)
{
    const std::string temporary = path + ".tmp";
    // The flush must come before the rename, or a crash could leave the final name on data that
    // never reached the disk.
    if (steps.WriteFile(temporary, data, error) && steps.FlushFile(error) && steps.Rename(temporary, path, error))
        return steps.FlushFolder(path, error);
    // Reached only while the target is still the old file; once renamed, there is no temporary
    // left to remove.
    steps.Discard(temporary);
    return false;
}

} // namespace vesk
