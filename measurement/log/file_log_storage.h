#pragma once
#include "measurement/log/log_lock.h"
#include "measurement/log/log_storage.h"

#include <utility>

namespace vesk {

// The data log's file through the system's own file calls (POSIX): each
// Write goes to the file system at once, so its failure is seen at the line
// that caused it, and Sync is fdatasync. A FIFO or device is opened without
// blocking and written like any file; a socket is connected to. A write to
// a reader that went away fails with EPIPE where the program ignores SIGPIPE,
// as every program's main() does (common/broken_pipe.h).
class FileLogStorage final : public ILogStorage {
public:
    FileLogStorage() = default;
    ~FileLogStorage() override;
    FileLogStorage(const FileLogStorage&) = delete;
    FileLogStorage& operator=(const FileLogStorage&) = delete;

    FileKind KindOf(const std::string& path) override;
    std::string FinalPath(const std::string& path) override;
    bool Open(const std::string& path, std::string* error) override;
    bool OpenNew(const std::string& target, std::string* made, std::string* error) override;
    bool Size(std::uint64_t* bytes, std::string* error) override;
    bool Write(std::string_view data, std::string* error) override;
    bool Truncate(std::uint64_t bytes, std::string* error) override;
    bool Sync(std::string* error) override;
    bool Close(std::string* error) override;
    bool Remove(const std::string& path, std::string* error) override;
    bool Rename(const std::string& from, const std::string& to, std::string* error) override;
    bool RenameToFreeName(const std::string& from, const std::string& to, std::string* error) override;
    bool SyncFolder(const std::string& path, std::string* error) override;
    bool LockLog(const std::string& path, std::string* refused, std::string* error) override
    {
        return m_lock.Take(path, refused, error);
    }
    void UnlockLog() override { m_lock.Release(); }
    std::string LockNotice() override { return std::exchange(m_lockNotice, std::string()); }

private:
    int m_fd = -1;
    LogLock m_lock;
    std::string m_lockNotice;
};

} // namespace vesk
