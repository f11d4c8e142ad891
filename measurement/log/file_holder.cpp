#include "measurement/log/file_holder.h"

#include "measurement/log/small_file_read.h"

#include <cstdio>
#include <sstream>
#include <sys/sysmacros.h>

namespace vesk {
namespace {

// A few hundred locks on a busy machine at some 70 bytes each.
constexpr std::size_t kMaxListing = std::size_t{1} << 20;

} // namespace

std::optional<std::string> FileLockedBy(const std::string& listing, dev_t device, ino_t inode)
{
    // "1: FLOCK  ADVISORY  WRITE 12345 08:02:1234567 0 EOF"; a waiter's
    // line has "->" after the number and holds nothing.
    char identity[64];
    std::snprintf(identity, sizeof identity, "%02x:%02x:%llu", major(device), minor(device),
                  static_cast<unsigned long long>(inode));
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string number, kind, advisory, mode, pid, file;
        if (!(words >> number >> kind >> advisory >> mode >> pid >> file) || kind != "FLOCK" || file != identity)
            continue;
        if (pid.find_first_not_of("0123456789") == std::string::npos)
            return pid;
    }
    return std::nullopt;
}

std::optional<std::string> FileLockedBy(dev_t device, ino_t inode)
{
    SmallFile file;
    std::string reason;
    if (!ReadSmallFile("/proc/locks", kMaxListing, &file, &reason))
        return std::nullopt; // not told: the caller says "another process"
    return FileLockedBy(file.bytes, device, inode);
}

} // namespace vesk
