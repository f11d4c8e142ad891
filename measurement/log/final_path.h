#pragma once
// Where writing to a name lands: the one rule for the writer of whole files
// and for the check that an output is no input, so that both agree.
#include <string>

namespace vesk {

// The folder part of a path ("." for a bare name, "/" at the root).
std::string FolderOf(const std::string& path);

// The path that writing to path ends at: symbolic links followed by their
// text as far as they lead (a dangling one too, since writing through it
// makes its target). A link that cannot be read, or links in a loop, leave
// the path as named.
std::string FinalPathOf(const std::string& path);

} // namespace vesk
