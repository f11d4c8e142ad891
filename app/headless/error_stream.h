#pragma once
#include <cstdio>
#include <string>

namespace vesk {

// syslog priorities that journald reads from a "<N>" at the start of a line.
enum class Priority { Error = 3, Warning = 4, Notice = 5, Info = 6 };

// True when standard error is the journal: JOURNAL_STREAM names its device
// and inode. A child's inherited variable with stderr redirected elsewhere
// does not count.
bool StderrIsJournal();

// The program's messages on standard error, "vesk: TEXT" a line; with
// journal priorities when it goes to the journal, so that a failed Start
// shows as an error in journalctl and plain in a terminal.
class ErrorStream {
public:
    // Implicit: a plain stream where only a FILE is given.
    ErrorStream(std::FILE* file, bool journal = false) : m_file(file), m_journal(journal) {}

    void Say(Priority priority, const std::string& text) const;

private:
    std::FILE* m_file;
    bool m_journal;
};

} // namespace vesk
