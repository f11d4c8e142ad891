#pragma once
// A data log and a run record that cost nothing: for figures of the run
// itself, without the disk's flushes.
#include "measurement/log/log_storage.h"
#include "measurement/record/run_record_file.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk::bench {

// A log that takes every line and keeps none: the run's counts are what matter.
class NullLogStorage final : public ILogStorage {
public:
    FileKind KindOf(const std::string&) override { return FileKind::Regular; }
    bool Open(const std::string&, std::string*) override { return true; }
    bool Size(std::uint64_t* bytes, std::string*) override { return (*bytes = m_size, true); }
    bool Write(std::string_view data, std::string*) override { return (m_size += data.size(), true); }
    bool Truncate(std::uint64_t bytes, std::string*) override { return (m_size = bytes, true); }
    bool Sync(std::string*) override { return true; }
    bool Close(std::string*) override { return true; }
    bool Remove(const std::string&, std::string*) override { return true; }
    bool SyncFolder(const std::string&, std::string*) override { return true; }

private:
    std::uint64_t m_size = 0;
};

// Counts rewrites and does nothing else.
class CountingSteps final : public IRecordSteps {
public:
    int writes = 0;
    bool WriteFile(const std::string&, std::string_view, std::string*) override { return (++writes, true); }
    bool FlushFile(std::string*) override { return true; }
    bool Rename(const std::string&, const std::string&, std::string*) override { return true; }
    bool FlushFolder(const std::string&, std::string*) override { return true; }
    void Discard(const std::string&) override {}
};

} // namespace vesk::bench
