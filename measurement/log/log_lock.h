#pragma once
// One writer per log, whatever its name: the log's own file is locked with
// flock, so that a symbolic link, a hard link or another spelling of its
// name meets the same lock; and a lock file beside it ("run.txt" ->
// "run.txt.lock") holds the writer's process id for people to see. The
// system frees both when the writer dies, however it dies (SIGKILL, a power
// cut).
#include "measurement/log/log_family.h"

#include <cstdint>
#include <string>

namespace vesk {

// "process 12345 (vesk)": the process id as the lock file gives it, and
// its name where the system tells it.
std::string DescribeHolder(const std::string& pidText);

// Who holds the lock of the log at logPath ("process 12345 (vesk)"); empty
// when no process does. Creates and removes nothing.
std::string LockHolder(const std::string& logPath);

// The lock of one log, held from Take to Release (or the object's end).
class LogLock {
public:
    LogLock() = default;
    ~LogLock();
    LogLock(const LogLock&) = delete;
    LogLock& operator=(const LogLock&) = delete;

    // Takes the lock of the log at logPath (a full path) and writes this
    // process's id into its lock file. The lock file is made new, or taken
    // over from a writer that ended when it holds nothing but a process id;
    // a link, a FIFO or a file with anything else at its name is refused
    // and left as it is. False with the file refused in *refused (the lock
    // file, or the log when another process writes it) and the reason: "LOG
    // is being written by process 12345 (vesk)", or the system's.
    bool Take(const std::string& logPath, std::string* refused, std::string* error);
    // At each opening of the log for an append, with the log open as fd:
    // the lock is still the lock of that file. When the lock file was
    // removed or replaced, or the log is a new file at its name, the lock
    // is taken again and *notice says so; false with the reason when
    // another process holds it.
    bool Confirm(int fd, std::string* notice, std::string* error);
    // Removes the lock file while still holding it, then lets go.
    void Release();
    bool Held() const { return m_taken; }
    // The log whose lock this is (as given to Take).
    const std::string& LogPath() const { return m_logPath; }

private:
    // *elsewhere: the log is the file to name (another process writes it,
    // or its folder is missing).
    bool TakeLockFile(std::string* error, bool* elsewhere);
    bool LockTheLog(int fd, std::string* error);
    void LetGoOfTheLog();

    bool m_taken = false;
    int m_fd = -1;      // the lock file; -1 while it cannot be made again
    int m_logFd = -1;   // the log's own file, flocked; -1 until the log exists
    std::uint64_t m_logDevice = 0;
    std::uint64_t m_logInode = 0;
    std::string m_path; // the lock file's
    std::string m_logPath;
};

} // namespace vesk
