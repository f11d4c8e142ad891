#include "measurement/log/unique_file.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace vesk {
namespace {

// Each try draws 36 bits; a name taken by another file (planted or a
// stale one) costs one more try, and so many taken in a row means the
// folder refuses us for another reason.
constexpr int kTries = 100;

std::string RandomPart()
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static thread_local std::mt19937_64 draw{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string part(6, 'x');
    for (char& c : part)
        c = kLetters[pick(draw)];
    return part;
}

} // namespace

int MakeFileBeside(const std::string& target, std::string* made)
{
    for (int attempt = 0; attempt < kTries; ++attempt) {
        const std::string name = target + "." + RandomPart() + ".tmp";
        // 0666 less the umask, as any file the user makes; a replaced file
        // keeps its own permissions (FileLogStorage::Rename).
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0) {
            *made = name;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

} // namespace vesk
