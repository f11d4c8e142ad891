/*
 * Prints messages as prefixed lines, and compares standard error's device and inode with
 * JOURNAL_STREAM to tell whether it is the journal.
 */
#include "app/headless/error_stream.h"

#include <cinttypes>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace vesk {

bool StderrIsJournal()
{
    const char* stream = std::getenv("JOURNAL_STREAM");
    if (stream == nullptr)
        return false;
    std::uintmax_t device = 0;
    std::uintmax_t inode = 0;
    struct stat status {};
    // Both decimal numbers must parse, as in "8:1234"; otherwise the stream counts as plain.
    if (std::sscanf(stream, "%" SCNuMAX ":%" SCNuMAX, &device, &inode) != 2 ||
        ::fstat(STDERR_FILENO, &status) != 0)
        return false;
    return status.st_dev == device && status.st_ino == inode;
}

void ErrorStream::Say(Priority priority, const std::string& text) const
{
    // An Error line starts "<3>vesk: " in the journal.
    if (m_journal)
        std::fprintf(m_file, "<%d>", static_cast<int>(priority));
    std::fprintf(m_file, "vesk: %s\n", text.c_str());
    std::fflush(m_file);
}

} // namespace vesk
