#pragma once
// New files in folders that other people can write: a file Vesk makes gets a
// name no one chose before it, and is made, never opened. An existing file,
// link or FIFO of any name is never opened, emptied or followed.
#include <string>

namespace vesk {

// Makes a new empty regular file beside target ("run.txt.json" ->
// "run.txt.json.k3J9aQ.tmp") with O_CREAT|O_EXCL|O_NOFOLLOW, open for
// writing; its name in *made. -1 with errno when no file could be made.
int MakeFileBeside(const std::string& target, std::string* made);

} // namespace vesk
