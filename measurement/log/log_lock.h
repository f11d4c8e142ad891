#pragma once
// One writer per log: a lock file beside it ("run.txt" -> "run.txt.lock")
// holding the writer's process id, locked with flock so that the system
// frees it when the writer dies, however it dies (SIGKILL, a power cut).
#include "measurement/log/log_family.h"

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

    // Takes the lock of the log at logPath and writes this process's id
    // into it. False with the reason: "LOG is being written by process
    // 12345 (vesk)" when another process holds it, else the system's.
    bool Take(const std::string& logPath, std::string* error);
    // Removes the lock file while still holding it, then lets go.
    void Release();
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
    std::string m_path;
};

} // namespace vesk
