#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vesk {

// The file under the data log, one append at a time: open, read its length,
// write, cut back when a write failed, close. The real one is a file on disk;
// tests use one whose disk fills after a given number of bytes. Every call
// that can fail fills *error with the system's reason
// ("No space left on device").
class ILogStorage {
public:
    virtual ~ILogStorage() = default;
    // Opens the file for appending, creating it when it is missing.
    virtual bool Open(const std::string& path, std::string* error) = 0;
    // The length of the open file as the file system has it now, in bytes.
    virtual bool Size(std::uint64_t* bytes, std::string* error) = 0;
    // Appends all of data; false when any byte did not reach the file, which
    // may then end in the first bytes of it.
    virtual bool Write(std::string_view data, std::string* error) = 0;
    // Cuts the open file back to the given length in bytes.
    virtual bool Truncate(std::uint64_t bytes, std::string* error) = 0;
    // Hands anything still buffered to the file system and closes; false
    // when that failed, and the file is closed all the same.
    virtual bool Close(std::string* error) = 0;
};

} // namespace vesk
