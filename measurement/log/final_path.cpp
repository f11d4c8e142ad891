#include "measurement/log/final_path.h"

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace vesk {
namespace {

// Symbolic links followed in a row before the path counts as a loop, as
// many as the system itself follows.
constexpr int kMaxLinks = 40;

} // namespace

std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FinalPathOf(const std::string& path)
{
    std::string at = path;
    for (int depth = 0; depth < kMaxLinks; ++depth) {
        struct stat info {};
        if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return at; // what is there, or nothing yet: written here
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(at.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) == target.size())
            return at; // a link that cannot be read is replaced as it is named
        target.resize(static_cast<std::size_t>(length));
        at = target.front() == '/' ? target : FolderOf(at) + "/" + target;
    }
    return path; // links in a loop: replaced as named, as opening it would fail
}

} // namespace vesk
