#pragma once
#include "measurement/log/file_log_storage.h"

#include <string>
#include <string_view>

namespace vesk {

// The file steps that replace a run record. The real ones are the system's
// file calls; tests use steps that fail or stop at any one of them.
class IRecordSteps {
public:
    virtual ~IRecordSteps() = default;
    // Creates or empties the file and writes all of data into it.
    virtual bool WriteFile(const std::string& path, std::string_view data, std::string* error) = 0;
    // Puts the file's data on the disk, then closes it.
    virtual bool FlushFile(std::string* error) = 0;
    // Replaces to by from in one step: a reader sees one or the other.
    virtual bool Rename(const std::string& from, const std::string& to, std::string* error) = 0;
    // Puts the folder's names on the disk, so the rename survives a power cut.
    virtual bool FlushFolder(const std::string& path, std::string* error) = 0;
    // Clears away a temporary file after a failed step; its result is moot.
    virtual void Discard(const std::string& path) = 0;
};

// The real steps: the log's own file calls (write, fdatasync, close, the
// folder's fsync) and the system's rename.
class FileRecordSteps final : public IRecordSteps {
public:
    bool WriteFile(const std::string& path, std::string_view data, std::string* error) override;
    bool FlushFile(std::string* error) override;
    bool Rename(const std::string& from, const std::string& to, std::string* error) override;
    bool FlushFolder(const std::string& path, std::string* error) override;
    void Discard(const std::string& path) override;

private:
    FileLogStorage m_file;
    bool m_open = false;
};

// Replaces the file at path with data: a temporary file in the same folder
// (path + ".tmp") is written and flushed, renamed over path, and the folder
// flushed. A crash at any point leaves the old file or the new one, whole.
// False, with the system's reason, when a step fails.
bool ReplaceFile(IRecordSteps& steps, const std::string& path, std::string_view data, std::string* error);

} // namespace vesk
