#pragma once
// Files written whole: the run record, the held lines saved elsewhere, the
// picture of a run, an export. One writer for all of them.
#include "measurement/log/log_storage.h"

#include <string>
#include <string_view>

namespace vesk {

// What a symbolic link at the name means.
enum class AtALink {
    Follow,  // a file the user named: replaced behind its link, which stays
    Replace, // a file beside a log: the name itself is replaced and a link
             // planted there is never followed
    Keep,    // a new file beside a log: the name must be free, and whatever
             // is there (a file, a link) stays; Commit fails with "File exists"
};

// The new content of the file at path, written in parts and put in place at
// Commit. A file on a disk, or a new name, is replaced whole or not at all:
// the content goes to a file made beside it under a name of its own
// (unique_file.h), never one that was there, is flushed to the disk and
// closed, renamed over the name, and the folder flushed, so that a crash or
// a power cut at any point leaves the old file or the new one. Whatever is
// not committed is removed. A stream (device, FIFO, socket) is written as
// it is: a rename would put a file in its place. Opened at the first bytes.
class WholeFile {
public:
    WholeFile(ILogStorage& storage, std::string path, AtALink links = AtALink::Follow);
    ~WholeFile();
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    // False, with the system's reason, when a step fails; the file is then
    // abandoned.
    bool Write(std::string_view data, std::string* error);
    // When only the folder's flush fails, the new file is in place and this
    // is false.
    bool Commit(std::string* error);
    // The old file stays; the temporary one goes.
    void Abandon();

private:
    bool Open(std::string* error);
    bool Fail();

    ILogStorage& m_storage;
    std::string m_path;
    AtALink m_links;
    std::string m_target;    // where the content ends
    std::string m_temporary; // made for it; empty for a stream
    bool m_open = false;
};

// Makes data the whole of the file at path, as WholeFile does.
bool WriteWholeFile(ILogStorage& storage, const std::string& path, std::string_view data, std::string* error,
                    AtALink links = AtALink::Follow);

} // namespace vesk
