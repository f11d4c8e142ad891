#pragma once
// Files that the user names, read without being held by them: a FIFO, a
// device or a folder under a log's or a record's name is refused at once,
// with a reason, instead of blocking the caller until someone writes to it.
#include <cstddef>
#include <cstdint>
#include <string>

namespace vesk {

// A regular file open for reading, closed with the object. Opened without
// blocking (a FIFO without a writer is refused by the opening itself) and
// then asked what it is, so that a FIFO with a writer or a device is
// refused before a read could wait on it.
class RegularFileForReading {
public:
    RegularFileForReading() = default;
    ~RegularFileForReading();
    RegularFileForReading(const RegularFileForReading&) = delete;
    RegularFileForReading& operator=(const RegularFileForReading&) = delete;

    // False with the reason: the system's ("No such file or directory"), or
    // "not a regular file".
    bool Open(const std::string& path, std::string* reason);

    int Descriptor() const { return m_fd; }
    // As the file system had them at the opening.
    std::uint64_t Size() const { return m_size; } // bytes
    std::uint64_t Device() const { return m_device; }
    std::uint64_t Inode() const { return m_inode; }

private:
    int m_fd = -1;
    std::uint64_t m_size = 0;
    std::uint64_t m_device = 0;
    std::uint64_t m_inode = 0;
};

// The first bytes of a regular file, at most the cap; whole when they are
// all of it.
struct SmallFile {
    std::string bytes;
    bool whole = false;
};

// Nothing at all stands at path, not even a broken link: a file that could
// not be opened is then missing, not unreadable.
bool NothingAt(const std::string& path);

// Reads a regular file up to maxBytes; false with the reason (as Open
// gives it, or the failed read's) when it cannot.
bool ReadSmallFile(const std::string& path, std::size_t maxBytes, SmallFile* file, std::string* reason);

} // namespace vesk
