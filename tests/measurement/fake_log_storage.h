#pragma once
// A data log file in memory on a disk that can fill up, lose its directory,
// fail to flush or close, and recover; it records every call.
#include "measurement/log/log_storage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::test {

class FakeLogStorage final : public ILogStorage {
public:
    std::string file;                  // the file's bytes on the disk
    FileKind kind = FileKind::Regular; // what the path names
    std::string openError;             // when set, Open fails with it (no directory, locked)
    std::string failing;               // a call ("Size", "Sync", ...) that fails with an I/O error
    std::vector<std::string> calls;    // "Open", "Size", "Write", "Truncate", "Sync", "Close", ...
    std::size_t spaceLeft = std::numeric_limits<std::size_t>::max(); // bytes the disk still takes
    bool closeFails = false;           // Close fails after handing on the bytes
    int truncateFailures = 0;          // so many Truncate calls fail from now on
    std::vector<std::string> writes;   // the data of every Write, in order
    std::string openedPath;
    bool isOpen = false;
    bool removed = false;

    FileKind KindOf(const std::string&) override { return kind; }
    bool Open(const std::string& path, std::string* error) override
    {
        calls.push_back("Open");
        if (!openError.empty())
            return Fail(openError, error);
        if (failing == "Open")
            return Fail("Input/output error", error);
        openedPath = path;
        isOpen = true;
        return true;
    }
    bool Size(std::uint64_t* bytes, std::string* error) override
    {
        calls.push_back("Size");
        if (failing == "Size")
            return Fail("Input/output error", error);
        *bytes = file.size();
        return true;
    }
    // Like a file system that runs out in the middle of a write: the bytes that fit stay.
    bool Write(std::string_view data, std::string* error) override
    {
        calls.push_back("Write");
        writes.emplace_back(data);
        if (failing == "Write")
            return Fail("Input/output error", error);
        const std::size_t taken = std::min(data.size(), spaceLeft);
        file.append(data.substr(0, taken));
        spaceLeft -= taken;
        return taken == data.size() || Fail("No space left on device", error);
    }
    bool Truncate(std::uint64_t bytes, std::string* error) override
    {
        calls.push_back("Truncate");
        if (truncateFailures > 0) {
            --truncateFailures;
            return Fail("Input/output error", error);
        }
        if (bytes < file.size() && spaceLeft != std::numeric_limits<std::size_t>::max())
            spaceLeft += file.size() - bytes;
        file.resize(bytes);
        return true;
    }
    bool Sync(std::string* error) override
    {
        calls.push_back("Sync");
        return failing != "Sync" || Fail("Input/output error", error);
    }
    bool Close(std::string* error) override
    {
        calls.push_back("Close");
        isOpen = false;
        return (!closeFails && failing != "Close") || Fail("Input/output error", error);
    }
    bool Remove(const std::string&, std::string*) override
    {
        calls.push_back("Remove");
        removed = true;
        file.clear();
        return true;
    }
    bool SyncFolder(const std::string&, std::string* error) override
    {
        calls.push_back("SyncFolder");
        return failing != "SyncFolder" || Fail("Input/output error", error);
    }

    // The disk back with room for everything.
    void Recover()
    {
        openError.clear();
        spaceLeft = std::numeric_limits<std::size_t>::max();
        closeFails = false;
        failing.clear();
        truncateFailures = 0;
    }

private:
    static bool Fail(const std::string& reason, std::string* error)
    {
        *error = reason;
        return false;
    }
};

} // namespace vesk::test
