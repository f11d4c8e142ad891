#pragma once
// Who holds a lock on a file, by the file's identity rather than a name.
#include <optional>
#include <string>
#include <sys/types.h>

namespace vesk {

// The process id ("12345") of the process that holds a flock on the file
// with this device and inode, as the system lists its locks; none when no
// process does or the system does not tell.
std::optional<std::string> FileLockedBy(dev_t device, ino_t inode);

// The same, read from a listing in the form of /proc/locks.
std::optional<std::string> FileLockedBy(const std::string& listing, dev_t device, ino_t inode);

} // namespace vesk
