#pragma once
// A data log and a run record that cost nothing: for figures of the run
// itself, without the disk's flushes.
#include "measurement/log/log_storage.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk::bench {

// A disk that takes every write and keeps none: the run's counts are what
// matter, and how many writes reach it (the run record's rewrites, say).
class NullLogStorage final : public ILogStorage {
public:
    int writes = 0;

    FileKind KindOf(const std::string&) override { return FileKind::Regular; }
    std::string FinalPath(const std::string& path) override { return path; }
    bool Open(const std::string&, std::string*) override { return true; }
    bool Size(std::uint64_t* bytes, std::string*) override { return (*bytes = m_size, true); }
    bool Write(std::string_view data, std::string*) override { return (++writes, m_size += data.size(), true); }
    bool Truncate(std::uint64_t bytes, std::string*) override { return (m_size = bytes, true); }
    bool Sync(std::string*) override { return true; }
    bool Close(std::string*) override { return true; }
    bool Remove(const std::string&, std::string*) override { return true; }
    bool Rename(const std::string&, const std::string&, std::string*) override { return true; }
    bool RenameToFreeName(const std::string&, const std::string&, std::string*) override { return true; }
    bool SyncFolder(const std::string&, std::string*) override { return true; }
    bool OpenNew(const std::string& target, std::string* made, std::string*) override
    {
        return (*made = target + ".tmp", true);
    }
    bool LockLog(const std::string&, std::string*, std::string*) override { return true; }
    void UnlockLog() override {}
    std::string LockNotice() override { return {}; }

private:
    std::uint64_t m_size = 0;
};

} // namespace vesk::bench
