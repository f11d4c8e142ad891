#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vesk {

// What a log's path names before it is opened.
enum class FileKind {
    Missing, // nothing there yet: opening creates a regular file
    Regular, // a file on a disk: sized, emptied, cut back and flushed
    Stream,  // a device, FIFO or socket: written to, never sized or cut
};

// The files under the data log, one append at a time: open, read its length,
// write, flush to the disk, cut back when a write failed, close; and under
// every file replaced whole (whole_file_writer.h), which renames. The real
// one is the file system; tests use a folder in memory whose disk fills
// after a given number of bytes. Every call that can fail fills *error with
// the system's reason ("No space left on device").
class ILogStorage {
public:
    virtual ~ILogStorage() = default;
    // The one place that tells a stream from a file on a disk.
    virtual FileKind KindOf(const std::string& path) = 0;
    // The path that writing to path ends at: symbolic links followed as far
    // as they lead, so that a file replaced whole stays behind its link.
    virtual std::string FinalPath(const std::string& path) = 0;
    // Opens the file for appending, creating it when it is missing.
    virtual bool Open(const std::string& path, std::string* error) = 0;
    // Makes a new empty file under a name of its own beside target, never
    // opening anything that was there (unique_file.h), and opens it for
    // writing; *made is its name.
    virtual bool OpenNew(const std::string& target, std::string* made, std::string* error) = 0;
    // The length of the open file as the file system has it now, in bytes.
    virtual bool Size(std::uint64_t* bytes, std::string* error) = 0;
    // Appends all of data; false when any byte did not reach the file, which
    // may then end in the first bytes of it.
    virtual bool Write(std::string_view data, std::string* error) = 0;
    // Cuts the open file back to the given length in bytes.
    virtual bool Truncate(std::uint64_t bytes, std::string* error) = 0;
    // Returns once what was written is on the disk itself, not only in the
    // system's cache, so that a power cut cannot take it.
    virtual bool Sync(std::string* error) = 0;
    // Closes the open file; false when the system reports a failure, and
    // the file is closed all the same.
    virtual bool Close(std::string* error) = 0;
    virtual bool Remove(const std::string& path, std::string* error) = 0;
    // Puts the file from in the place of to in one step (a reader sees one
    // or the other), with the permissions to had.
    virtual bool Rename(const std::string& from, const std::string& to, std::string* error) = 0;
    // Puts the file from at the name to, which must be free: false with
    // "File exists" when anything is there, which stays as it was.
    virtual bool RenameToFreeName(const std::string& from, const std::string& to, std::string* error) = 0;
    // Puts the folder's own record of the file (its name, its length) on
    // the disk, as Sync does for the data.
    virtual bool SyncFolder(const std::string& path, std::string* error) = 0;
    // Makes this the one writer of the log at path until UnlockLog (log_lock.h);
    // false, with the file refused in *refused (the log, or its lock file)
    // and the reason naming the process that writes it, when another
    // process does.
    virtual bool LockLog(const std::string& path, std::string* refused, std::string* error) = 0;
    virtual void UnlockLog() = 0;
    // Once, after an opening of the locked log found its lock gone and took
    // it again: what happened, for the user. Empty otherwise.
    virtual std::string LockNotice() = 0;
};

} // namespace vesk
