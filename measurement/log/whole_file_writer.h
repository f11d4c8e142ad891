#pragma once
// Files written whole: the run record, the held lines saved elsewhere, the
// picture of a run.
#include "measurement/log/log_storage.h"

#include <string>
#include <string_view>

namespace vesk {

// Makes data the whole of the file at path (symbolic links followed). A
// file on a disk, or a new name, is replaced whole or not at all: a
// temporary file beside it (TemporaryFileFor) is emptied, written, flushed
// to the disk and closed, renamed over it, and the folder flushed, so that
// a crash or a power cut at any point leaves the old file or the new one.
// After a failed step the temporary file is removed. A stream (device,
// FIFO, socket) is written as it is: a rename would put a file in its
// place. False, with the system's reason, when a step fails; when only the
// folder's flush fails, the new file is in place.
bool WriteWholeFile(ILogStorage& storage, const std::string& path, std::string_view data, std::string* error);

// Where the new content of path is written before the rename.
std::string TemporaryFileFor(const std::string& path);

} // namespace vesk
