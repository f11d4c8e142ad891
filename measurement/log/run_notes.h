#pragma once
// Notes on a run's timeline ("sample heated"), kept in LOG.notes beside the
// log: one line per note, SECONDS<TAB>ISO-8601<TAB>TEXT. The window and a
// shell may both add notes while a run writes its log, so each note is one
// appended, flushed write that no other writer can split.
#include "measurement/log/log_family.h"

#include <QDateTime>

#include <string>
#include <vector>

namespace vesk {

struct RunNote {
    double seconds = 0;   // since the run's Start
    std::string instant;  // ISO 8601 UTC, as written: 2026-12-18T01:02:03.456Z
    std::string text;     // one line: tabs and line breaks became spaces
};

// The text as a note keeps it: control characters (tabs, line breaks)
// become spaces, and the ends are trimmed. Empty when nothing is left.
std::string NoteText(const std::string& typed);

// The note made at the instant now in a run started at the instant started:
// its seconds on the wall clock since then, as a continued run counts them.
RunNote NoteAt(const QDateTime& started, const QDateTime& now, const std::string& text);

// Appends the note to LOG.notes (made when missing) in one write, flushed
// to the disk; false with the reason. A write the disk cut short is
// taken back, so a reader never sees half a note.
bool AppendNote(const std::string& logPath, const RunNote& note, std::string* error);

// The notes beside a log, by time. A missing or unreadable file has none;
// lines that are not notes are passed over.
std::vector<RunNote> ReadNotes(const std::string& logPath);

// The notes file's bytes read as notes, by time (stable for equal times).
std::vector<RunNote> ParseNotes(const std::string& bytes);

} // namespace vesk
