#pragma once
// A folder in memory on a disk that can fill up, lose its directory, fail
// at any one call, or stop the program in the middle of one (a crash, a
// power cut); it records every call.
#include "measurement/log/log_storage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vesk::test {

class FakeLogStorage final : public ILogStorage {
public:
    // Thrown by the call named in `stopping`: the program ends there.
    struct Stopped {};

    std::map<std::string, std::string> files; // each file's bytes on the disk, by path
    FileKind kind = FileKind::Regular;  // Stream: every path names a device or FIFO
    std::string openError;              // when set, Open fails with it (no directory, locked)
    std::string failing;                // a call ("Size", "Sync", "Rename", ...) that fails with an I/O error
    std::string stopping;               // the program stops inside this call; a Write takes half its bytes
    std::vector<std::string> calls;     // "Open", "Size", "Write", "Truncate", "Sync", "Close", ...
    std::size_t spaceLeft = std::numeric_limits<std::size_t>::max(); // bytes the disk still takes
    bool closeFails = false;            // Close fails after handing on the bytes
    int truncateFailures = 0;           // so many Truncate calls fail from now on
    std::vector<std::string> writes;    // the data of every Write, in order
    std::string openedPath;
    bool isOpen = false;
    bool removed = false;
    std::string lockHolder;             // when set, another process writes the log: "process 4242 (vesk)"
    int madeFiles = 0;                  // files made by OpenNew so far
    std::string lockNotice;             // said once by the next LockNotice
    std::string lockedPath;             // the log this one holds the lock of; empty: none

    bool LockLog(const std::string& path, std::string* refused, std::string* error) override
    {
        *refused = path;
        if (!lockHolder.empty())
            return Fail(path + " is being written by " + lockHolder, error);
        lockedPath = path;
        return true;
    }
    void UnlockLog() override
    {
        lockedPath.clear();
    }
    std::string LockNotice() override { return std::exchange(lockNotice, std::string()); }

    FileKind KindOf(const std::string& path) override
    {
        if (kind == FileKind::Stream)
            return kind;
        return files.count(path) != 0 ? FileKind::Regular : FileKind::Missing;
    }
    std::string FinalPath(const std::string& path) override { return path; } // no links here
    bool Open(const std::string& path, std::string* error) override
    {
        calls.push_back("Open");
        if (!openError.empty())
            return Fail(openError, error);
        if (Trouble("Open"))
            return Fail("Input/output error", error);
        (void)files[path]; // made when missing
        openedPath = path;
        isOpen = true;
        return true;
    }
    // Names as the real one makes them, counted instead of drawn.
    bool OpenNew(const std::string& target, std::string* made, std::string* error) override
    {
        calls.push_back("OpenNew");
        if (Trouble("OpenNew"))
            return Fail("Input/output error", error);
        std::string name;
        for (int n = ++madeFiles; files.count(name = target + "." + std::to_string(n) + ".tmp") != 0; ++n) {
        }
        *made = name;
        files[name];
        openedPath = name;
        isOpen = true;
        return true;
    }
    bool Size(std::uint64_t* bytes, std::string* error) override
    {
        calls.push_back("Size");
        if (Trouble("Size"))
            return Fail("Input/output error", error);
        *bytes = Opened().size();
        return true;
    }
    // Like a file system that runs out in the middle of a write: the bytes that fit stay.
    bool Write(std::string_view data, std::string* error) override
    {
        calls.push_back("Write");
        writes.emplace_back(data);
        if (stopping == "Write") {
            Opened().append(data.substr(0, data.size() / 2));
            throw Stopped{};
        }
        if (failing == "Write")
            return Fail("Input/output error", error);
        const std::size_t taken = std::min(data.size(), spaceLeft);
        Opened().append(data.substr(0, taken));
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
        if (Trouble("Truncate"))
            return Fail("Input/output error", error);
        std::string& file = Opened();
        if (bytes < file.size() && spaceLeft != std::numeric_limits<std::size_t>::max())
            spaceLeft += file.size() - bytes;
        file.resize(bytes);
        return true;
    }
    bool Sync(std::string* error) override
    {
        calls.push_back("Sync");
        return !Trouble("Sync") || Fail("Input/output error", error);
    }
    bool Close(std::string* error) override
    {
        calls.push_back("Close");
        if (stopping == "Close")
            throw Stopped{};
        isOpen = false;
        return (!closeFails && failing != "Close") || Fail("Input/output error", error);
    }
    bool Remove(const std::string& path, std::string*) override
    {
        calls.push_back("Remove");
        removed = true;
        files.erase(path);
        return true;
    }
    // Whole or not at all, as the system's rename.
    bool Rename(const std::string& from, const std::string& to, std::string* error) override
    {
        calls.push_back("Rename");
        if (Trouble("Rename"))
            return Fail("Input/output error", error);
        files[to] = files[from];
        files.erase(from);
        return true;
    }
    bool RenameToFreeName(const std::string& from, const std::string& to, std::string* error) override
    {
        if (files.count(to) != 0)
            return Fail("File exists", error);
        return Rename(from, to, error);
    }
    bool SyncFolder(const std::string&, std::string* error) override
    {
        calls.push_back("SyncFolder");
        return !Trouble("SyncFolder") || Fail("Input/output error", error);
    }

    // The disk back with room for everything, and the program running on.
    void Recover()
    {
        openError.clear();
        spaceLeft = std::numeric_limits<std::size_t>::max();
        closeFails = false;
        failing.clear();
        stopping.clear();
        truncateFailures = 0;
    }

private:
    std::string& Opened() { return files[openedPath]; }
    // True when the call fails; throws when the program stops in it.
    bool Trouble(const char* call) const
    {
        if (stopping == call)
            throw Stopped{};
        return failing == call;
    }
    static bool Fail(const std::string& reason, std::string* error)
    {
        *error = reason;
        return false;
    }
};

} // namespace vesk::test
